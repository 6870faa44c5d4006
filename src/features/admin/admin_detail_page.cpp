#include "features/admin/admin_detail_page.h"

#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

AdminDetailPage::AdminDetailPage(const QString &title, QWidget *parent)
    : PageScaffold(title, parent)
    , m_titleActions(new QWidget)
{
    // One holder, so the actions stand before the refresh button and hide together.
    auto *actions = new QHBoxLayout(m_titleActions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    m_titleActions->hide();
    addAction(m_titleActions);

    auto *body = new QWidget;
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    setBody(new SurfacePage(body));
}

QWidget *AdminDetailPage::wrap(AdminDetailColumn *column)
{
    return new ScrollColumn(column, kMaxWidth, ScrollColumn::kRecordMargins);
}

void AdminDetailPage::attach(AsyncValueViewBase *view)
{
    m_view = view;
    m_body->insertWidget(0, view, 1);
    if (QWidget *refresh = view->makeRefreshButton(this)) {
        addAction(refresh);
    }
    connect(view, &AsyncValueViewBase::shownChanged, this, [this] {
        if (m_bottomBar && m_view->shown() == AsyncValueViewBase::Shown::data) {
            m_bottomBar->show();
        }
        updateTitleActions();
    });
    updateTitleActions();
    if (m_bottomBar && view->shown() == AsyncValueViewBase::Shown::data) {
        m_bottomBar->show();
    }
}

QToolButton *AdminDetailPage::addTitleAction(
    const QString &icon, const QString &toolTip, std::function<void()> onClicked)
{
    QToolButton *button = addIconAction(icon, toolTip);
    m_titleActions->layout()->addWidget(button);
    connect(
        button, &QToolButton::clicked, this, [onClicked = std::move(onClicked)] { onClicked(); });
    return button;
}

void AdminDetailPage::offerTitleActions(bool offered)
{
    m_offered = offered;
    updateTitleActions();
}

bool AdminDetailPage::titleActionsShown() const
{
    return m_view && m_view->shown() == AsyncValueViewBase::Shown::data && m_offered;
}

void AdminDetailPage::updateTitleActions()
{
    m_titleActions->setVisible(titleActionsShown());
}

void AdminDetailPage::setBottomBar(QWidget *bar)
{
    delete m_bottomBar;
    m_bottomBar = bar;
    bar->setVisible(m_view && m_view->shown() == AsyncValueViewBase::Shown::data);
    m_body->addWidget(bar);
}
