#include "widgets/pages/tab_chain.h"

#include <QWidget>

namespace tab_chain {

namespace {

/// Inside a widget whose focus proxy is its own child (a spin box and its line edit): the
/// outer widget moves with its inner controls, so these are not moved on their own.
bool insideCompound(const QWidget *widget, const QWidget *part)
{
    for (const QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        const QWidget *proxy = outer->focusProxy();
        if (proxy && outer->isAncestorOf(proxy)) {
            return true;
        }
        if (outer == part) {
            break;
        }
    }
    return false;
}

/// `part` and the controls inside it that take the focus, in the window's chain order.
QList<QWidget *> controlsOf(QWidget *part)
{
    QList<QWidget *> controls;
    QWidget *widget = part;
    do {
        if ((widget == part || part->isAncestorOf(widget)) && widget->focusPolicy() != Qt::NoFocus
            && !insideCompound(widget, part)) {
            controls << widget;
        }
        widget = widget->nextInFocusChain();
    } while (widget && widget != part);
    return controls;
}

} // namespace

void arrange(const QList<QWidget *> &parts)
{
    QWidget *window = nullptr;
    QList<QWidget *> order;
    for (QWidget *part : parts) {
        if (!part) {
            continue;
        }
        if (!window) {
            window = part->window();
        }
        if (part->window() == window) {
            order << controlsOf(part);
        }
    }
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }
}

} // namespace tab_chain
