/*
 * Edits one section of a draft: loads it, fills a form and sends the heading and body back on
 * save. The constructor shows a spinner and starts load(); showSection() then builds the form, so
 * the inputs and actions are null until the section has arrived. m_changed ties the parts
 * together: editing or restoring text sets it, a completed save, a removal or a confirmed discard
 * clears it, and the leave guard and the destructor read it. Code that resumes after a co_await
 * checks a QPointer first, because the page may have closed meanwhile.
 */
#include "features/research/section_editor_screen.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/providers/provider_container.h"
#include "data/member/research_author_repository.h"
#include "features/research/research_editor_parts.h"
#include "features/research/research_prompts.h"
#include "features/research/research_widgets.h"
#include "features/research/unsaved_sections.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/surface_page.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"
#include "widgets/spinner.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace section_editor_screen {

constexpr int kMaxWidth = 900;

// The buddy links the caption to its input, so the input has to be created before its caption.
QLabel *caption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    quib::styleText(label, 13, QFont::Medium, ThemeColors::body);
    label->setBuddy(buddy);
    return label;
}

// The container hands the repository out by reference, so callers use this pointer without owning
// it.
ResearchAuthorRepository *repository()
{
    return &providers().read(researchAuthorRepositoryProvider);
}

} // namespace section_editor_screen

SectionEditorScreen::SectionEditorScreen(qint64 sectionId, bool canEdit, QWidget *parent)
    : PageScaffold(QStringLiteral("Section"), parent)
    , m_sectionId(sectionId)
    , m_canEdit(canEdit)
    , m_stack(new QStackedWidget)
    , m_container(&providers())
{
    setObjectName(QStringLiteral("sectionEditor"));
    // The first page added to a QStackedWidget becomes the current one, so the spinner shows until
    // showSection() or showError() switches to another page.
    m_stack->addWidget(makeSpinnerPage());
    setBody(new SurfacePage(m_stack));

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works while the focus is on this page or on a widget inside it, not elsewhere in the
    // window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &SectionEditorScreen::leave);

    if (hasAppNavigator()) {
        QPointer<SectionEditorScreen> self(this);
        appNavigator().setLeaveGuard(this, [self]() -> QCoro::Task<bool> {
            // A read-only, unchanged or unloaded section has nothing to lose.
            if (!self || !self->m_canEdit || !self->m_changed) {
                co_return true;
            }
            const bool discard
                = co_await research_prompts::confirm(self, QStringLiteral("Discard changes?"),
                    QStringLiteral("Your edits to this section are not saved."));
            // Clearing the flag also tells the destructor that the edits were given up on purpose;
            // otherwise it would keep them and offer them again at the next opening.
            if (discard && self) {
                self->m_changed = false;
            }
            co_return discard;
        });
    }
    load();
}

SectionEditorScreen::~SectionEditorScreen()
{
    // Closed without the author's say (a session that expired): the edits wait in memory.
    if (m_loaded && m_canEdit && m_changed && m_container) {
        unsaved_sections::keep(
            *m_container, m_sectionId, { m_heading->text(), m_text->toPlainText() });
    }
}

int SectionEditorScreen::wordCount(const QString &text)
{
    // The Unicode option makes white space such as a no-break space split words too. Markdown
    // marks count when they stand alone: "- one item" gives 3, "**bold** text" gives 2, and an
    // empty text gives 0.
    static const QRegularExpression word(
        QStringLiteral("\\S+"), QRegularExpression::UseUnicodePropertiesOption);
    int count = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next()) {
        ++count;
    }
    return count;
}

