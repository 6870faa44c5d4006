#include "features/profile/account_page.h"

#include "widgets/quib/quib_card.h"
#include "widgets/scroll_column.h"

#include <QVBoxLayout>

namespace account_page {

QWidget *body(QWidget *content, int maxWidth)
{
    return new ScrollColumn(content, maxWidth);
}

QuibCard *rowsCard(const QList<QWidget *> &rows)
{
    auto *list = new QWidget;
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto *divider = new QWidget(list);
            divider->setProperty("role", QStringLiteral("divider"));
            divider->setAttribute(Qt::WA_StyledBackground);
            divider->setFixedHeight(1);
            layout->addWidget(divider);
        }
        layout->addWidget(rows.at(i));
    }
    return new QuibCard(list, 0, {}, true);
}

} // namespace account_page
