#include "features/research_tools/tools_screen.h"

#include "app/navigator.h"
#include "data/currency_repository.h"
#include "data/member_api.h"
#include "features/research_tools/tool_card_delegate.h"
#include "features/research_tools/tool_detail_screen.h"
#include "features/research_tools/tool_list_model.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/card_list_view.h"

#include <QLabel>
#include <QVBoxLayout>

ToolsScreen::ToolsScreen(QWidget *parent) : PageScaffold(QStringLiteral("Research Tools"), parent)
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("toolsPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#toolsPage { background-color: %1; }")
                                .arg(ThemeColors::surface.name()));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    m_view = watchAsync(
            page, toolsProvider, [this](const std::vector<Tool> &tools) { return buildBody(tools); },
            refreshOf(toolsProvider));
    pageLayout->addWidget(m_view);
    setBody(page);
    if (QWidget *refresh = m_view->makeRefreshButton(this)) {
        addAction(refresh);
    }

    m_rates = providers().listen(currencyRatesValueProvider, [this] {
        if (m_delegate) {
            m_delegate->setRates(providers().read(currencyRatesValueProvider).state());
        }
    });
}

ToolsScreen::~ToolsScreen() = default;

QListView *ToolsScreen::list() const
{
    return qobject_cast<QListView *>(m_view->body());
}

QWidget *ToolsScreen::buildBody(const std::vector<Tool> &tools)
{
    if (tools.empty()) {
        auto *empty = new QLabel(QStringLiteral("No tools available yet."));
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        AppTheme::setTextRole(empty, AppTheme::TextRole::bodyMedium);
        return empty;
    }

    auto *view = new CardListView;
    view->setObjectName(QStringLiteral("toolList"));
    auto *model = new ToolListModel(tools, view);
    view->setModel(model);
    m_delegate = new ToolCardDelegate(view, providers().read(currencyRatesValueProvider).state());
    view->setItemDelegate(m_delegate);
    view->setOnOpen([this, model](const QModelIndex &index) { open(model->at(index.row())); });
    return view;
}

void ToolsScreen::open(const Tool &tool)
{
    if (hasAppNavigator()) {
        appNavigator().open(new ToolDetailScreen(tool.slug, tool.name));
    }
}
