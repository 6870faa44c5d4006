/*
 * Puts a widget edge to edge on the surface colour, and builds a record page from it by setting
 * the view as the body and adding its refresh button, if any, as a page action.
 */
#include "widgets/pages/surface_page.h"

#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/page_scaffold.h"

#include <QVBoxLayout>

SurfacePage::SurfacePage(QWidget *content, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("surfacePage"));
    // A plain QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#surfacePage { background-color: %1; }").arg(ThemeColors::surface.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

void showRecordView(PageScaffold &page, AsyncValueViewBase *view)
{
    page.setBody(new SurfacePage(view));
    if (QWidget *refresh = view->makeRefreshButton(&page)) {
        page.addAction(refresh);
    }
}
