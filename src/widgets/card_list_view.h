#pragma once

#include <QListView>
#include <QStringList>
#include <functional>

class QPainter;

/// A list of cards painted by a delegate: no frame, no selection, smooth scrolling, rows
/// measured again when the width changes. A click, Enter or Space opens a row through
/// `onOpen` (when set). The static helpers paint what every card delegate shares.
class CardListView : public QListView
{
    Q_OBJECT

public:
    explicit CardListView(QWidget *parent = nullptr);

    /// Called with the row a click, Enter or Space opened; unset for cards without a tap.
    void setOnOpen(std::function<void(const QModelIndex &)> onOpen);

    /// The list's margin, around the first and last cards and at both sides.
    static constexpr int kMargin = 16;

    /// The card as QuibCard paints it: white, border, radius, faint shadow, and the hover and
    /// keyboard-focus feedback of a tappable card.
    static void paintCard(QPainter &painter, const QRectF &card, bool hovered, bool focused);
    /// `text` laid out to `width` on at most `maxLines` lines, the last cut with an ellipsis.
    [[nodiscard]] static QStringList wrappedLines(QString text, const QFont &font, int width,
                                                  int maxLines);
    /// A picture of `widget` at its size hint (badges drawn into delegate rows).
    [[nodiscard]] static QPixmap render(QWidget &widget, qreal dpr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void(const QModelIndex &)> m_onOpen;
};
