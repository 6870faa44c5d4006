#pragma once

#include "models/admin/team_note.h"
#include "widgets/pages/page_scaffold.h"

#include <QSet>
#include <optional>

class AsyncValueViewBase;
class QuibButton;

/// "Team notes": the coloured notes the whole admin team shares, pinned ones first. Anyone can
/// read and copy a note; notes the server allows can be pinned, edited and removed.
class AdminNotesScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminNotesScreen(QWidget *parent = nullptr);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    [[nodiscard]] QuibButton *newNoteButton() const { return m_newNote; }

    /// Opens the editor on `note`, or on a new note, and sends what it gives. When sending
    /// fails, the editor opens again with what was typed.
    void edit(std::optional<TeamNote> note);
    /// Pins or unpins `note`, without asking.
    void togglePin(const TeamNote &note);
    /// Asks, then removes `note` for everyone.
    void remove(const TeamNote &note);

private:
    QWidget *build(const std::vector<TeamNote> &notes);

    AsyncValueViewBase *m_view;
    QuibButton *m_newNote;
    /// The long notes unfolded, kept across reloads of the board.
    QSet<qint64> m_expanded;
};
