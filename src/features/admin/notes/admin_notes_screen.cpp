#include "features/admin/notes/admin_notes_screen.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "data/team_notes_api.h"
#include "features/admin/notes/team_note_card.h"
#include "features/admin/notes/team_note_editor.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/bottom_sheet.h"
#include "widgets/labels.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace admin_notes_screen {

constexpr int kMaxWidth = 900;

QCoro::Task<> editNote(QPointer<AdminNotesScreen> board, ProviderContainer *container,
                       std::optional<TeamNote> note)
{
    QString body = note ? note->body : QString();
    QString color = note ? note->color : QStringLiteral("yellow");
    QString failure;
    // Until the server takes it or the sheet is dismissed: a failure gives back what was typed.
    while (board) {
        auto editing = BottomSheet::open(board, new TeamNoteEditor(note.has_value(), body, color));
        if (!failure.isEmpty()) {
            showNotice(board, failure); // over the sheet, which would hide it
        }
        const QVariant result = co_await std::move(editing);
        const QStringList typed = result.toStringList();
        if (!board || typed.size() != 2) {
            co_return;
        }
        body = typed[0];
        color = typed[1];
        TeamNotesRepository &notes = container->read(teamNotesRepositoryProvider);
        try {
            if (note) {
                co_await notes.save(note->id, body, color);
            } else {
                co_await notes.add(body, color);
            }
        } catch (const ApiException &error) {
            failure = error.message();
            continue;
        }
        container->invalidate(teamNotesProvider);
        if (board) {
            showNotice(board, note ? QStringLiteral("Note saved.") : QStringLiteral("Note added."));
        }
        co_return;
    }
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
    m_newNote = setPrimaryAction(QStringLiteral("New note"), QStringLiteral("add"),
                                 [this] { edit(std::nullopt); });
    m_newNote->setObjectName(QStringLiteral("newNote"));
}

void AdminNotesScreen::edit(std::optional<TeamNote> note)
{
    actions::run(this, [board = QPointer(this), container = &providers(),
                        note = std::move(note)]() -> QCoro::Task<> {
        co_await admin_notes_screen::editNote(board, container, note);
    });
}

QWidget *AdminNotesScreen::build(const std::vector<TeamNote> &notes)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(labels::styled(
            QStringLiteral("Notes for the whole team. Not for passwords: those go in the vault."),
            {13, QFont::Normal, ThemeColors::secondary}, content));
    if (notes.empty()) {
        QLabel *empty = labels::styled(QStringLiteral("No notes yet."),
                                       {14, QFont::Normal, ThemeColors::secondary}, content);
        empty->setObjectName(QStringLiteral("noNotes"));
        column->addWidget(empty);
    }

    const TeamNoteCard::Actions actions{
            .edit = [this](const TeamNote &note) { edit(note); },
            .expanded = [this](qint64 id, bool expanded) {
                if (expanded) {
                    m_expanded.insert(id);
                } else {
                    m_expanded.remove(id);
                }
            }};
    const bool anyPinned = std::any_of(notes.begin(), notes.end(),
                                       [](const TeamNote &note) { return note.pinned; });
    const bool anyOther = std::any_of(notes.begin(), notes.end(),
                                      [](const TeamNote &note) { return !note.pinned; });
    for (const bool pinned : {true, false}) {
        // "Other notes" only tells the unpinned apart when pinned ones stand above them.
        if (pinned ? anyPinned : anyPinned && anyOther) {
            column->addSpacing(4);
            column->addWidget(new QuibSectionLabel(pinned ? QStringLiteral("Pinned")
                                                          : QStringLiteral("Other notes"),
                                                   content));
        }
        for (const TeamNote &note : notes) {
            if (note.pinned == pinned) {
                column->addWidget(new TeamNoteCard(note, m_expanded.contains(note.id), actions,
                                                   content));
            }
        }
    }
    return new ScrollColumn(content, admin_notes_screen::kMaxWidth, ScrollColumn::kRecordMargins);
}
