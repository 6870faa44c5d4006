#include "features/subscriptions/subscriptions_screen.h"

#include "core/action_runner.h"
#include "data/member_api.h"
#include "features/subscriptions/subscription_access_sheet.h"
#include "features/subscriptions/subscription_card_delegate.h"
#include "features/subscriptions/subscription_list_model.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/card_list_view.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

SubscriptionsScreen::SubscriptionsScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Subscriptions"), parent)
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("subscriptionsPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#subscriptionsPage { background-color: %1; }")
                                .arg(ThemeColors::surface.name()));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    m_view = watchAsync(
            page, subscriptionsProvider,
            [this](const std::vector<Subscription> &subscriptions) {
                return buildBody(subscriptions);
            },
            refreshOf(subscriptionsProvider));
    pageLayout->addWidget(m_view);
    setBody(page);
    if (QWidget *refresh = m_view->makeRefreshButton(this)) {
        addAction(refresh);
    }
}

SubscriptionsScreen::~SubscriptionsScreen() = default;

QListView *SubscriptionsScreen::list() const
{
    return qobject_cast<QListView *>(m_view->body());
}

QWidget *SubscriptionsScreen::buildBody(const std::vector<Subscription> &subscriptions)
{
    if (subscriptions.empty()) {
        auto *empty = new QLabel(QStringLiteral("You have no subscriptions."));
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        AppTheme::setTextRole(empty, AppTheme::TextRole::bodyMedium);
        return empty;
    }

    auto *view = new CardListView;
    view->setObjectName(QStringLiteral("subscriptionList"));
    auto *model = new SubscriptionListModel(subscriptions, view);
    view->setModel(model);
    view->setItemDelegate(new SubscriptionCardDelegate(view));
    view->setOnOpen([this, model](const QModelIndex &index) { showAccess(model->at(index.row())); });
    return view;
}

void SubscriptionsScreen::showAccess(const Subscription &subscription)
{
    actions::run(this, [self = QPointer<SubscriptionsScreen>(this), subscription]() -> QCoro::Task<> {
        if (self) {
            co_await SubscriptionAccessSheet::open(self, subscription);
        }
    });
}
