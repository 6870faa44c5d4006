/*
 * Builds the small cards that pair a label with a figure, and the rows that set such cards side by
 * side.
 */
#include "features/admin/finance/hr/hr_stat.h"

#include "widgets/quib/quib_card.h"
#include "widgets/text/fitting_label.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget *hr::stat(
    const QString &label, const QString &value, const QColor &color, const QString &name)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(labels::styled(label, { 11, QFont::Normal, colors::grey }));
    auto *shown = new FittingLabel(value, 15, QFont::ExtraBold, color, content);
    shown->setObjectName(QStringLiteral("statValue"));
    column->addWidget(shown);
    auto *card = new QuibCard(content, 12);
    card->setObjectName(name);
    // Label and figure are two separate labels inside the card; this joins them for assistive
    // tools, as in "Net pay: TZS 5,000".
    card->setAccessibleName(label + QStringLiteral(": ") + value);
    return card;
}

QWidget *hr::statRow(std::initializer_list<QWidget *> cards)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *card : cards) {
        // The same stretch for each card shares out the width evenly, however long the figures
        // are.
        layout->addWidget(card, 1);
    }
    return row;
}
