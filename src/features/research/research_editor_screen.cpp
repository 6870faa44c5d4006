/*
 * Runs the editing of one draft: it shows the draft through research_editor_body and carries out
 * what those controls ask for. Most changes are packed as a Change, a coroutine returning the
 * notice to show, and pass through apply(), which marks the page busy, awaits the change and
 * invalidates the draft and the member's list so that both reload. Questions come first, through
 * runAfterText() or runAfterYes(). Because a page can close during any wait, coroutines hold it by
 * QPointer and keep the container and ids as copies.
 */
#include "features/research/research_editor_screen.h"

#include "core/api_exception.h"
#include "data/member/research_author_repository.h"
#include "data/member/research_repository.h"
#include "features/research/research_details_screen.h"
#include "features/research/research_editor_body.h"
#include "features/research/research_import.h"
#include "features/research/research_prompts.h"
#include "features/research/research_widgets.h"
#include "features/research/section_editor_screen.h"
#include "widgets/async_value_view.h"
#include "widgets/busy_line.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/surface_page.h"
#include "widgets/prompts/notice.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace research_editor_screen {

constexpr int kBusyLineHeight = 2;

/// `ids` with the one at `index` moved by `delta`; nothing when it would leave the list.
std::optional<std::vector<qint64>> movedOrder(std::vector<qint64> ids, int index, int delta)
{
    // Both ends are checked before anything is touched. For {7, 8, 9}, index 0 and delta +1, the
    // target is 1: erasing leaves {8, 9} and inserting at 1 gives {8, 7, 9}. Index 2 with +1 gives
    // target 3, outside the list, so nothing is returned. The target needs no correction after the
    // erase, as it names the final position.
    const int target = index + delta;
    if (index < 0 || index >= int(ids.size()) || target < 0 || target >= int(ids.size())) {
        return std::nullopt;
    }
    const qint64 id = ids[std::size_t(index)];
    ids.erase(ids.begin() + index);
    ids.insert(ids.begin() + target, id);
    return ids;
}

// Works for chapters and sections alike; all it asks of an item is an `id`.
template <typename Items> std::vector<qint64> idsOf(const Items &items)
{
    std::vector<qint64> ids;
    ids.reserve(items.size());
    for (const auto &item : items) {
        ids.push_back(item.id);
    }
    return ids;
}

ResearchAuthorRepository &repository(ProviderContainer *container)
{
    return container->read(researchAuthorRepositoryProvider);
}

} // namespace research_editor_screen

using research_editor_screen::repository;

ResearchEditorScreen::ResearchEditorScreen(qint64 researchId, QWidget *parent)
    : PageScaffold(QStringLiteral("Edit research"), parent)
    , m_id(researchId)
{
    setObjectName(QStringLiteral("researchEditor"));
    m_import = addIconAction(QStringLiteral("upload"), QStringLiteral("Import"));
    m_import->setObjectName(QStringLiteral("importAction"));
    // Hidden until updateCanMove() sees a loaded draft that can be edited.
    m_import->hide();
    connect(m_import, &QToolButton::clicked, this, &ResearchEditorScreen::importContent);

    QVBoxLayout *layout = nullptr;
    QWidget *holder = research_ui::column(layout);
    // The line's room stays when it hides, so the draft does not jump.
    QVBoxLayout *lineLayout = nullptr;
    QWidget *lineSlot = research_ui::column(lineLayout);
    lineSlot->setFixedHeight(research_editor_screen::kBusyLineHeight);
    m_busyLine = new BusyLine;
    m_busyLine->hide();
    lineLayout->addWidget(m_busyLine);
    layout->addWidget(lineSlot);

    const AsyncProvider<ResearchDraft> draft = researchDraftProvider(m_id);
    m_view = watchAsync(
        holder, draft,
        [this](const ResearchDraft &value) { return research_editor_body::build(*this, value); },
        refreshOf(draft));
    layout->addWidget(m_view, 1);
    setBody(new SurfacePage(holder));
    // The view may offer no refresh button, in which case no action is added.
    if (QWidget *refresh = m_view->makeRefreshButton(this)) {
        addAction(refresh);
    }
    // Listens after m_import and m_busyLine exist, since updateCanMove() uses the import button.
    // The direct call below accounts for a draft that is already loaded.
    m_draftWatch = providers().listen(draft, [this] { updateCanMove(); });
    updateCanMove();
}

