#pragma once

#include "widgets/lists/card_buttons.h"

#include <QListView>
#include <functional>

/// A list of cards painted by a CardDelegate: no frame, no selection, the page's colour behind
/// the cards, smooth scrolling, rows measured again when the width changes. A click, Enter or
/// Space opens a row through `onOpen` (when set); the arrow keys move between rows. A click the
/// delegate takes for itself (a link or a button painted in the card) opens nothing. The
/// buttons a card paints are reached from its row with the right arrow (the left one goes back)
/// and pressed with Enter or Space.
class CardListView : public QListView
{
    Q_OBJECT

public:
    explicit CardListView(QWidget *parent = nullptr);

    /// Called with the row a click, Enter or Space opened; unset for cards without a tap.
    void setOnOpen(std::function<void(const QModelIndex &)> onOpen);
    /// Whether rows open on a tap (and so show hover feedback).
    [[nodiscard]] bool opensRows() const { return bool(m_onOpen); }
    /// Only the rows `opens` accepts open (and show hover and focus); unset: every row.
    void setRowOpens(std::function<bool(const QModelIndex &)> opens)
    {
        m_rowOpens = std::move(opens);
    }
    [[nodiscard]] bool opensRow(const QModelIndex &index) const
    {
        return m_onOpen && (!m_rowOpens || m_rowOpens(index));
    }
    /// Opens `index`'s row as a click does (a screen reader's press); nothing for a row that
    /// does not open.
    void openRow(const QModelIndex &index);
    /// The buttons `index`'s card paints that can be pressed, in reading order.
    [[nodiscard]] QList<card_buttons::Placed> buttonsOf(const QModelIndex &index) const;
    /// Which of the current row's buttons has the keyboard; -1 for the row itself.
    [[nodiscard]] int focusedButton() const { return m_button; }
    /// Presses the button `name` of `index`'s card as a click does.
    void pressButton(const QModelIndex &index, const QString &name);
    /// Keeps `space` pixels under the last row free (clear of a floating button). Taken from
    /// the page when the list is shown.
    void setEndSpace(int space);
    [[nodiscard]] int endSpace() const { return m_endSpace; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void paintEvent(QPaintEvent *event) override;

private:
    /// Moves the keyboard onto the current row's button at `position` (-1: the row).
    void focusButton(int position);

    std::function<void(const QModelIndex &)> m_onOpen;
    std::function<bool(const QModelIndex &)> m_rowOpens;
    int m_endSpace = 0;
    int m_button = -1;
    /// The delegate took the click being released.
    bool m_clickTaken = false;
};
