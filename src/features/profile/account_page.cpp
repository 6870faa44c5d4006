#include "features/profile/account_page.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_card.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace account_page {

QWidget *body(QWidget *content, int maxWidth)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("accountPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#accountPage { background-color: %1; }")
                                .arg(ThemeColors::surface.name()));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);

    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    auto *row = new QHBoxLayout;
    // The side stretches take only what the capped content leaves, keeping it centred.
    content->setMaximumWidth(maxWidth);
    row->addStretch(1);
    row->addWidget(content, 1000);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    scroll->setWidget(inner);
    pageLayout->addWidget(scroll);
    return page;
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