ResearchEditorScreen::~ResearchEditorScreen() = default;

// A reorder is built from the ids on show, so it waits until no change is running and the draft
// has finished reloading. Two quick moves would otherwise both start from the same old order.
bool ResearchEditorScreen::canMove() const
{
    return !m_busy && !providers().read(researchDraftProvider(m_id)).isLoading();
}

void ResearchEditorScreen::updateCanMove()
{
    const AsyncValue<ResearchDraft> &draft = providers().read(researchDraftProvider(m_id));
    m_import->setVisible(draft.hasValue() && draft.value().canEdit);
    const bool can = canMove();
    // Emits only on a real switch; m_canMove remembers the last value announced, as canMove()
    // itself is worked out afresh each time.
    if (can != m_canMove) {
        m_canMove = can;
        Q_EMIT canMoveChanged(can);
    }
}

// Called with the same value as before it does nothing, so overlapping changes neither reset the
// line nor repeat the signal. m_busy is set before the signal and before updateCanMove(), because
// canMove() reads it.
void ResearchEditorScreen::setBusy(bool busy)
{
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    // Clears a fraction left by an earlier upload, so each busy spell starts and ends without one.
    m_busyLine->setFraction(std::nullopt);
    m_busyLine->setVisible(busy);
    m_import->setEnabled(!busy);
    Q_EMIT busyChanged(busy);
    updateCanMove();
}

void ResearchEditorScreen::setUploadProgress(double fraction)
{
    // A report that arrives when nothing is running is dropped.
    if (m_busy) {
        m_busyLine->setFraction(fraction);
    }
}

actions::Options ResearchEditorScreen::noticeOnFailure()
{
    return { .onError = [this](const QString &, const ApiException *api) {
        showNotice(this, formErrorText(api));
    } };
}

// Starts a change that needs no question first. The page is passed on as a QPointer and checked
// again in apply().
void ResearchEditorScreen::run(Change change)
{
    QPointer<ResearchEditorScreen> self(this);
    actions::run(
        this,
        [self, change = std::move(change)]() -> QCoro::Task<> {
            QCoro::Task<> applying = apply(self, change);
            co_await std::move(applying);
        },
        noticeOnFailure());
}

// `self` and `change` are taken by value because a coroutine keeps its parameters across a wait,
// but not the objects that references point to. A change that throws skips the invalidations and
// the notice, while Running still ends its share of the busy state.
QCoro::Task<> ResearchEditorScreen::apply(QPointer<ResearchEditorScreen> self, Change change)
{
    // A page closed before this point means the change is not sent at all.
    if (!self) {
        co_return;
    }
    ProviderContainer *container = &providers();
    // Copied now, because the draft still has to be invalidated after the wait if the page has
    // gone by then.
    const qint64 id = self->m_id;
    // Busy until the last change under way ends, however this one ends.
    struct Running
    {
        QPointer<ResearchEditorScreen> page;
        explicit Running(QPointer<ResearchEditorScreen> shown)
            : page(std::move(shown))
        {
            // Counts the changes under way. Two that overlap take the count through 1, 2, 1 and 0,
            // and setBusy(false) is reached only at 0.
            page->setBusy(++page->m_running > 0);
        }
        ~Running()
        {
            // The page may have been closed during the wait, and its counter with it.
            if (page) {
                page->setBusy(--page->m_running > 0);
            }
        }
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;
    } running(self);
    const QString notice = co_await change();
    // Done while `running` still counts, so the page stays busy until the reload has been asked
    // for; after that canMove() goes by the draft's loading state.
    container->invalidate(researchDraftProvider(id));
    container->invalidate(myResearchProvider);
    if (self && !notice.isEmpty()) {
        showNotice(self, notice);
    }
}

// Asks for a text and turns the answer into a Change with `make`. The change is applied inside the
// prompt's send step, so the page is not marked busy while the member is still typing.
void ResearchEditorScreen::runAfterText(
    prompts::TextQuestion question, std::function<Change(QString)> make)
{
    QPointer<ResearchEditorScreen> self(this);
    actions::run(
        this,
        [self, question, make]() -> QCoro::Task<> {
            std::function<QCoro::Task<>(QString)> send
                = [self, make](QString text) { return apply(self, make(text)); };
            QCoro::Task<std::optional<QString>> asking
                = research_prompts::askAndSend(self, question, std::move(send));
            co_await std::move(asking);
        },
        noticeOnFailure());
}

