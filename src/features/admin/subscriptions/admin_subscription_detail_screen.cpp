/*
 * Shows one subscription with its facts and three actions that change it. The page watches the
 * subscription's provider and `fill` builds the content from the value it delivers. Each action
 * goes through AdminAction, which is given the question to ask, the busy switch, the providers to
 * refresh and the request to send. The busy flag lives in the page and not in the buttons, so it
 * carries over when `fill` makes new ones.
 */
#include "features/admin/subscriptions/admin_subscription_detail_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_action.h"
#include "widgets/prompts/prompt_dialog.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"

namespace admin_subscription_detail_screen {

/// "Extend subscription": the days as a whole number above 0, starting from `previous` (30
/// the first time); nothing when cancelled or when the answer is no such number.
QCoro::Task<std::optional<qint64>> askDays(QWidget *page, std::optional<qint64> previous)
{
    prompts::TextQuestion question { .title = QStringLiteral("Extend subscription"),
        .initial = QString::number(previous.value_or(30)),
        .label = QStringLiteral("Days"),
        .numeric = true,
        .confirmLabel = QStringLiteral("Extend") };
    const std::optional<QString> answer = co_await prompts::askText(page, std::move(question));
    // A cancelled question and an unusable answer both end as nothing, so the caller can't tell
    // them apart. The page isn't touched after the wait.
    co_return answer ? AdminSubscriptionDetailScreen::extendDays(*answer) : std::nullopt;
}

} // namespace admin_subscription_detail_screen

AdminSubscriptionDetailScreen::AdminSubscriptionDetailScreen(qint64 subscriptionId, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Subscription"), parent)
    , m_id(subscriptionId)
{
    watch(adminSubscriptionProvider(subscriptionId),
        [this](const AdminSubscription &subscription, AdminDetailColumn &column) {
            fill(subscription, column);
        });
}

std::optional<qint64> AdminSubscriptionDetailScreen::extendDays(const QString &answer)
{
    // `ok` turns false for empty text, stray characters and overflow, so the number counts only
    // together with it. " 14 " gives 14, while "0", "-3", "1.5" and "0x10" give nothing.
    bool ok = false;
    const qint64 days = answer.trimmed().toLongLong(&ok, 10);
    return ok && days > 0 ? std::optional<qint64>(days) : std::nullopt;
}

void AdminSubscriptionDetailScreen::fill(
    const AdminSubscription &subscription, AdminDetailColumn &column)
{
    auto *status = new QuibStatusBadge(subscription.status);
    status->setObjectName(QStringLiteral("subscriptionStatus"));
    column.addTitle(subscription.product, status);
    // An absent number stays absent and isn't turned into 0, which would read as a subscription on
    // its last day.
    const std::optional<QString> daysLeft = subscription.daysRemaining
        ? std::optional(QString::number(*subscription.daysRemaining))
        : std::nullopt;
    column
        .addFacts({ { QStringLiteral("Customer"), subscription.customerName },
            { QStringLiteral("Email"), subscription.customerEmail },
            { QStringLiteral("Plan"), subscription.plan },
            { QStringLiteral("Order"), subscription.orderNumber },
            { QStringLiteral("Started"), subscription.startDate },
            { QStringLiteral("Expires"), subscription.expiryDate },
            { QStringLiteral("Days left"), daysLeft } })
        ->setObjectName(QStringLiteral("subscriptionFacts"));

    // The members are pointed at the new buttons on each call, so `setBusy` and the accessors
    // reach the ones made last.
    m_extend = column.addFootButton(
        QStringLiteral("Extend"), QStringLiteral("add"), [this] { extend(); }, QuibVariant::primary,
        m_busy);
    m_extend->setObjectName(QStringLiteral("extend"));
    m_suspend = column.addFootButton(
        QStringLiteral("Suspend"), {}, [this] { setState(QStringLiteral("suspended")); },
        QuibVariant::secondary);
    m_suspend->setObjectName(QStringLiteral("suspend"));
    m_revoke = column.addFootButton(
        QStringLiteral("Revoke"), {}, [this] { setState(QStringLiteral("revoked")); },
        QuibVariant::danger);
    m_revoke->setObjectName(QStringLiteral("revoke"));
    // Needed when the page is filled while an action is running: the new Suspend and Revoke
    // buttons start enabled and would accept a second action. Extend has already been given the
    // flag above.
    setBusy(m_busy);
}

void AdminSubscriptionDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    // One test covers all three, because `fill` sets them together before it calls this. Before
    // the first fill only the flag is stored, and `fill` applies it later.
    if (m_extend) {
        m_extend->setBusy(busy);
        m_suspend->setEnabled(!busy);
        m_revoke->setEnabled(!busy);
    }
}

void AdminSubscriptionDetailScreen::extend()
{
    // Both the subscription and the list are named for refresh, since an extension changes the end
    // date and days left that each shows. The request captures the repository and the id rather
    // than the page, so its body doesn't reach back into page members after the wait.
    AdminAction(this)
        .busy([this](bool busy) { setBusy(busy); })
        .refresh({ adminSubscriptionProvider(m_id), adminSubscriptionsProvider })
        .sendAnswer<qint64>(admin_subscription_detail_screen::askDays,
            [repository = &providers().read(adminSystemRepositoryProvider), id = m_id](
                qint64 days) -> QCoro::Task<QString> {
                co_await repository->extendSubscription(id, days);
                co_return QStringLiteral("Extended by ") + QString::number(days)
                    + QStringLiteral(" days.");
            });
}

void AdminSubscriptionDetailScreen::setState(const QString &state)
{
    // Only the exact word "revoked" picks the stronger warning and the danger button; any other
    // state gets the general message.
    const bool revoke = state == QLatin1String("revoked");
    // The state is captured by value in the request, because the reference passed in may be gone
    // by the time the admin confirms. The title shows the raw word, as in: Set to "suspended"?
    AdminAction(this)
        .confirm({ .title = QStringLiteral("Set to \"") + state + QStringLiteral("\"?"),
            .message = revoke ? QStringLiteral("The customer loses access and the "
                                               "account is released.")
                              : QStringLiteral("This changes the subscription status."),
            .confirmLabel = QStringLiteral("Confirm"),
            .variant = revoke ? QuibVariant::danger : QuibVariant::primary,
            .shape = prompts::Shape::dialog })
        .busy([this](bool busy) { setBusy(busy); })
        .refresh({ adminSubscriptionProvider(m_id), adminSubscriptionsProvider })
        .send([repository = &providers().read(adminSystemRepositoryProvider), id = m_id,
                  state]() -> QCoro::Task<QString> {
            co_await repository->setSubscriptionState(id, state);
            // The fixed words, not the server's.
            co_return QStringLiteral("Subscription ") + state + u'.';
        });
}
