/*
 * Ties the subscriptions provider to a card list and starts the login sheet for the card that is
 * opened.
 */
#include "features/subscriptions/subscriptions_screen.h"

#include "core/action_runner.h"
#include "data/member/subscriptions_repository.h"
#include "features/subscriptions/subscription_access_sheet.h"
#include "features/subscriptions/subscription_card_delegate.h"

SubscriptionsScreen::SubscriptionsScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Subscriptions"), parent)
{
    watchList(subscriptionsProvider,
        { .name = QStringLiteral("subscriptionList"),
            .emptyText = QStringLiteral("You have no subscriptions."),
            .delegate = new SubscriptionCardDelegate,
            .text = [](const Subscription &subscription) { return subscription.product; },
            .open =
                [this](const Subscription &subscription) {
                    // The record is captured by value because the task goes on while the sheet is
                    // open, long after the reference handed to this callback may have ended.
                    actions::run(this, [this, subscription] {
                        return SubscriptionAccessSheet::open(this, subscription);
                    });
                } });
}
