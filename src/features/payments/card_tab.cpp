/*
 * Collects a name and a phone number and starts a card payment through the repository. The
 * constructor builds the widgets, hands them to setUp and then calls setOptions, which fills in
 * the texts that depend on the offer. pay gives startAndWait a function that makes the request;
 * the base class runs it and calls back into onBusyChanged and showFieldErrors to show progress
 * and failures on these fields.
 */
#include "features/payments/card_tab.h"

#include "data/member/payments_repository.h"
#include "features/auth/auth_controller.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The true is autoOpen: the waiting screen opens the payment's page by itself when the payment has
// one.
CardTab::CardTab(const PaymentOptions &options, QWidget *parent)
    : GatewayTab(options.orderId, true, parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("cardTab"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(labels::bold(QStringLiteral("Pay by card (Visa / Mastercard)"),
        AppTheme::TextRole::titleMedium, content));
    column->addSpacing(6);
    m_charge = labels::text({}, AppTheme::TextRole::bodyMedium, content);
    m_charge->setObjectName(QStringLiteral("charge"));
    column->addWidget(m_charge);

    column->addSpacing(18);
    m_name = new FormField(QStringLiteral("Name on card"), content);
    m_name->setObjectName(QStringLiteral("cardName"));
    // Read once: a later change of the account does not overwrite what the member typed.
    const auto &user = providers().read(authControllerProvider).state().user;
    m_name->setText(user ? user->name : QString());
    column->addWidget(m_name);

    column->addSpacing(16);
    m_phone = new FormField(QStringLiteral("Phone number"), content);
    m_phone->setObjectName(QStringLiteral("cardPhone"));
    m_phone->input()->setPlaceholderText(QStringLiteral("0712 345 678"));
    m_phone->input()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Return in the phone field takes the same path as the button, including the busy check in
    // pay.
    connect(m_phone->input(), &QLineEdit::returnPressed, this, &CardTab::pay);
    column->addWidget(m_phone);

    m_pay = new QuibButton(
        QString(), [this] { pay(); }, QuibVariant::primary, QStringLiteral("credit_card"), false,
        true);
    m_pay->setObjectName(QStringLiteral("pay"));
    setUp(content, m_pay);
    // Has to come last, since setOptions writes to m_charge and m_pay.
    setOptions(m_options);
}

CardTab::~CardTab() = default;

void CardTab::setOptions(const PaymentOptions &options)
{
    m_options = options;
    if (!m_options.card) {
        return; // the pay screen drops this tab
    }
    const QString display = m_options.card->display();
    m_charge->setText(QStringLiteral("You will be charged ") + display + QStringLiteral(" (")
        + m_options.amountLabel
        + QStringLiteral(" at today's rate) on ClickPesa's secure card page. We "
                         "never see your card number."));
    m_pay->setText(QStringLiteral("Pay ") + display + QStringLiteral(" by card"));
    // The new text can change the button's size hint, so the layout is told to ask again.
    m_pay->updateGeometry();
}

void CardTab::pay()
{
    if (isBusy()) {
        return;
    }
    // The request's values are copied here and captured without the tab, so the function does not
    // depend on the fields or the tab once it runs.
    PaymentsRepository *repository = &providers().read(paymentsRepositoryProvider);
    const qint64 order = orderId();
    const QString name = m_name->text().trimmed();
    const QString phone = m_phone->text().trimmed();
    startAndWait(
        [repository, order, name, phone] { return repository->startCard(order, name, phone); });
}

void CardTab::onBusyChanged(bool busy)
{
    m_pay->setBusy(busy);
}

bool CardTab::showFieldErrors()
{
    const QString name = fieldError(QStringLiteral("card_name"));
    const QString phone = fieldError(QStringLiteral("card_phone"));
    // Both fields are set before the result is formed. An empty string removes an older message,
    // and a test that stopped at the first error would leave the phone's message stale.
    m_name->setError(name);
    m_phone->setError(phone);
    return !name.isEmpty() || !phone.isEmpty();
}
