/*
 * Builds the widgets of the research editor from one draft, top down from build(). The draft is
 * copied once into shared, constant storage, and the chapter menus and section arrows keep that
 * copy alive, so an index they hold still points at the item it was made for. Every action goes
 * back to the editor screen, which does the work and reloads the draft. Two of the editor's
 * signals change the controls in place: canMoveChanged for the reordering controls and busyChanged
 * for the submit button.
 */
#include "features/research/research_editor_body.h"

#include "features/kit/research_texts.h"
#include "features/research/research_editor_parts.h"
#include "features/research/research_editor_screen.h"
#include "features/research/research_widgets.h"
#include "models/member/research_draft.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/prompts/note_box.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace research_editor_body {

namespace {

using C = ThemeColors;

constexpr int kMaxWidth = 760;

// Returns the widget with its own type, so a call can wrap a constructor and the result still be
// used as, say, a QToolButton.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// These buttons show no text, so the tip doubles as the accessible name that screen readers
// announce.
QToolButton *iconButton(const QString &icon, const QString &tip, const char *name)
{
    auto *button = named(new QToolButton, name);
    button->setIcon(Icons::icon(icon, C::body, 22));
    button->setIconSize({ 22, 22 });
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

// Reorders wait for the change before them and the draft it left.
void followMoves(ResearchEditorScreen &editor, QObject *control, std::function<void(bool)> enable)
{
    // The signal reports changes only, so the present state is applied once by hand first.
    enable(editor.canMove());
    // `control` is the context object, so Qt drops the connection when it is destroyed. The
    // callbacks hold plain pointers to buttons and actions that belong to it, and would otherwise
    // be called after those are gone.
    QObject::connect(&editor, &ResearchEditorScreen::canMoveChanged, control, std::move(enable));
}

QWidget *headerCard(ResearchEditorScreen &editor, const ResearchDraft &draft)
{
    QVBoxLayout *layout = nullptr;
    QWidget *inner = research_ui::column(layout, 8);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(
        named(labels::bold(draft.title, AppTheme::TextRole::titleMedium), "draftTitle"), 1);
    top->addWidget(named(new QuibStatusBadge(draft.status), "draftStatus"), 0, Qt::AlignTop);
    layout->addLayout(top);
    layout->addWidget(
        named(research_ui::greyLine(draft.category.value_or(QStringLiteral("No category"))),
            "draftCategory"));
    // A missing summary and an empty one are treated alike: no label, and so no gap in the column.
    if (draft.summary && !draft.summary->isEmpty()) {
        layout->addWidget(
            named(labels::text(*draft.summary, AppTheme::TextRole::bodyMedium), "draftSummary"));
    }
    // Stays empty for a draft that cannot be edited, so the card gets no edit action and the hint
    // is left out with it.
    std::function<void()> onTap;
    if (draft.canEdit) {
        layout->addWidget(
            named(labels::styled(QStringLiteral("Tap to edit title, category and summary"),
                      { 12, QFont::Normal, C::primary }),
                "editHint"));
        // Captures a copy of the draft, because this function only has a reference and does not
        // share ownership as the chapter controls do.
        onTap = [&editor, draft] { editor.editDetails(draft); };
    }
    auto *card = named(new QuibCard(inner, 16, std::move(onTap)), "draftHeader");
    card->setAccessibleName(draft.title);
    return card;
}

QWidget *reviewNoteBox(const QString &note)
{
    return named(note_box::amber(research_texts::reviewNote(note)), "reviewNote");
}

QPushButton *textButton(const QString &label, const QString &icon, const QColor &color)
{
    auto *button = new QPushButton(label);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    // An empty icon name gives a button with text alone, as "Delete draft" uses.
    if (!icon.isEmpty()) {
        button->setIcon(Icons::icon(icon, color, 18));
    }
    // Colours other than the primary one are set by a style sheet on the button itself; name()
    // yields the "#rrggbb" form that the sheet needs.
    if (color != C::primary) {
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(color.name()));
    }
    return button;
}

// `index` must be a valid position in the draft's chapters, as it is used unchecked. The move
// actions keep the whole draft, since they need the order of all chapters; rename and remove copy
// just the one chapter.
QToolButton *chapterMenu(
    ResearchEditorScreen &editor, const std::shared_ptr<const ResearchDraft> &draft, int index)
{
    const DraftChapter &chapter = draft->chapters[std::size_t(index)];
    QToolButton *button
        = iconButton(QStringLiteral("more_vert"), QStringLiteral("Chapter actions"), "chapterMenu");
    // InstantPopup opens the menu on press, without the button's own click action; the style sheet
    // below removes the small arrow Qt draws for a button with a menu.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // Parented to the button because setMenu() does not take ownership; the menu and its actions
    // go when the button does.
    auto *menu = new QMenu(button);
    QAction *up = menu->addAction(QStringLiteral("Move up"));
    QAction *down = menu->addAction(QStringLiteral("Move down"));
    QAction *rename = menu->addAction(QStringLiteral("Rename"));
    QAction *remove = menu->addAction(QStringLiteral("Remove"));
    // The action is offered on the first chapter too: index 0 with -1 gives target -1, and the
    // editor's move() then sends nothing.
    QObject::connect(up, &QAction::triggered, &editor,
        [&editor, draft, index] { editor.move(*draft, -1, nullptr, index); });
    QObject::connect(down, &QAction::triggered, &editor,
        [&editor, draft, index] { editor.move(*draft, +1, nullptr, index); });
    QObject::connect(rename, &QAction::triggered, &editor,
        [&editor, chapter] { editor.renameChapter(chapter); });
    QObject::connect(remove, &QAction::triggered, &editor,
        [&editor, chapter] { editor.removeChapter(chapter); });
    // Only the two moves are held back. A reorder sends the complete list of ids and must start
    // from the current one, while rename and remove name a single chapter by its id.
    followMoves(editor, menu, [up, down](bool can) {
        up->setEnabled(can);
        down->setEnabled(can);
    });
    button->setMenu(menu);
    return button;
}

QWidget *sectionRow(ResearchEditorScreen &editor, const std::shared_ptr<const ResearchDraft> &draft,
    int chapterIndex, int sectionIndex)
{
    const DraftChapter &chapter = draft->chapters[std::size_t(chapterIndex)];
    const DraftSection &section = chapter.sections[std::size_t(sectionIndex)];
    auto *row = new DraftSectionRow(section.heading, section.words);
    // A read-only draft's sections can still be opened; canEdit travels along so that the section
    // page knows which way it was opened.
    QObject::connect(row, &QAbstractButton::clicked, &editor,
        [&editor, id = section.id, canEdit = draft->canEdit] { editor.openSection(id, canEdit); });
    // Leaves before the arrows are made, so a read-only row has nothing at its end.
    if (!draft->canEdit) {
        return row;
    }
    QToolButton *up
        = iconButton(QStringLiteral("arrow_upward"), QStringLiteral("Move up"), "sectionUp");
    QToolButton *down
        = iconButton(QStringLiteral("arrow_downward"), QStringLiteral("Move down"), "sectionDown");
    // Copying the shared pointer keeps the draft alive as long as the row's handlers, so the
    // chapter address taken from it at each click stays valid. The non-null chapter is what tells
    // move() to reorder sections and not chapters.
    const auto moveBy = [&editor, draft, chapterIndex, sectionIndex](int delta) {
        editor.move(
            *draft, delta, &draft->chapters[std::size_t(chapterIndex)], chapterIndex, sectionIndex);
    };
    QObject::connect(up, &QToolButton::clicked, &editor, [moveBy] { moveBy(-1); });
    QObject::connect(down, &QToolButton::clicked, &editor, [moveBy] { moveBy(+1); });
    followMoves(editor, row, [up, down](bool can) {
        up->setEnabled(can);
        down->setEnabled(can);
    });
    row->addTrailing(up);
    row->addTrailing(down);
    return row;
}

// Draws one chapter with its sections in draft order; the positions passed on to the menu and the
// rows are the ones move() works with. The menu and the "Section" button appear only while the
// draft can be edited.
QWidget *chapterCard(
    ResearchEditorScreen &editor, const std::shared_ptr<const ResearchDraft> &draft, int index)
{
    const DraftChapter &chapter = draft->chapters[std::size_t(index)];
    QVBoxLayout *layout = nullptr;
    QWidget *inner = research_ui::column(layout, 2);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(10, 0, 0, 4);
    // The number is the position and not a stored value, so index 0 reads "1." and the numbering
    // follows by itself after a reorder.
    QLabel *title
        = research_ui::boldLine(QString::number(index + 1) + QStringLiteral(". ") + chapter.title);
    head->addWidget(named(title, "chapterTitle"), 1);
    if (draft->canEdit) {
        head->addWidget(chapterMenu(editor, draft, index), 0, Qt::AlignTop);
    }
    layout->addLayout(head);
    for (int i = 0; i < int(chapter.sections.size()); ++i) {
        layout->addWidget(sectionRow(editor, draft, index, i));
    }
    if (draft->canEdit) {
        QPushButton *add = named(
            textButton(QStringLiteral("Section"), QStringLiteral("add"), C::primary), "addSection");
        // Copies the chapter, since `chapter` refers into a draft that this handler does not keep
        // alive.
        QObject::connect(add, &QPushButton::clicked, &editor,
            [&editor, chapter] { editor.addSection(chapter); });
        layout->addWidget(add, 0, Qt::AlignLeft);
    }
    auto *card = named(new QuibCard(inner, QMargins(6, 12, 12, 8)), "chapterCard");
    card->setAccessibleName(chapter.title);
    return card;
}

QWidget *chaptersCaption(ResearchEditorScreen &editor, bool canEdit)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    // The stretch of 1 keeps the caption at the left and the add button at the right edge.
    layout->addWidget(new QuibSectionLabel(QStringLiteral("Chapters")), 1, Qt::AlignVCenter);
    if (canEdit) {
        QPushButton *add = named(
            textButton(QStringLiteral("Chapter"), QStringLiteral("add"), C::primary), "addChapter");
        QObject::connect(add, &QPushButton::clicked, &editor, [&editor] { editor.addChapter(); });
        layout->addWidget(add);
    }
    return row;
}

