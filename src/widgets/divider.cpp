/*
 * Makes one-pixel rules and stacks rows into a card with rules between them.
 */
#include "widgets/divider.h"

#include "widgets/quib/quib_card.h"

#include <QVBoxLayout>

QWidget *makeDivider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setProperty("role", QStringLiteral("divider"));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedHeight(1);
    return line;
}

QuibCard *dividedCard(const QList<QWidget *> &rows)
{
    auto *list = new QWidget;
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A rule goes before each row but the first, so three rows get two rules and a single row
        // gets none.
        if (i > 0) {
            layout->addWidget(makeDivider(list));
        }
        layout->addWidget(rows.at(i));
    }
    // The rows reach the card's edges, as the list has no margins or spacing.
    return new QuibCard(list, 0, {}, true);
}
