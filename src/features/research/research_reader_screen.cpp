/*
 * Shows one chapter of a paper at a time and keeps its read marks. showChapter() watches the
 * chapter's provider, and buildBody() turns a loaded content into widgets, recorded by section id
 * in m_blocks and m_checks for scrolling and marking. A tap on a mark changes m_read and the
 * screen at once; toggle() then sends it, and markSaved() or markFailed() settles the result. The
 * counters m_chapterShown and m_marksSent tell late replies from current ones, since the member
 * may tap on or change chapter while a request is under way.
 */
#include "features/research/research_reader_screen.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "data/member/research_repository.h"
#include "features/research/research_reader_parts.h"
#include "features/research/research_widgets.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"
#include "widgets/text/markdown_view.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace research_reader_screen {

// The underscores are Markdown emphasis, as this text goes through the same MarkdownView as a real
// body.
const QString kNoContent = QStringLiteral("_No content._");

QSet<qint64> setOf(const std::vector<qint64> &ids)
{
    return QSet<qint64>(ids.begin(), ids.end());
}

QWidget *rule()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // A plain child widget does not fill its own background by default, so without this the line's
    // colour would not show.
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, ThemeColors::outlineVariant);
    line->setPalette(colours);
    return line;
}

// The sheet's content: the shown chapter's sections, each closing the sheet with its id.
QWidget *tocSheet(const ResearchChapterContent &content, const QSet<qint64> &read)
{
    QVBoxLayout *layout = nullptr;
    QWidget *sheet = research_ui::column(layout, 0);
    layout->setContentsMargins(12, 0, 12, 16);
    auto *caption = new QuibSectionLabel(QStringLiteral("This chapter"));
    caption->setContentsMargins(12, 0, 0, 8);
    layout->addWidget(caption);
    for (const ResearchSection &section : content.sections) {
        // The row takes the read state as it is now; a sheet already open does not follow later
        // changes.
        auto *row = new TocRow(section.heading, read.contains(section.id));
        QObject::connect(row, &QAbstractButton::clicked, row,
            [row, id = section.id] { BottomSheet::closeSheetOf(row, id); });
        layout->addWidget(row);
    }
    return sheet;
}

} // namespace research_reader_screen

ResearchReaderScreen::ResearchReaderScreen(QString slug, qint64 chapterId, QWidget *parent)
    : PageScaffold(QStringLiteral("Reading"), parent)
    , m_slug(std::move(slug))
    , m_chapterId(chapterId)
{
    // The holder stays in the page for good; showChapter() only swaps the view inside it.
    QVBoxLayout *holderLayout = nullptr;
    m_holder = research_ui::column(holderLayout);
    m_holderLayout = holderLayout;
    m_contents = addIconAction(QStringLiteral("list"), QStringLiteral("Contents"));
    m_contents->setObjectName(QStringLiteral("contentsAction"));
    m_contents->hide();
    connect(m_contents, &QToolButton::clicked, this, &ResearchReaderScreen::openToc);
    setBody(new SurfacePage(m_holder));
    // Comes last because it fills m_holder and, through follow(), shows or hides m_contents.
    showChapter();
}

ResearchReaderScreen::~ResearchReaderScreen() = default;

QWidget *ResearchReaderScreen::sectionBlock(qint64 sectionId) const
{
    // An id that is not on screen gives null, which scrollToSection() takes as nothing to do.
    return m_blocks.value(sectionId);
}

void ResearchReaderScreen::goChapter(qint64 id)
{
    m_chapterId = id;
    // Puts the old view's builder and the marks still on their way out of date, as each holds the
    // number it started with. Going back to an earlier chapter counts up as well, so replies from
    // the first visit are not mistaken for current ones, which comparing chapter ids would not
    // prevent.
    ++m_chapterShown;
    // Cleared together with m_toggled: only in that state does buildBody() take over the server's
    // marks for the new chapter.
    m_read.clear();
    m_toggled = false;
    showChapter();
}

