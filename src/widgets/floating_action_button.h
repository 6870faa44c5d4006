#pragma once

#include "widgets/quib/quib_button.h"

/// A labelled button that floats over the bottom right corner of `host`, above whatever
/// scrolls there; it follows the host's size. Made by PageScaffold::setPrimaryAction(), which
/// keeps the page's lists clear of it.
class FloatingActionButton : public QuibButton
{
    Q_OBJECT

public:
    static constexpr int kMargin = 16;

    FloatingActionButton(
        const QString &label, const QString &icon, std::function<void()> onPressed, QWidget *host);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place();
};
