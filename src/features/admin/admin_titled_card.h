#pragma once

#include <Qt>

class QLabel;
class QVBoxLayout;
class QWidget;

/// The inside of an admin figure card: `title` taking the free width with `end` (a badge, an
/// amount) at its right end, and the lines the caller adds beneath into `column`.
struct AdminTitledColumn
{
    QWidget *inner;
    QVBoxLayout *column;
};

[[nodiscard]] AdminTitledColumn adminTitledColumn(
    QLabel *title, QWidget *end, Qt::Alignment endAlignment = {}, int spacing = 4);