// Starts the change only after a yes, and as a separate run(), so the page is not busy while the
// question is open and a failure of the change is reported by that second run.
void ResearchEditorScreen::runAfterYes(QString title, QString message, Change change)
{
    QPointer<ResearchEditorScreen> self(this);
    actions::run(
        this,
        [self, title, message, change]() -> QCoro::Task<> {
            const bool yes = co_await research_prompts::confirm(self, title, message);
            // The page can close while the question is open; then nothing is sent, even after a
            // yes.
            if (yes && self) {
                self->run(change);
            }
        },
        noticeOnFailure());
}

void ResearchEditorScreen::addChapter()
{
    ProviderContainer *container = &providers();
    runAfterText(research_prompts::line(QStringLiteral("New chapter")),
        [container, id = m_id](QString title) {
            return Change([container, id, title]() -> QCoro::Task<QString> {
                co_await repository(container).addChapter(id, title);
                co_return QStringLiteral("Chapter added.");
            });
        });
}

void ResearchEditorScreen::renameChapter(const DraftChapter &chapter)
{
    ProviderContainer *container = &providers();
    runAfterText(research_prompts::line(QStringLiteral("Rename chapter"), chapter.title),
        [container, chapterId = chapter.id](QString title) {
            return Change([container, chapterId, title]() -> QCoro::Task<QString> {
                co_await repository(container).renameChapter(chapterId, title);
                // An empty text means no notice: apply() shows only texts that are not empty.
                co_return QString();
            });
        });
}

void ResearchEditorScreen::removeChapter(const DraftChapter &chapter)
{
    ProviderContainer *container = &providers();
    runAfterYes(QStringLiteral("Remove chapter?"), QStringLiteral("Its sections are removed too."),
        [container, chapterId = chapter.id]() -> QCoro::Task<QString> {
            co_await repository(container).deleteChapter(chapterId);
            co_return QStringLiteral("Chapter removed.");
        });
}

void ResearchEditorScreen::submit()
{
    ProviderContainer *container = &providers();
    runAfterYes(QStringLiteral("Submit for review?"),
        QStringLiteral("You cannot edit it while it is being reviewed."),
        [container, id = m_id]() -> QCoro::Task<QString> {
            // The notice shown after submitting is the text the repository returns, unlike the
            // fixed ones of the other changes.
            const QString message = co_await repository(container).submit(id);
            co_return message;
        });
}

// Reorders the sections of `chapter` when one is given, and the draft's chapters when it is null.
// `draft` and the indexes must belong together, which the controls ensure by keeping the draft
// they were built from.
void ResearchEditorScreen::move(const ResearchDraft &draft, int delta, const DraftChapter *chapter,
    int chapterIndex, int sectionIndex)
{
    using namespace research_editor_screen;
    // Checked here as well as through the disabled controls, so a call that slips in during a
    // change or reload does nothing.
    if (!canMove()) {
        return;
    }
    const std::optional<std::vector<qint64>> order = chapter
        ? movedOrder(idsOf(chapter->sections), sectionIndex, delta)
        : movedOrder(idsOf(draft.chapters), chapterIndex, delta);
    if (!order) {
        return;
    }
    ProviderContainer *container = &providers();
    const DraftLevel level = chapter ? DraftLevel::section : DraftLevel::chapter;
    // The whole new order is sent, not the step, so the ids are copied into the change.
    run([container, id = m_id, level, ids = *order]() -> QCoro::Task<QString> {
        co_await repository(container).reorder(id, level, ids);
        co_return QString();
    });
}

// Asks for a heading, creates the section and goes straight on to its editor. It does not use
// apply(), whose changes return a notice, because the new id is needed here; the draft is reloaded
// by openSection() once that editor closes.
void ResearchEditorScreen::addSection(const DraftChapter &chapter)
{
    ProviderContainer *container = &providers();
    QPointer<ResearchEditorScreen> self(this);
    actions::run(
        this,
        [container, self, chapterId = chapter.id]() -> QCoro::Task<> {
            std::function<QCoro::Task<qint64>(QString)> make
                = [container, chapterId](QString heading) -> QCoro::Task<qint64> {
                const DraftSection section
                    = co_await repository(container).addSection(chapterId, heading);
                co_return section.id;
            };
            const prompts::TextQuestion question = research_prompts::line(
                QStringLiteral("New section"), QString(), QStringLiteral("Section heading"));
            QCoro::Task<std::optional<qint64>> asking
                = research_prompts::askAndMake(self, question, std::move(make));
            const std::optional<qint64> added = co_await std::move(asking);
            // Empty when no section was made, so there is nothing to open.
            if (added && self) {
                self->openSection(*added, true);
            }
        },
        noticeOnFailure());
}

