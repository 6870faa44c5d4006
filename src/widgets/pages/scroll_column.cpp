/*
 * Wraps a page's content in a frameless scroll area that only scrolls vertically. The constructor
 * nests the content in an inner column, capped and centred when a maximum width is given, and
 * keeps the margins it was given. Each show then asks PageScaffold how much space to leave at the
 * end and widens the bottom margin to it.
 */
#include "widgets/pages/scroll_column.h"

#include "widgets/pages/page_scaffold.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QWidget *ScrollColumn::contentColumn(QVBoxLayout **layout, int spacing)
{
    auto *content = new QWidget;
    *layout = new QVBoxLayout(content);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return content;
}

ScrollColumn::ScrollColumn(QWidget *content, int maxWidth, QMargins margins, QWidget *parent)
    : QScrollArea(parent)
    , m_content(content)
    , m_margins(margins)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    m_column = column;
    column->setContentsMargins(margins);
    column->setSpacing(0);
    content->setAutoFillBackground(false);
    if (maxWidth < kFullWidth) {
        auto *row = new QHBoxLayout;
        // The side stretches take only what the capped content leaves, keeping it centred.
        content->setMaximumWidth(maxWidth);
        row->addStretch(1);
        row->addWidget(content, 1000);
        row->addStretch(1);
        column->addLayout(row);
    } else {
        column->addWidget(content);
    }
    column->addStretch(1);
    setWidget(inner);
    // setWidget() makes the column fill itself; the page's own colour is to show through.
    inner->setAutoFillBackground(false);
}

void ScrollColumn::setEndSpace(int space)
{
    // Starts from the original margins, so a smaller space later shrinks the gap again. With a
    // bottom margin of 16, a space of 80 gives 80 and a space of 0 gives 16.
    QMargins margins = m_margins;
    margins.setBottom(std::max(m_margins.bottom(), space));
    m_column->setContentsMargins(margins);
}

void ScrollColumn::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    setEndSpace(PageScaffold::endSpaceFor(this));
}
