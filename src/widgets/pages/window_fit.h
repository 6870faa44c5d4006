#pragma once

#include <QRect>
#include <QScrollArea>
#include <QSize>

class QDialog;
class QWidget;

/// Keeps windows, dialogs and sheets inside the room they have: the first window inside the
/// screen's free area, a dialog inside the window it rises over.
namespace window_fit {

/// Kept free above a window's area for the title bar the system adds around it.
inline constexpr int kTitleBar = 40;
/// Between a dialog and the edges of the window it rises over.
inline constexpr int kDialogMargin = 24;

/// The first window's area on a screen whose free area is `available`: `wanted` where it
/// fits (with its title bar), else as much as fits but never below `minimum`; centred.
[[nodiscard]] QRect firstWindowGeometry(const QRect &available, QSize wanted, QSize minimum);

/// Sizes and places `window` by firstWindowGeometry() on the screen the pointer is on.
void placeFirstWindow(QWidget *window, QSize wanted);

/// The most a dialog over `window` may take: the window less a margin all round.
[[nodiscard]] QSize roomOver(const QWidget *window);

/// Makes `dialog` no larger than the room over its parent's window and centres it there.
/// A dialog whose body is a ScrollingBody then scrolls it instead of running off the window.
void fitDialog(QDialog *dialog);

/// The scrolling part of a dialog: as tall as its content asks when there is room, and able
/// to shrink to a few lines (and scroll) when there is not, so the buttons beneath stay in view.
class ScrollingBody : public QScrollArea
{
    Q_OBJECT

public:
    /// Takes `content`.
    explicit ScrollingBody(QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

private:
    [[nodiscard]] int contentHeight(int width) const;
};

} // namespace window_fit
