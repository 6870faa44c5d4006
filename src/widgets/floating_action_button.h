#pragma once

#include "widgets/quib/quib_button.h"

/// A labelled button that floats over the bottom right corner of `host` (a page's body),
/// above whatever scrolls there; it follows the host's size. A list under it leaves room()
/// free at its end so its last card can scroll clear of the button.
class FloatingActionButton : public QuibButton
{
    Q_OBJECT

public:
    static constexpr int kMargin = 16;

    FloatingActionButton(
        const QString &label, const QString &icon, std::function<void()> onPressed, QWidget *host);

    /// An empty block as high as the button with its margins, to end a list with.
    [[nodiscard]] static QWidget *room();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place();
};
