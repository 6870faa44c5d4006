#include "features/admin/subscriptions/admin_subscription_detail_screen.h"

#include "data/admin_system_api.h"
#include "features/admin/admin_common.h"
#include "widgets/notice.h"
#include "widgets/prompt_dialog.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"

namespace admin_subscription_detail_screen {

/// Reloads the subscription and the list's first page, whatever became of the page.
void reloadAfterChange(ProviderContainer &container, qint64 id)
{
    container.invalidate(adminSubscriptionProvider(id));
    container.invalidate(adminSubscriptionsProvider);
}

} // namespace admin_subscription_detail_screen

AdminSubscriptionDetailScreen::AdminSubscriptionDetailScreen(qint64 subscriptionId,
                                                             QWidget *parent)
    : AdminDetailPage(QStringLiteral("Subscription"), parent), m_id(subscriptionId)
{
    watch(adminSubscriptionProvider(subscriptionId),
          [this](const AdminSubscription &subscription, AdminDetailColumn &column) {
              fill(subscription, column);
          });
}

std::optional<qint64> AdminSubscriptionDetailScreen::extendDays(const QString &answer)
{
    bool ok = false;
    const qint64 days = answer.trimmed().toLongLong(&ok, 10);
    return ok && days > 0 ? std::optional<qint64>(days) : std::nullopt;
}

void AdminSubscriptionDetailScreen::fill(const AdminSubscription &subscription,
                                         AdminDetailColumn &column)
{
    auto *status = new QuibStatusBadge(subscription.status);
    status->setObjectName(QStringLiteral("subscriptionStatus"));
    column.addTitle(subscription.product, status);
    const std::optional<QString> daysLeft = subscription.daysRemaining
            ? std::optional(QString::number(*subscription.daysRemaining))
            : std::nullopt;
    column.addFacts({{QStringLiteral("Customer"), subscription.customerName},
                     {QStringLiteral("Email"), subscription.customerEmail},
                     {QStringLiteral("Plan"), subscription.plan},
                     {QStringLiteral("Order"), subscription.orderNumber},
                     {QStringLiteral("Started"), subscription.startDate},
                     {QStringLiteral("Expires"), subscription.expiryDate},
                     {QStringLiteral("Days left"), daysLeft}})
            ->setObjectName(QStringLiteral("subscriptionFacts"));

    m_extend = column.addFootButton(
            QStringLiteral("Extend"), QStringLiteral("add"), [this] { extend(); },
            QuibVariant::primary, m_busy);
    m_extend->setObjectName(QStringLiteral("extend"));
    m_suspend = column.addFootButton(
            QStringLiteral("Suspend"), {}, [this] { setState(QStringLiteral("suspended")); },
            QuibVariant::secondary);
    m_suspend->setObjectName(QStringLiteral("suspend"));
    m_revoke = column.addFootButton(
            QStringLiteral("Revoke"), {}, [this] { setState(QStringLiteral("revoked")); },
            QuibVariant::danger);
    m_revoke->setObjectName(QStringLiteral("revoke"));
    setBusy(m_busy);
}

void AdminSubscriptionDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    if (m_extend) {
        m_extend->setBusy(busy);
        m_suspend->setEnabled(!busy);
        m_revoke->setEnabled(!busy);
    }
}

void AdminSubscriptionDetailScreen::extend()
{
    if (m_busy) {
        return;
    }
    QPointer<AdminSubscriptionDetailScreen> self(this);
    ProviderContainer *container = &providers();
    const qint64 id = m_id;
    // The work of one answer: a refused one opens the dialog again holding it.
    auto send = [self, container, id](QString answer) -> QCoro::Task<> {
        const std::optional<qint64> days = extendDays(answer);
        if (!days || !self) {
            co_return;
        }
        self->setBusy(true);
        try {
            co_await container->read(adminSystemRepositoryProvider).extendSubscription(id, *days);
        } catch (...) {
            if (self) {
                self->setBusy(false);
            }
            throw;
        }
        admin_subscription_detail_screen::reloadAfterChange(*container, id);
        if (self) {
            self->setBusy(false);
            showNotice(self, QStringLiteral("Extended by ") + QString::number(*days)
                                     + QStringLiteral(" days."));
        }
    };
    actions::run(this, [self, send]() -> QCoro::Task<> {
        prompts::TextQuestion question{.title = QStringLiteral("Extend subscription"),
                                       .initial = QStringLiteral("30"),
                                       .label = QStringLiteral("Days"),
                                       .numeric = true,
                                       .confirmLabel = QStringLiteral("Extend"),
                                       .required = false};
        co_await prompts::askAndSend(self, question, send);
    });
}

void AdminSubscriptionDetailScreen::setState(const QString &state)
{
    if (m_busy) {
        return;
    }
    const bool revoke = state == QLatin1String("revoked");
    const AdminConfirm confirm{
            .title = QStringLiteral("Set to \"") + state + QStringLiteral("\"?"),
            .message = revoke ? QStringLiteral("The customer loses access and the account is released.")
                              : QStringLiteral("This changes the subscription status."),
            .confirmLabel = QStringLiteral("Confirm"),
            .variant = revoke ? QuibVariant::danger : QuibVariant::primary,
            .shape = prompts::Shape::dialog};
    QPointer<AdminSubscriptionDetailScreen> self(this);
    ProviderContainer *container = &providers();
    runConfirmed(
            this, confirm,
            [self, container, id = m_id, state]() -> QCoro::Task<> {
                co_await container->read(adminSystemRepositoryProvider).setSubscriptionState(id, state);
                admin_subscription_detail_screen::reloadAfterChange(*container, id);
                if (self) {
                    showNotice(self, QStringLiteral("Subscription ") + state + u'.');
                }
            },
            {.setBusy = [this](bool busy) { setBusy(busy); }});
}
