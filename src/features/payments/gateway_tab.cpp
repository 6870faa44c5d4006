/*
 * Runs a payment from the button press to the return from the waiting screen. startAndWait passes
 * the subclass's start function to the static coroutine run, which awaits it, falls back to the
 * order's active payment on a conflict, and then pushes GatewayWaitScreen. The tab may be
 * destroyed during any of these waits, so run holds it through a QPointer and tests it again
 * before use. Failures are kept in m_fieldErrors, from where the subclass fetches its messages
 * through fieldError.
 */
#include "features/payments/gateway_tab.h"

#include "core/action_runner.h"
#include "core/log.h"
#include "data/member/payments_repository.h"
#include "features/payments/gateway_wait_screen.h"
#include "features/payments/payment_ui.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_card.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kConflict = 409;
} // namespace

GatewayTab::GatewayTab(qint64 orderId, bool autoOpen, QWidget *parent)
    : QWidget(parent)
    , m_orderId(orderId)
    , m_autoOpen(autoOpen)
{ }

GatewayTab::~GatewayTab() = default;

void GatewayTab::setUp(QWidget *content, QWidget *payButton)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new QuibCard(content, 20, {}, false, column));
    m_errorBox = payment_ui::errorBox(column);
    layout->addSpacing(16);
    layout->addWidget(m_errorBox);
    layout->addSpacing(16);
    layout->addWidget(payButton);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ScrollColumn(column, 560));
}

QString GatewayTab::errorText() const
{
    // isHidden tells whether the box itself was hidden; isVisible would also be false while the
    // whole tab is not on screen.
    return m_errorBox && !m_errorBox->isHidden() ? m_errorBox->text() : QString();
}

QString GatewayTab::fieldError(const QString &field) const
{
    // The first entry with the field's name decides, even when its list of messages is empty.
    for (const auto &[name, messages] : m_fieldErrors) {
        if (name == field) {
            return messages.isEmpty() ? QString() : messages.constFirst();
        }
    }
    return {};
}

void GatewayTab::setErrorText(const QString &text)
{
    payment_ui::setShownText(m_errorBox, text);
}

void GatewayTab::setBusy(bool busy)
{
    m_busy = busy;
    onBusyChanged(busy);
}

void GatewayTab::clearFailure()
{
    setErrorText({});
    // The stored errors must go before showFieldErrors, which reads them back through fieldError
    // and so clears the fields.
    m_fieldErrors.clear();
    showFieldErrors();
}

void GatewayTab::showFailure(const ApiException &failure)
{
    // Stored first, because showFieldErrors looks the messages up here. A failure without field
    // errors leaves an empty list, and its message goes to the box.
    m_fieldErrors = failure.errors().value_or(FieldErrors {});
    // A message about a field the tab does not show goes to the box: a failed start is never
    // silent.
    const bool underFields = showFieldErrors();
    setErrorText(underFields ? QString() : failure.message());
}

void GatewayTab::startAndWait(Start start)
{
    if (m_busy) {
        return;
    }
    // Everything run needs is copied out of the tab now, so the coroutine does not have to reach
    // through a tab that may be gone.
    QPointer<GatewayTab> self(this);
    ProviderContainer *container = &providers();
    const qint64 orderId = m_orderId;
    const bool autoOpen = m_autoOpen;
    actions::run(this,
        [self, container, orderId, autoOpen, start] {
            return run(self, container, orderId, autoOpen, start);
        },
        { .setBusy = [this](bool busy) { setBusy(busy); },
            .onError
            = [this](const QString &message, const ApiException *) { setErrorText(message); } });
}

// The parameters are taken by value so that they live in the coroutine's frame; start in
// particular must last while the task it made is awaited.
QCoro::Task<> GatewayTab::run(QPointer<GatewayTab> self, ProviderContainer *container,
    qint64 orderId, bool autoOpen, Start start)
{
    if (self) {
        self->clearFailure();
    }

    std::optional<GatewayPayment> payment;
    std::optional<ApiException> failure;
    try {
        payment = co_await start();
    } catch (const ApiException &error) {
        // C++ forbids co_await inside a catch handler, so the failure is kept and dealt with after
        // the block. Exceptions of other types pass on to the caller.
        failure = error;
    }

    if (failure && failure->statusCode() == kConflict) {
        // The server already runs a payment for this order: continue with that one.
        try {
            const PaymentOptions fresh
                = co_await container->refresh(paymentOptionsProvider(orderId));
            // active can be empty if the other payment has ended meanwhile. payment then stays
            // empty and the original conflict is shown below, as it is when the reload throws.
            payment = fresh.active;
        } catch (const std::exception &error) {
            zLog() << "payment options not reloaded: " << error.what();
        }
    }
    if (!payment) {
        if (self) {
            self->setBusy(false);
            self->showFailure(*failure);
        }
        co_return;
    }
    // A tab closed during the request gets no waiting screen, since there is no pay screen left to
    // return to.
    if (!self || !hasAppNavigator()) {
        co_return;
    }
    // Busy ends before the push, because the await below lasts as long as the member stays on the
    // waiting screen.
    self->setBusy(false);

    const QVariant result = co_await appNavigator().push(new GatewayWaitScreen(*payment, autoOpen));
    if (!self) {
        co_return;
    }
    // Back on the pay screen: its tabs show the order's options as they are now.
    container->invalidate(paymentOptionsProvider(orderId));
    // True comes from "View my order" and closes the pay screen as well. False and the invalid
    // value left by going back both convert to false, so the member stays here to try again.
    if (result.toBool()) {
        appNavigator().popPage(self, QVariant(true));
    }
}
