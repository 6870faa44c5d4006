#include "features/admin/subscriptions/admin_subscription_detail_screen.h"

#include "data/admin_system_api.h"
#include "features/admin/admin_common.h"
#include "widgets/async_value_view.h"
#include "widgets/notice.h"
#include "widgets/prompt_dialog.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace admin_subscription_detail_screen {

constexpr int kMaxWidth = 900;

void addRow(QVBoxLayout *rows, const QString &label, const std::optional<QString> &value)
{
    if (value) {
        rows->addWidget(new AdminRow(label, *value));
    }
}

/// Reloads the subscription and the list's first page, whatever became of the page.
void reloadAfterChange(ProviderContainer &container, qint64 id)
{
    container.invalidate(adminSubscriptionProvider(id));
    container.invalidate(adminSubscriptionsProvider);
}

} // namespace admin_subscription_detail_screen

AdminSubscriptionDetailScreen::AdminSubscriptionDetailScreen(qint64 subscriptionId,
                                                             QWidget *parent)
    : PageScaffold(QStringLiteral("Subscription"), parent), m_id(subscriptionId)
{
    m_view = watchAsync(
            this, adminSubscriptionProvider(subscriptionId),
            [this](const AdminSubscription &subscription) { return build(subscription); },
            refreshOf(adminSubscriptionProvider(subscriptionId)));
    showRecordView(*this, m_view);
}

std::optional<qint64> AdminSubscriptionDetailScreen::extendDays(const QString &answer)
{
    bool ok = false;
    const qint64 days = answer.trimmed().toLongLong(&ok, 10);
    return ok && days > 0 ? std::optional<qint64>(days) : std::nullopt;
}

QWidget *AdminSubscriptionDetailScreen::build(const AdminSubscription &subscription)
{
    using namespace admin_subscription_detail_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(new QuibTitle(subscription.product, content), 1);
    auto *status = new QuibStatusBadge(subscription.status, content);
    status->setObjectName(QStringLiteral("subscriptionStatus"));
    titleRow->addWidget(status, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    auto *facts = new QWidget;
    auto *rows = new QVBoxLayout(facts);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(new AdminRow(QStringLiteral("Customer"), subscription.customerName));
    addRow(rows, QStringLiteral("Email"), subscription.customerEmail);
    addRow(rows, QStringLiteral("Plan"), subscription.plan);
    addRow(rows, QStringLiteral("Order"), subscription.orderNumber);
    addRow(rows, QStringLiteral("Started"), subscription.startDate);
    addRow(rows, QStringLiteral("Expires"), subscription.expiryDate);
    if (subscription.daysRemaining) {
        addRow(rows, QStringLiteral("Days left"), QString::number(*subscription.daysRemaining));
    }
    auto *card = new QuibCard(facts, 16, {}, false, content);
    card->setObjectName(QStringLiteral("subscriptionFacts"));
    column->addWidget(card);

    column->addSpacing(8);
    m_extend = new QuibButton(
            QStringLiteral("Extend"), [this] { extend(); }, QuibVariant::primary,
            QStringLiteral("add"), m_busy, true, content);
    m_extend->setObjectName(QStringLiteral("extend"));
    m_suspend = new QuibButton(
            QStringLiteral("Suspend"), [this] { setState(QStringLiteral("suspended")); },
            QuibVariant::secondary, {}, false, true, content);
    m_suspend->setObjectName(QStringLiteral("suspend"));
    m_revoke = new QuibButton(
            QStringLiteral("Revoke"), [this] { setState(QStringLiteral("revoked")); },
            QuibVariant::danger, {}, false, true, content);
    m_revoke->setObjectName(QStringLiteral("revoke"));
    for (QuibButton *button : {m_extend, m_suspend, m_revoke}) {
        column->addWidget(button);
    }
    setBusy(m_busy);
    return new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins);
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
