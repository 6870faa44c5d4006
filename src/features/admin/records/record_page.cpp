/*
 * Assembles a record's page from plain widgets in a vertical layout. Call column first, add cards
 * and sections to the layout it hands back, and call scrolling last.
 */
#include "features/admin/records/record_page.h"

#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"

#include <QVBoxLayout>

namespace record_page {

constexpr int kMaxWidth = 900;

QWidget *column(QVBoxLayout *&layout)
{
    auto *content = new QWidget;
    layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return content;
}

QuibCard *addCard(QVBoxLayout *layout, QWidget *content, const QString &name)
{
    auto *card = new QuibCard(content, 16);
    card->setObjectName(name);
    layout->addWidget(card);
    return card;
}

void addSection(QVBoxLayout *layout, const QString &label)
{
    layout->addSpacing(12);
    layout->addWidget(new QuibSectionLabel(label));
    layout->addSpacing(4);
}

QWidget *scrolling(QWidget *column)
{
    // The cast relies on the widget coming from column. The stretch takes up spare height below
    // the parts, so anything added afterwards would land under it.
    static_cast<QVBoxLayout *>(column->layout())->addStretch(1);
    return new ScrollColumn(column, kMaxWidth, ScrollColumn::kRecordMargins);
}

} // namespace record_page
