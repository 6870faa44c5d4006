#pragma once

#include "models/admin/team_note.h"

#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QToolButton;

/// A note of the team board, painted in the colours the server sent: its text (selectable,
/// a long one folded to eight lines with "Show more"), who wrote and changed it, and buttons
/// to copy it and, when the note allows, to pin, edit and remove it.
class TeamNoteCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFoldedLines = 8;
    static constexpr qsizetype kLongLength = 400;
    static constexpr qsizetype kLongBreaks = 8;

    struct Actions
    {
        /// Opens the editor on the note.
        std::function<void(const TeamNote &)> edit;
        /// Pins or unpins the note.
        std::function<void(const TeamNote &)> togglePin;
        /// Asks, then removes the note.
        std::function<void(const TeamNote &)> remove;
        /// Told when the note is unfolded or folded again.
        std::function<void(qint64 id, bool expanded)> expanded;
    };

    TeamNoteCard(TeamNote note, bool expanded, Actions actions, QWidget *parent = nullptr);

    /// Over 400 UTF-16 units, or more than eight line breaks.
    [[nodiscard]] static bool isLong(const QString &body);
    /// The height of the first `lines` lines of `text` laid out as `label` lays it out at
    /// `width`.
    [[nodiscard]] static int linesHeight(
        const QLabel &label, const QString &text, int width, int lines);

    [[nodiscard]] const TeamNote &note() const { return m_note; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    /// Puts the text on the clipboard.
    void copy();
    /// Pins or unpins the note, through the board's action.
    void togglePin();
    /// Removes the note, through the board's action (which asks first).
    void remove();

    [[nodiscard]] QLabel *bodyLabel() const { return m_body; }
    /// Null for a note that is not long.
    [[nodiscard]] QAbstractButton *foldButton() const { return m_fold; }
    [[nodiscard]] QLabel *footerLabel() const { return m_footer; }
    [[nodiscard]] QToolButton *copyButton() const { return m_copy; }
    /// The pin, edit and remove buttons are null unless the note may be changed.
    [[nodiscard]] QToolButton *pinButton() const { return m_pin; }
    [[nodiscard]] QToolButton *editButton() const { return m_edit; }
    [[nodiscard]] QToolButton *removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *addButton(const QString &icon, const QString &tip, const char *name);
    void fold();

    TeamNote m_note;
    Actions m_actions;
    bool m_expanded;
    QLabel *m_body;
    QAbstractButton *m_fold = nullptr;
    QLabel *m_footer;
    QWidget *m_buttons;
    QToolButton *m_copy;
    QToolButton *m_pin = nullptr;
    QToolButton *m_edit = nullptr;
    QToolButton *m_remove = nullptr;
};
