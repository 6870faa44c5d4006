/*
 * Lays out a parentless widget whose first line gives the title all the stretch and `end` its own
 * width; the caller must take ownership of `inner`.
 */
#include "features/admin/admin_titled_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AdminTitledColumn adminTitledColumn(
    QLabel *title, QWidget *end, Qt::Alignment endAlignment, int spacing)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(end, 0, endAlignment);
    column->addLayout(top);
    return { inner, column };
}