// Watches the shown chapter's provider in a view of its own, so the previous chapter's is let
// go (and loads afresh when it is shown again) and the new one starts at its top.
void ResearchReaderScreen::showChapter()
{
    // Ended first, so that a late value of the previous chapter cannot set the title or the
    // contents button.
    m_watch = {};
    m_blocks.clear();
    m_checks.clear();
    // openToc() does nothing while this is empty, so the contents sheet cannot list the previous
    // chapter during a load.
    m_shown.reset();
    // The move may come from a button inside the old view: it goes once the click is over,
    // and whatever it still receives meanwhile builds nothing of this chapter's.
    for (QWidget *old : { static_cast<QWidget *>(m_refresh), static_cast<QWidget *>(m_view) }) {
        // There is nothing to remove yet on the first call, from the constructor.
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }

    const AsyncProvider<ResearchChapterContent> chapter
        = researchChapterProvider({ m_chapterId, m_slug });
    auto *view = watchAsync(
        m_holder, chapter,
        [this, shown = m_chapterShown](const ResearchChapterContent &content) {
            return shown == m_chapterShown ? buildBody(content) : new QWidget;
        },
        refreshOf(chapter));
    m_view = view;
    m_holderLayout->addWidget(view);
    m_refresh = view->makeRefreshButton(this);
    if (m_refresh) {
        addAction(m_refresh);
    }
    ProviderContainer *container = &providers();
    m_watch = container->listen(
        chapter, [this, container, chapter] { follow(container->read(chapter)); });
    // Applies the value held right now instead of waiting for a change. With no content yet, the
    // previous title gives way to "Reading" and the contents button hides.
    follow(container->read(chapter));
}

void ResearchReaderScreen::follow(const AsyncValue<ResearchChapterContent> &value)
{
    const ResearchChapterContent *content = value.valueOrNull();
    setTitle(content ? content->title : QStringLiteral("Reading"));
    m_contents->setVisible(content != nullptr);
}

QWidget *ResearchReaderScreen::buildBody(const ResearchChapterContent &content)
{
    using namespace research_reader_screen;
    // Takes the server's marks only while there are none here and nothing was tapped. m_toggled
    // covers the set that a tap has emptied: with section 4 as the only one done, unmarking it
    // leaves m_read empty, and a reload that still lists 4 must not mark it again.
    if (m_read.isEmpty() && !m_toggled && !content.doneSectionIds.empty()) {
        m_read = setOf(content.doneSectionIds);
    }
    // Kept as a copy of its own because openToc() needs the sections long after this call.
    m_shown = std::make_unique<ResearchChapterContent>(content);
    // A reload of the same chapter comes through here too and makes new widgets, so the entries
    // for the old ones must go.
    m_blocks.clear();
    m_checks.clear();

    QVBoxLayout *layout = nullptr;
    QWidget *column = research_ui::column(layout, 0);
    QLabel *paper = research_ui::accentLine(content.researchTitle);
    paper->setObjectName(QStringLiteral("paperTitle"));
    layout->addWidget(paper);
    layout->addSpacing(6);
    QLabel *title = labels::bold(content.title, AppTheme::TextRole::titleLarge);
    title->setObjectName(QStringLiteral("chapterTitle"));
    layout->addWidget(title);
    layout->addSpacing(16);

    for (const ResearchSection &section : content.sections) {
        layout->addWidget(sectionBlockFor(section.id, section.heading, section.body));
    }
    if (content.sections.empty()) {
        QLabel *none = research_ui::greyLine(QStringLiteral("This chapter has no sections yet."));
        none->setObjectName(QStringLiteral("noSections"));
        layout->addWidget(none);
    }
    layout->addSpacing(24);
    layout->addWidget(navigationRow(content));

    auto *scroll = new ScrollColumn(column, 760, ScrollColumn::kRecordMargins);
    scroll->setObjectName(QStringLiteral("readerScroll"));
    m_list = scroll;
    return scroll;
}