void ResearchEditorScreen::openSection(qint64 sectionId, bool canEdit)
{
    if (!hasAppNavigator()) {
        return;
    }
    ProviderContainer *container = &providers();
    // Copies the draft's id, since the code after the push must not depend on this page still
    // being there.
    actions::run(this, [container, id = m_id, sectionId, canEdit]() -> QCoro::Task<> {
        co_await appNavigator().push(new SectionEditorScreen(sectionId, canEdit));
        // Headings and word counts may have changed, however it closed.
        container->invalidate(researchDraftProvider(id));
    });
}

void ResearchEditorScreen::editDetails(const ResearchDraft &draft)
{
    if (!hasAppNavigator()) {
        return;
    }
    ProviderContainer *container = &providers();
    actions::run(this, [container, id = m_id, draft]() -> QCoro::Task<> {
        const QVariant saved = co_await appNavigator().push(new ResearchDetailsScreen(draft));
        // True comes from the details page's own save. Closing without a result gives an invalid
        // QVariant, which converts to false, and the draft is not reloaded. The member's list
        // needs no refresh here, as save() has already invalidated it.
        if (saved.toBool()) {
            container->invalidate(researchDraftProvider(id));
        }
    });
}

// Deletes after a yes and then closes the page. Only the member's list is invalidated, because
// reloading the draft would ask for one that has just been deleted.
void ResearchEditorScreen::deleteDraft()
{
    ProviderContainer *container = &providers();
    QPointer<ResearchEditorScreen> self(this);
    actions::run(
        this,
        [container, self, id = m_id]() -> QCoro::Task<> {
            const bool yes = co_await research_prompts::confirm(self,
                QStringLiteral("Delete this research?"), QStringLiteral("This cannot be undone."));
            if (!yes || !self) {
                co_return;
            }
            co_await repository(container).deleteDraft(id);
            container->invalidate(myResearchProvider);
            // Checked again because the page may have closed while the deletion was under way.
            if (self && hasAppNavigator()) {
                appNavigator().popPage(self);
            }
        },
        noticeOnFailure());
}

void ResearchEditorScreen::importContent()
{
    // The button is disabled while busy; this keeps the same rule for the slot itself, so an
    // import does not start over a running change.
    if (!m_busy) {
        research_import::start(*this);
    }
}

namespace research_editor {

// Asks for a title, creates the draft and opens its editor. `anywhere` is the widget the prompt
// and notices belong to; it need not be an editor page, which is why this is a free function.
void startNewResearch(QWidget *anywhere)
{
    ProviderContainer *container = &providers();
    QPointer<QWidget> caller(anywhere);
    actions::run(anywhere,
        [container, caller]() -> QCoro::Task<> {
            std::function<QCoro::Task<qint64>(QString)> make
                = [container](QString title) -> QCoro::Task<qint64> {
                const ResearchDraft draft = co_await repository(container).create(title);
                // Invalidated as soon as the draft exists, so the list picks it up even if the
                // caller closes before the editor can be opened.
                container->invalidate(myResearchProvider);
                co_return draft.id;
            };
            const prompts::TextQuestion question = research_prompts::line(
                QStringLiteral("New research"), QString(), QStringLiteral("Research title"));
            QCoro::Task<std::optional<qint64>> asking
                = research_prompts::askAndMake(caller, question, std::move(make));
            const std::optional<qint64> created = co_await std::move(asking);
            // No id means nothing was created; a caller that has gone means the editor is not
            // opened on its behalf.
            if (created && caller) {
                openOnAppNavigator(new ResearchEditorScreen(*created));
            }
        },
        { .onError = [anywhere](const QString &, const ApiException *api) {
            showNotice(anywhere, formErrorText(api));
        } });
}

} // namespace research_editor
