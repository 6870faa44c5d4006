#pragma once

// The buttons painted inside list cards: measured, laid out in a wrapping row and painted by
// one set of rules, so every card's buttons look and hit the same. A delegate paints them in
// its paint() and tells which one was pressed in its editorEvent() (clicked()).

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <utility>

class QEvent;
class QPainter;

namespace card_buttons {

/// How a button looks.
/// `offText` is a switch that is off: grey, and still pressed like any other.
enum class Style { filled, outlined, text, offText, dangerText, successText };

struct Button
{
    QString label;
    /// An icon name; empty for none.
    QString icon;
    Style style = Style::outlined;
    /// A disabled button is painted grey and is not reported when clicked.
    bool enabled = true;
    /// The fill of a filled button, the edge and text of an outlined one; invalid for the
    /// theme's.
    QColor colour = {};
    /// A busy button shows a spinner in place of its icon and label, keeps its size, and is
    /// not pressed by a click, the keyboard or a screen reader until it is done.
    bool busy = false;
    /// The icon's size; 0 for the buttons' own.
    int iconSize = 0;
    /// An icon alone without the button's padding, in a box just round it (a compact control).
    bool compact = false;
};

/// Whether a press on `button` does something: enabled and not busy.
[[nodiscard]] inline bool pressable(const Button &button)
{
    return button.enabled && !button.busy;
}

/// A button painted in a card, as the keyboard and screen readers reach it.
struct Placed
{
    /// What a click on it reports; what screen readers call it.
    QString name;
    /// Where it is painted, in the list's viewport.
    QRect rect;
};

constexpr int kHeight = 34;
constexpr int kGap = 8;
/// The spinner of a busy button.
constexpr int kSpinner = 20;

[[nodiscard]] QSize size(const Button &button);
/// The buttons from `topLeft` to the right edge `right`, wrapping onto further rows.
[[nodiscard]] QList<QRect> flow(const QList<Button> &buttons, QPoint topLeft, int right);
/// The height flow() takes for `rects`, counted from `top`; 0 for none.
[[nodiscard]] int flowHeight(const QList<QRect> &rects, int top);
void paint(QPainter &painter, const QRect &box, const Button &button);

/// Each of `actions` as the button `make` gives it, laid out by flow() from (`left`, `y`);
/// `y` moves past them.
template <typename A, typename Make>
[[nodiscard]] QList<std::pair<A, QRect>> flowActions(
    const QList<A> &actions, const Make &make, int left, int &y, int right)
{
    QList<Button> buttons;
    for (const A &action : actions) {
        buttons.append(make(action));
    }
    const QList<QRect> rects = flow(buttons, QPoint(left, y), right);
    QList<std::pair<A, QRect>> placed;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        placed.append({ actions[i], rects[i] });
    }
    y += flowHeight(rects, y);
    return placed;
}

/// Whether `event` is a left click released inside `box`.
[[nodiscard]] bool releasedIn(const QEvent *event, const QRect &box);

/// The action of the button in `placed` that `event` releases a left click on.
template <typename A>
[[nodiscard]] std::optional<A> clicked(
    const QEvent *event, const QList<std::pair<A, QRect>> &placed)
{
    for (const auto &[action, box] : placed) {
        if (releasedIn(event, box)) {
            return action;
        }
    }
    return std::nullopt;
}

} // namespace card_buttons