// Adds the submit and delete buttons. Submitting needs both a draft that allows it and an idle
// editor; the first is fixed for this build of the body, the second is followed through
// busyChanged.
void addHandOver(ResearchEditorScreen &editor, const ResearchDraft &draft, QVBoxLayout *layout)
{
    auto *submit = named(new QuibButton(QStringLiteral("Submit for review"), {},
                             QuibVariant::primary, QStringLiteral("send"), false, true),
        "submitForReview");
    const auto follow = [&editor, submit, canSubmit = draft.canSubmit](bool busy) {
        const bool pressable = canSubmit && !busy;
        // An empty function takes the press action away and the fading shows it. With canSubmit
        // true, busy going to true clears the action, and going back to false restores it.
        submit->setOnPressed(pressable ? std::function<void()>([&editor] { editor.submit(); })
                                       : std::function<void()>());
        setFaded(submit, !pressable);
    };
    // Applied once for the present state, because the body can be built while a change is still
    // running and busyChanged reports only the next switch.
    follow(editor.isBusy());
    QObject::connect(&editor, &ResearchEditorScreen::busyChanged, submit, follow);
    layout->addSpacing(8);
    layout->addWidget(submit);

    QPushButton *remove
        = named(textButton(QStringLiteral("Delete draft"), {}, C::danger), "deleteDraft");
    QObject::connect(remove, &QPushButton::clicked, &editor, [&editor] { editor.deleteDraft(); });
    layout->addWidget(remove, 0, Qt::AlignHCenter);
}

} // namespace