// Fetches the section and shows it, then offers edits kept from an earlier closing. The form is
// filled with the server's text first, so declining the offer simply leaves that text in place.
void SectionEditorScreen::load()
{
    QPointer<SectionEditorScreen> self(this);
    actions::run(this,
        [self, container = &providers(), repository = section_editor_screen::repository(),
            id = m_sectionId]() -> QCoro::Task<> {
            const DraftSection section = co_await repository->section(id);
            if (!self) {
                co_return;
            }
            // A section without a body opens as an empty text.
            self->showSection(section.heading, section.body.value_or(QString()));
            // A read-only page stops before take(), so kept edits stay where they are for an
            // opening that can use them.
            if (!self->m_canEdit) {
                co_return;
            }
            const std::optional<unsaved_sections::Text> kept
                = unsaved_sections::take(*container, id);
            if (!kept) {
                co_return;
            }
            const bool restore = co_await research_prompts::confirm(self,
                QStringLiteral("Restore unsaved text?"),
                QStringLiteral("This section has edits that were not saved when you were signed "
                               "out."));
            if (!self) {
                // Still unsaved: offered again next time.
                unsaved_sections::keep(*container, id, *kept);
                co_return;
            }
            if (restore) {
                // Still unsaved, so it counts as a change.
                self->m_heading->setText(kept->heading);
                // The handlers connected in showSection() run on this, which sets m_changed and
                // brings the word count in line with the restored body.
                self->m_text->setPlainText(kept->body);
            }
        },
        { .onError = [this](const QString &, const ApiException *api) {
            showError(formErrorText(api));
        } });
}

// Builds the form and sets the input members, leaving them empty; showSection() fills them. A
// read-only section gets the same inputs locked, and no Save button.
QWidget *SectionEditorScreen::makeForm()
{
    using section_editor_screen::caption;
    QVBoxLayout *layout = nullptr;
    QWidget *column = research_ui::column(layout, 0);
    column->setMaximumWidth(section_editor_screen::kMaxWidth);
    layout->setContentsMargins(16, 16, 16, 16);

    m_heading = new QLineEdit;
    m_heading->setObjectName(QStringLiteral("heading"));
    m_heading->setAccessibleName(QStringLiteral("Heading"));
    // The theme's style sheet sets the inputs' font, so the heading's goes there too.
    m_heading->setStyleSheet(QStringLiteral("QLineEdit { font-size: 18px; font-weight: 600; }"));
    m_heading->setReadOnly(!m_canEdit);
    layout->addWidget(caption(QStringLiteral("Heading"), m_heading));
    layout->addSpacing(6);
    layout->addWidget(m_heading);
    layout->addSpacing(16);

    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setAccessibleName(QStringLiteral("Text"));
    m_text->setPlaceholderText(
        QStringLiteral("Write here. Markdown works: **bold**, *italic*, - lists, > quotes."));
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the text.
    m_text->setTabChangesFocus(true);
    m_text->setReadOnly(!m_canEdit);
    layout->addWidget(caption(QStringLiteral("Text"), m_text));
    layout->addSpacing(6);
    layout->addWidget(m_text, 1);
    layout->addSpacing(12);

    auto *row = new QHBoxLayout;
    m_words = labels::styled(QString(), { 12, QFont::Normal, ThemeColors::secondary });
    m_words->setObjectName(QStringLiteral("wordCount"));
    row->addWidget(m_words, 1, Qt::AlignVCenter);
    // m_saveButton stays null for a read-only section, which is why setSaving() tests it.
    if (m_canEdit) {
        m_saveButton = new QuibButton(QStringLiteral("Save"), [this] { save(); });
        m_saveButton->setObjectName(QStringLiteral("saveButton"));
        row->addWidget(m_saveButton);
    }
    layout->addLayout(row);

    auto *page = new QWidget;
    // The column stops growing at kMaxWidth and is centred in the remaining space: a page 1100
    // wide leaves 100 on each side.
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(column);
    return page;
}

