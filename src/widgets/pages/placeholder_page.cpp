#include "widgets/pages/placeholder_page.h"

#include "widgets/pages/page_scaffold.h"
#include "widgets/quib/quib_page.h"

#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
{
    setAccessibleName(label);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(new QuibPageHeader(label, tr("This area is coming soon."), this));
    layout->addStretch(1);
}

PageScaffold *placeholderScreen(const QString &kind, const QString &title)
{
    // No parent is given here, so the caller takes the page over.
    auto *page = new PageScaffold(title);
    page->setObjectName(kind + QStringLiteral("Placeholder"));
    page->setBody(new PlaceholderPage(title));
    return page;
}