QWidget *ResearchReaderScreen::sectionBlockFor(
    qint64 id, const QString &heading, const QString &body)
{
    QVBoxLayout *layout = nullptr;
    QWidget *block = research_ui::column(layout, 10);
    block->setObjectName(QStringLiteral("sectionBlock"));
    layout->addWidget(research_reader_screen::rule());
    layout->addSpacing(4);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel *headingLabel = labels::bold(heading, AppTheme::TextRole::titleMedium);
    headingLabel->setObjectName(QStringLiteral("sectionHeading"));
    row->addWidget(headingLabel, 1);
    // The mark starts from m_read, which is why buildBody() settles that set before it makes the
    // first block.
    auto *check
        = new MarkReadCheck(m_read.contains(id), [this, id](bool done) { toggle(id, done); });
    row->addWidget(check, 0, Qt::AlignTop);
    layout->addLayout(row);

    auto *text = new MarkdownView(body.isEmpty() ? research_reader_screen::kNoContent : body);
    text->setObjectName(QStringLiteral("sectionBody"));
    layout->addWidget(text);
    layout->addSpacing(20);

    m_blocks.insert(id, block);
    m_checks.insert(id, check);
    return block;
}

// Two equal halves, so a lone button keeps to its own side.
QWidget *ResearchReaderScreen::navigationRow(const ResearchChapterContent &content)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("chapterNavigation"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    const auto half = [this, layout](const std::optional<ChapterRef> &chapter, QuibVariant variant,
                          const QString &icon, const QString &name) {
        QWidget *button = nullptr;
        if (chapter) {
            auto *go = new QuibButton(
                chapter->title, [this, id = chapter->id] { goChapter(id); }, variant, icon, false,
                true);
            go->setObjectName(name);
            research_ui::setServerText(go, chapter->title);
            button = go;
        } else {
            button = new QWidget;
        }
        QSizePolicy policy = button->sizePolicy();
        // Ignored takes the title's length out of the width calculation, so the equal stretch
        // alone decides. In a row of 612 px each half gets (612 - 12) / 2 = 300 px, however long
        // one title is.
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        button->setSizePolicy(policy);
        layout->addWidget(button, 1);
    };
    half(content.prev, QuibVariant::secondary, QStringLiteral("chevron_left"),
        QStringLiteral("previousChapter"));
    half(content.next, QuibVariant::primary, QStringLiteral("chevron_right"),
        QStringLiteral("nextChapter"));
    return row;
}

void ResearchReaderScreen::toggle(qint64 sectionId, bool done)
{
    // Read before the set changes: this is the state markFailed() goes back to.
    const bool before = m_read.contains(sectionId);
    if (done) {
        m_read.insert(sectionId);
    } else {
        m_read.remove(sectionId);
    }
    m_toggled = true;
    showMarks();

    // Marks are numbered across all sections, and m_lastMarkOf keeps the newest number of each.
    // Say section A gets 7 and then B gets 8: the reply to 7 is not applied, because 8 is newer,
    // but a failure of 7 still puts A back, unless the reply to 8 was applied first.
    const quint64 mark = ++m_marksSent;
    m_lastMarkOf.insert(sectionId, mark);
    const quint64 shown = m_chapterShown;
    ProviderContainer *container = &providers();
    // The task works on its own copies of the numbers, the container and the slug, so it can
    // finish without the reader; only the two calls that settle the mark need `self`.
    QPointer<ResearchReaderScreen> self(this);
    // The invalidation belongs to the container: it runs even when the reader has closed.
    actions::run(this,
        [=, slug = m_slug]() -> QCoro::Task<> {
            ResearchRepository &repository = container->read(researchRepositoryProvider);
            std::optional<ResearchMarkResult> result;
            try {
                result = co_await repository.markSection(slug, sectionId, done);
            } catch (...) {
                if (self) {
                    self->markFailed(shown, mark, sectionId, before);
                }
                // Passed on so that onError can show the notice. It also skips the invalidations
                // below.
                throw;
            }
            if (self) {
                self->markSaved(shown, mark, *result);
            }
            // Both are invalidated even when markSaved() set the reply aside, because the request
            // itself succeeded.
            container->invalidate(researchDetailProvider(slug));
            container->invalidate(researchHomeProvider);
        },
        { .onError = [this](const QString &, const ApiException *api) {
            showNotice(this, formErrorText(api));
        } });
}