void SectionEditorScreen::showSection(const QString &heading, const QString &body)
{
    QWidget *form = makeForm();
    m_heading->setText(heading);
    m_text->setPlainText(body);
    // Counted by hand this once, because the handler that updates the label is not connected yet.
    m_words->setText(wordCountText(wordCount(body)));
    // Only now: filling the inputs from the server is not a change.
    const auto changed = [this] { m_changed = true; };
    connect(m_heading, &QLineEdit::textChanged, this, changed);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this, changed] {
        changed();
        m_words->setText(wordCountText(wordCount(m_text->toPlainText())));
    });
    // The app bar actions are added here and not in the constructor, so nothing can be saved or
    // removed before there is a section to act on.
    if (m_canEdit) {
        m_remove = addIconAction(QStringLiteral("delete_outline"), QStringLiteral("Remove"));
        m_remove->setObjectName(QStringLiteral("removeAction"));
        connect(m_remove, &QToolButton::clicked, this, &SectionEditorScreen::remove);
        m_saveAction = addIconAction(QStringLiteral("check"), QStringLiteral("Save"));
        m_saveAction->setObjectName(QStringLiteral("saveAction"));
        connect(m_saveAction, &QToolButton::clicked, this, &SectionEditorScreen::save);
    }
    m_stack->addWidget(form);
    m_stack->setCurrentWidget(form);
    m_loaded = true;
}

// Adds the message as a further page over the spinner and keeps the text for error().
void SectionEditorScreen::showError(const QString &text)
{
    m_error = text;
    QLabel *label = labels::text(text, AppTheme::TextRole::bodyMedium);
    label->setObjectName(QStringLiteral("sectionError"));
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(24, 24, 24, 24);
    m_stack->addWidget(label);
    m_stack->setCurrentWidget(label);
}

// m_saving is what makes save() ignore a second press; the app bar action and the form's button
// only show that state.
void SectionEditorScreen::setSaving(bool saving)
{
    m_saving = saving;
    if (m_saveAction) {
        m_saveAction->setEnabled(!saving);
    }
    if (m_saveButton) {
        m_saveButton->setBusy(saving);
    }
}

void SectionEditorScreen::save()
{
    if (m_saving || !m_loaded || !m_canEdit) {
        return;
    }
    QPointer<SectionEditorScreen> self(this);
    actions::run(this,
        [self, repository = section_editor_screen::repository(), id = m_sectionId,
            heading = m_heading->text().trimmed(),
            body = m_text->toPlainText()]() -> QCoro::Task<> {
            co_await repository->saveSection(id, heading, body);
            if (!self) {
                co_return;
            }
            showNotice(self, QStringLiteral("Section saved."));
            // Typed after the press: not saved yet, so the page stays with it.
            if (self->m_heading->text().trimmed() != heading
                || self->m_text->toPlainText() != body) {
                co_return;
            }
            // Cleared before the page is popped, so that the destructor does not keep text that
            // has just been saved.
            self->m_changed = false;
            if (hasAppNavigator()) {
                appNavigator().popPage(self);
            }
        },
        { .setBusy = [this](bool busy) { setSaving(busy); },
            .onError = [this](const QString &,
                           const ApiException *api) { showNotice(this, formErrorText(api)); } });
}

// Asks first, then deletes the section and closes the page. Nothing is sent if the author declines
// or the page goes away while the question is open.
void SectionEditorScreen::remove()
{
    QPointer<SectionEditorScreen> self(this);
    actions::run(this,
        [self, repository = section_editor_screen::repository(),
            id = m_sectionId]() -> QCoro::Task<> {
            const bool yes = co_await research_prompts::confirm(
                self, QStringLiteral("Remove section?"), QStringLiteral("This cannot be undone."));
            if (!yes || !self) {
                co_return;
            }
            // A failure here skips the lines below and ends in onError, so the page stays open
            // with its edits still marked as unsaved.
            co_await repository->deleteSection(id);
            if (!self) {
                co_return;
            }
            // Nothing left to keep of a removed section.
            self->m_changed = false;
            if (hasAppNavigator()) {
                appNavigator().popPage(self);
            }
        },
        { .onError = [this](const QString &, const ApiException *api) {
            showNotice(this, formErrorText(api));
        } });
}

// Goes through the navigator's leave() and not popPage(), which save() and remove() use once they
// have cleared m_changed themselves.
void SectionEditorScreen::leave()
{
    if (hasAppNavigator()) {
        appNavigator().leave(this);
    }
}
