/*
 * Keeps a record view, an optional bottom bar and the title actions in step. Both watch() and
 * showView() end in attach(), which puts the view in the body and has its shownChanged signal run
 * updateRecordParts(). That method derives visibility from two things: whether the view shows
 * data, and m_offered, which watch() sets back to true before it fills each record.
 */
#include "features/admin/admin_detail_page.h"

#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"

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
    // Stays hidden until updateRecordParts() finds a record on show.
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
    // Being static, it uses the default width and margins; a frame set with setRecordFrame()
    // affects frame() only.
    return new ScrollColumn(column, kMaxWidth, ScrollColumn::kRecordMargins);
}

QWidget *AdminDetailPage::frame(AdminDetailColumn *column) const
{
    return new ScrollColumn(column, m_maxWidth, m_margins);
}

void AdminDetailPage::showView(AsyncValueViewBase *view, QWidget *refreshButton)
{
    attach(view, refreshButton);
}

void AdminDetailPage::attach(AsyncValueViewBase *view, QWidget *refreshButton)
{
    m_view = view;
    // Index 0 keeps the view above a bottom bar even if the bar was set first, and the stretch
    // gives it the free height.
    m_body->insertWidget(0, view, 1);
    if (refreshButton) {
        addAction(refreshButton);
    }
    connect(view, &AsyncValueViewBase::shownChanged, this, [this] { updateRecordParts(); });
    // The signal reports later changes only, so the state the view already has is applied here.
    updateRecordParts();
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
    updateRecordParts();
}

bool AdminDetailPage::titleActionsShown() const
{
    return recordShown() && m_offered;
}

void AdminDetailPage::updateRecordParts()
{
    m_titleActions->setVisible(titleActionsShown());
    if (m_bottomBar) {
        m_bottomBar->setVisible(recordShown());
    }
}

bool AdminDetailPage::recordShown() const
{
    // False until attach() has run, so callers need no check of their own for a missing view.
    return m_view && m_view->shown() == AsyncValueViewBase::Shown::data;
}

void AdminDetailPage::setBottomBar(QWidget *bar)
{
    // Destroying the earlier bar also takes it out of the layout; on the first call the pointer is
    // null and this does nothing.
    delete m_bottomBar;
    m_bottomBar = bar;
    bar->setVisible(recordShown());
    m_body->addWidget(bar);
}
