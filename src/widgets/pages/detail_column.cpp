/*
 * Lays out pairs of name and value labels in a two-column grid, taking widths, gap and text styles
 * from one Look fixed at construction. Rows can only be appended.
 */
#include "widgets/pages/detail_column.h"

#include <QGridLayout>
#include <QLabel>

DetailColumn::DetailColumn(QWidget *parent)
    : DetailColumn(Look {}, parent)
{ }

DetailColumn::DetailColumn(const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(m_look.gap);
    m_grid->setVerticalSpacing(8);
    m_grid->setColumnMinimumWidth(0, m_look.nameWidth);
    m_grid->setColumnStretch(1, 1);
}

// Each call puts exactly two labels in the grid, so half the item count is the next free row: six
// items fill rows 0 to 2 and the new one is row 3. Adding anything else to the grid would break
// this count.
QLabel *DetailColumn::addRow(const QString &name, const QString &value)
{
    // Counted by hand: an empty grid still reports one row.
    const int row = m_grid->count() / 2;
    QLabel *key = labels::styled(name, m_look.name, this);
    key->setFixedWidth(m_look.nameWidth);
    QLabel *shown = labels::styled(value, m_look.value, this);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    shown->setCursor(Qt::IBeamCursor);
    m_grid->addWidget(key, row, 0, Qt::AlignTop);
    m_grid->addWidget(shown, row, 1, Qt::AlignTop);
    return shown;
}
