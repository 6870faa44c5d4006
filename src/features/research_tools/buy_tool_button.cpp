/*
 * Turns a press into a coroutine that creates the order, waits for the payment screen to close and
 * then opens the order. The button can be destroyed or covered during either wait, so the
 * coroutine holds copies of the tool's id and name, and checks after each wait that the button
 * still exists on the top page before it navigates.
 */
#include "features/research_tools/buy_tool_button.h"

#include "core/action_runner.h"
#include "data/member/orders_repository.h"
#include "features/orders/order_detail_screen.h"
#include "features/payments/pay_order_routes.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/notice.h"

#include <QPointer>

BuyToolButton::BuyToolButton(Tool tool, QWidget *parent)
    : QuibButton(labelFor(tool), {}, QuibVariant::primary, QStringLiteral("shopping_cart"), false,
        true, parent)
    , m_tool(std::move(tool))
{
    setObjectName(QStringLiteral("buyTool"));
    setOnPressed([this] { buy(); });
}

QString BuyToolButton::labelFor(const Tool &tool)
{
    return QStringLiteral("Buy now · ") + tool.priceLabel;
}

bool BuyToolButton::isOnTop() const
{
    if (!hasAppNavigator()) {
        return false;
    }
    const QWidget *top = appNavigator().top();
    // The top page may be the button itself or any of its ancestors.
    return top && (top == this || top->isAncestorOf(this));
}

void BuyToolButton::buy()
{
    // A further press during a run would create another order.
    if (isBusy()) {
        return;
    }
    ProviderContainer *container = &providers();
    // Becomes null when the button is destroyed, which the callbacks below test before touching
    // it.
    QPointer<BuyToolButton> self(this);
    const qint64 toolId = m_tool.id;
    const QString name = m_tool.name;

    actions::Options options;
    options.setBusy = [self](bool busy) {
        if (self) {
            self->setBusy(busy);
        }
    };
    actions::run(
        this,
        [self, container, toolId, name]() -> QCoro::Task<> {
            const Order order
                = co_await container->read(ordersRepositoryProvider).createForTool(toolId);
            // Comes before the check below, since the new order belongs in the list even if the
            // button is gone.
            container->invalidate(ordersProvider);
            if (!self || !self->isOnTop()) {
                co_return;
            }
            const QVariant paid = co_await appNavigator().push(
                makePayOrderScreen(order.id, name, order.amountLabel));
            if (!self || !self->isOnTop()) {
                co_return;
            }
            // Whether paid or not, the member lands on the order: an unpaid one can be
            // paid from there later.
            appNavigator().open(new OrderDetailScreen(order.id, name));
            // An invalid QVariant reads as false, so a close without a result shows no notice.
            if (paid.toBool()) {
                showNotice(self, QStringLiteral("Payment received. Your key is on the order."));
            }
        },
        options);
}
