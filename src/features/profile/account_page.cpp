/*
 * Gives account pages a common frame by handing their content and rows to shared widgets.
 */
#include "features/profile/account_page.h"

#include "widgets/divider.h"
#include "widgets/pages/scroll_column.h"

namespace account_page {

QWidget *body(QWidget *content, int maxWidth)
{
    return new ScrollColumn(content, maxWidth);
}

QuibCard *rowsCard(const QList<QWidget *> &rows)
{
    return dividedCard(rows);
}

} // namespace account_page
