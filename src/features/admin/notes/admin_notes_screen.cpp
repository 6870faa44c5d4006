/*
 * Shows the team's notes as cards in two groups and sends each change to the notes repository. The
 * board is drawn from a watched provider; adding, saving, pinning and removing all go through an
 * admin action that names this provider for refresh, so the cards are not edited in place. Each
 * redraw makes new cards, and the set of unfolded ids held by the page is what carries their state
 * from one board to the next.
 */
#include "features/admin/notes/admin_notes_screen.h"

#include "data/admin/team_notes_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/notes/team_note_card.h"
#include "features/admin/notes/team_note_editor.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace admin_notes_screen {

constexpr int kMaxWidth = 900;

/// What the editor gave: the body and the colour's name.
struct NoteText
{
    QString body;
    QString color;
};

// The actions below capture the address of this repository up front, so their requests do not go
// through the page.
TeamNotesRepository &repository()
{
    return providers().read(teamNotesRepositoryProvider);
}

} // namespace admin_notes_screen

AdminNotesScreen::AdminNotesScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Team notes"), parent)
{
    m_view = watchAsync(
        this, teamNotesProvider,
        [this](const std::vector<TeamNote> &notes) { return build(notes); },
        refreshOf(teamNotesProvider));
    showRecordView(*this, m_view);
    // The button passes no note, which makes `edit` start an empty one.
    m_newNote = setPrimaryAction(
        QStringLiteral("New note"), QStringLiteral("add"), [this] { edit(std::nullopt); });
    m_newNote->setObjectName(QStringLiteral("newNote"));
}

// Serves both cases: with a note the editor starts from its text and the request saves under its
// id; without one it starts empty and yellow and the request adds. `note` is taken by value, and
// the closures keep their own copies of its parts.
void AdminNotesScreen::edit(std::optional<TeamNote> note)
{
    using admin_notes_screen::NoteText;
    const bool editing = note.has_value();
    // Asked again after a refusal, the editor holds what was typed.
    AdminAction::Sheet<NoteText> sheet
        = [editing,
              first = note ? NoteText { note->body, note->color }
                           : NoteText { QString(), QStringLiteral("yellow") }](QWidget *page,
              std::optional<NoteText> previous) -> QCoro::Task<std::optional<NoteText>> {
        // The first time there is no previous answer, so the note's own text shows; after a
        // refusal the typed text and colour win over it.
        const NoteText shown = previous.value_or(first);
        auto *editor = new TeamNoteEditor(editing, shown.body, shown.color);
        const QVariant result = co_await BottomSheet::open(page, editor);
        // The editor closes with two strings, the body and then the colour. A dismissed sheet
        // gives a value that converts to an empty list, so a size other than 2 means there is
        // nothing to send.
        const QStringList typed = result.toStringList();
        if (typed.size() != 2) {
            co_return std::nullopt;
        }
        const NoteText answer { typed[0], typed[1] };
        co_return answer;
    };
    AdminAction(this)
        .notice(editing ? QStringLiteral("Note saved.") : QStringLiteral("Note added."))
        .refresh({ teamNotesProvider })
        .sendAnswer<NoteText>(std::move(sheet),
            [repository = &admin_notes_screen::repository(),
                id = note ? std::optional(note->id) : std::nullopt](
                NoteText typed) -> QCoro::Task<QString> {
                // The id captured when the editor was asked for decides the request, not anything
                // the editor returned.
                if (id) {
                    co_await repository->save(*id, typed.body, typed.color);
                } else {
                    co_await repository->add(typed.body, typed.color);
                }
                co_return QString();
            });
}

// The request carries the id alone and leaves the switch to the server; `note.pinned`, as the card
// showed it when pressed, only picks the wording of the notice.
void AdminNotesScreen::togglePin(const TeamNote &note)
{
    // Unguarded: each press sends its own request.
    AdminAction(this)
        .notice(note.pinned ? QStringLiteral("Note unpinned.") : QStringLiteral("Note pinned."))
        .refresh({ teamNotesProvider })
        .send([repository = &admin_notes_screen::repository(),
                  id = note.id]() -> QCoro::Task<QString> {
            co_await repository->togglePin(id);
            co_return QString();
        });
}

// The id is copied because `note` is a reference, which need not last through the question and the
// request.
void AdminNotesScreen::remove(const TeamNote &note)
{
    AdminAction(this)
        .confirm({ .title = QStringLiteral("Remove note"),
            .message = QStringLiteral("Remove this note for everyone?"),
            .confirmLabel = QStringLiteral("Remove"),
            .variant = QuibVariant::danger })
        .notice(QStringLiteral("Note removed."))
        .refresh({ teamNotesProvider })
        .send([repository = &admin_notes_screen::repository(),
                  id = note.id]() -> QCoro::Task<QString> {
            co_await repository->remove(id);
            co_return QString();
        });
}

// Runs on each load of the board and returns a complete new page body. Labels and cards get
// `content` as their parent, so they go away together with it.
QWidget *AdminNotesScreen::build(const std::vector<TeamNote> &notes)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(labels::styled(
        QStringLiteral("Notes for the whole team. Not for passwords: those go in the vault."),
        { 13, QFont::Normal, ThemeColors::secondary }, content));
    if (notes.empty()) {
        QLabel *empty = labels::styled(QStringLiteral("No notes yet."),
            { 14, QFont::Normal, ThemeColors::secondary }, content);
        empty->setObjectName(QStringLiteral("noNotes"));
        column->addWidget(empty);
    }

    // One set of handlers serves all cards. Each hands the note back to this page, so a card needs
    // no knowledge of the repository.
    const TeamNoteCard::Actions actions { .edit = [this](const TeamNote &note) { edit(note); },
        .togglePin = [this](const TeamNote &note) { togglePin(note); },
        .remove = [this](const TeamNote &note) { remove(note); },
        .expanded =
            [this](qint64 id, bool expanded) {
                // Only records the state for the next `build`; no redraw follows from here. Ids
                // are used because they still match after a reload has changed the order of the
                // notes.
                if (expanded) {
                    m_expanded.insert(id);
                } else {
                    m_expanded.remove(id);
                }
            } };
    // Both facts are needed before the loop, since the first pass must not wait for the notes to
    // learn which headings apply.
    const bool anyPinned
        = std::any_of(notes.begin(), notes.end(), [](const TeamNote &note) { return note.pinned; });
    const bool anyOther = std::any_of(
        notes.begin(), notes.end(), [](const TeamNote &note) { return !note.pinned; });
    // Two passes over the same list put pinned notes first and keep the given order within each
    // group: A, B pinned, C comes out as B, A, C.
    for (const bool pinned : { true, false }) {
        // "Other notes" only tells the unpinned apart when pinned ones stand above them.
        if (pinned ? anyPinned : anyPinned && anyOther) {
            column->addSpacing(4);
            column->addWidget(new QuibSectionLabel(
                pinned ? QStringLiteral("Pinned") : QStringLiteral("Other notes"), content));
        }
        for (const TeamNote &note : notes) {
            if (note.pinned == pinned) {
                // The second argument restores the unfolded state that an earlier card with this
                // id reported.
                column->addWidget(
                    new TeamNoteCard(note, m_expanded.contains(note.id), actions, content));
            }
        }
    }
    return new ScrollColumn(content, admin_notes_screen::kMaxWidth, ScrollColumn::kRecordMargins);
}