void ResearchReaderScreen::markSaved(
    quint64 chapterShown, quint64 mark, const ResearchMarkResult &result)
{
    // A reply for another chapter, or one older than a mark still on its way, would bring back
    // a state the member has moved on from.
    if (chapterShown != m_chapterShown || mark < m_marksSent) {
        return;
    }
    // The reply is taken as the full set of read sections and replaces the local one, so applying
    // an outdated reply would undo newer taps on other sections too.
    m_read = research_reader_screen::setOf(result.done);
    // Lets markFailed() see that a newer list is already in place when an earlier mark fails late.
    m_lastApplied = mark;
    showMarks();
}

void ResearchReaderScreen::markFailed(
    quint64 chapterShown, quint64 mark, qint64 sectionId, bool before)
{
    // Goes back only if nothing newer has decided this section: same chapter, no later tap on it,
    // no later reply applied. If mark 7 sets a section read and mark 8 unread, a failure of 7
    // finds 8 in m_lastMarkOf and leaves the section as the second tap put it.
    if (chapterShown != m_chapterShown || m_lastMarkOf.value(sectionId) != mark
        || m_lastApplied > mark) {
        return;
    }
    if (before) {
        m_read.insert(sectionId);
    } else {
        m_read.remove(sectionId);
    }
    showMarks();
}

void ResearchReaderScreen::showMarks()
{
    // Changes the marks in place; building the body again would make a new scroll area and lose
    // the member's position.
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        if (it.value()) {
            it.value()->setRead(m_read.contains(it.key()));
        }
    }
}

void ResearchReaderScreen::openToc()
{
    if (!m_shown) {
        return;
    }
    QWidget *sheet = research_reader_screen::tocSheet(*m_shown, m_read);
    QPointer<ResearchReaderScreen> self(this);
    actions::run(this, [self, sheet]() -> QCoro::Task<> {
        const QVariant picked = co_await BottomSheet::open(self, sheet);
        // The reader may have closed while the sheet was open, and a sheet closed without a pick
        // gives an invalid value.
        if (self && picked.isValid()) {
            self->scrollToSection(picked.toLongLong());
        }
    });
}

void ResearchReaderScreen::scrollToSection(qint64 sectionId)
{
    QWidget *block = sectionBlock(sectionId);
    if (!block || !m_list || !m_list->widget()) {
        return;
    }
    QScrollBar *bar = m_list->verticalScrollBar();
    // Measured within the scrolled content, not the viewport, so the result does not depend on how
    // far the page is scrolled now.
    const int top = block->mapTo(m_list->widget(), QPoint(0, 0)).y();
    // Leaves part of the viewport's height free above the heading. If the alignment were 0.1, a
    // block at 900 px in a 600 px viewport would give 900 - 60 = 840. The clamp keeps the first
    // and last sections within the bar's range, so a short last section may stop lower on the
    // screen.
    const int target = std::clamp(
        top - int(kJumpAlignment * m_list->viewport()->height()), bar->minimum(), bar->maximum());
    // Two jumps running together would both keep setting the bar, so a new pick ends the one
    // before.
    if (m_jump) {
        m_jump->stop();
        delete m_jump;
    }
    // The bar is both parent and receiver, so a running jump goes away with its scroll area when
    // the body is replaced.
    auto *jump = new QVariantAnimation(bar);
    jump->setDuration(kJumpMs);
    jump->setEasingCurve(QEasingCurve::InOutCubic);
    jump->setStartValue(bar->value());
    jump->setEndValue(target);
    connect(jump, &QVariantAnimation::valueChanged, bar,
        [bar](const QVariant &value) { bar->setValue(value.toInt()); });
    m_jump = jump;
    jump->start(QAbstractAnimation::DeleteWhenStopped);
}