QWidget *build(ResearchEditorScreen &editor, const ResearchDraft &value)
{
    // The controls keep the draft they were made from: a move reorders what they show.
    const auto draft = std::make_shared<const ResearchDraft>(value);
    QVBoxLayout *layout = nullptr;
    QWidget *content = research_ui::column(layout, 12);
    layout->addWidget(headerCard(editor, *draft));
    if (draft->reviewNote) {
        layout->addWidget(reviewNoteBox(*draft->reviewNote));
    }
    // The arrows, menus and add buttons are left out further down by the same flag, so this note
    // explains their absence.
    if (!draft->canEdit) {
        layout->addWidget(research_ui::noteCard(
            QStringLiteral(
                "This research is with the reviewers. You can edit it again once they reply."),
            QStringLiteral("withReviewers")));
    }
    layout->addWidget(chaptersCaption(editor, draft->canEdit));
    if (draft->chapters.empty()) {
        layout->addWidget(research_ui::noteCard(
            QStringLiteral("No chapters yet. Add a chapter, or import a document."),
            QStringLiteral("noChapters")));
    }
    for (int i = 0; i < int(draft->chapters.size()); ++i) {
        layout->addWidget(chapterCard(editor, draft, i));
    }
    // A separate test from canEdit: the buttons follow who holds the draft, and canSubmit then
    // decides whether submitting can be pressed.
    if (draft->isWithAuthor()) {
        addHandOver(editor, *draft, layout);
    }
    auto *scroll = new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins);
    scroll->setObjectName(QStringLiteral("researchEditorScroll"));
    return scroll;
}

} // namespace research_editor_body
