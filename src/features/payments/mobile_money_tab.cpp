/*
 * Lets the member pick a mobile money gateway, and a network where the gateway has several, and
 * sends a payment request to a phone. The state is m_options with the chosen m_gatewayKey and
 * m_network; the render methods bring the widgets in line with it and drop a choice that is no
 * longer offered. setOptions replaces the options and runs all three render methods, while
 * chooseGateway just re-marks the chips and refills the networks. pay starts a new payment and
 * openActive resumes a waiting one, both through startAndWait, so they share its busy state,
 * errors and waiting screen.
 */
#include "features/payments/mobile_money_tab.h"

#include "data/member/payments_repository.h"
#include "features/payments/payment_ui.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Wraps a known payment in a task that finishes without a request, so that openActive fits the
// function type startAndWait expects. The parameter is by value because the coroutine's frame must
// own it.
QCoro::Task<GatewayPayment> alreadyStarted(GatewayPayment payment)
{
    co_return payment;
}

} // namespace

// The false is autoOpen: the request is approved on the phone, so the waiting screen has no page
// to open by itself.
MobileMoneyTab::MobileMoneyTab(const PaymentOptions &options, QWidget *parent)
    : GatewayTab(options.orderId, false, parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("mobileMoneyTab"));
    if (!m_options.mobile.empty()) {
        // The first gateway listed is the default; with none, the key stays empty and setOptions
        // returns early.
        m_gatewayKey = m_options.mobile.front().key;
    }

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A push already sent for this order: the member may follow it instead of paying again.
    m_notice = new QWidget(content);
    m_notice->setObjectName(QStringLiteral("activeNotice"));
    m_notice->setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the background and border from spreading to the label and
    // button inside.
    m_notice->setStyleSheet(
        QStringLiteral("#activeNotice { background-color: %1;"
                       " border: 1px solid %2; border-radius: 8px; }")
            .arg(ThemeColors::infoBackground.name(),
                ThemeColors::overlay(ThemeColors::infoBackground, ThemeColors::info, 0.2).name()));
    auto *noticeRow = new QHBoxLayout(m_notice);
    noticeRow->setContentsMargins(12, 6, 6, 6);
    m_noticeText = labels::text({}, AppTheme::TextRole::bodyMedium, m_notice);
    m_noticeText->setObjectName(QStringLiteral("activeNoticeText"));
    noticeRow->addWidget(m_noticeText, 1);
    auto *open = new QuibButton(
        QStringLiteral("Open"), [this] { openActive(); }, QuibVariant::ghost, {}, false, false,
        m_notice);
    open->setObjectName(QStringLiteral("openActive"));
    noticeRow->addWidget(open, 0, Qt::AlignVCenter);
    column->addWidget(m_notice);
    // The gap under the notice goes with it.
    m_noticeGap = new QWidget(content);
    m_noticeGap->setFixedHeight(16);
    column->addWidget(m_noticeGap);

    column->addWidget(labels::bold(QStringLiteral("Pay instantly with mobile money"),
        AppTheme::TextRole::titleMedium, content));
    column->addSpacing(6);
    column->addWidget(labels::text(
        QStringLiteral("We send a payment request to your phone. Enter your PIN and your "
                       "order is confirmed automatically."),
        AppTheme::TextRole::bodyMedium, content));

    m_chipsBox = new QWidget(content);
    auto *chipsColumn = new QVBoxLayout(m_chipsBox);
    chipsColumn->setContentsMargins(0, 18, 0, 0);
    chipsColumn->setSpacing(6);
    chipsColumn->addWidget(payment_ui::caption(QStringLiteral("Pay with"), m_chipsBox));
    m_chips = new QHBoxLayout;
    m_chips->setSpacing(8);
    chipsColumn->addLayout(m_chips);
    m_chipGroup = new QButtonGroup(this);
    // Checking one chip unchecks the others, as with radio buttons.
    m_chipGroup->setExclusive(true);
    column->addWidget(m_chipsBox);

    m_networkBox = new QWidget(content);
    auto *networkColumn = new QVBoxLayout(m_networkBox);
    networkColumn->setContentsMargins(0, 18, 0, 0);
    networkColumn->setSpacing(0);
    QLabel *networkCaption = payment_ui::caption(QStringLiteral("Network"), m_networkBox);
    networkColumn->addWidget(networkCaption);
    networkColumn->addSpacing(6);
    m_networkChoice = new QComboBox(m_networkBox);
    m_networkChoice->setObjectName(QStringLiteral("network"));
    m_networkChoice->setPlaceholderText(QStringLiteral("Choose network"));
    m_networkChoice->setAccessibleName(QStringLiteral("Network"));
    networkCaption->setBuddy(m_networkChoice);
    // Keeps m_network in step with the box. Index -1, where the placeholder shows, has no item
    // data, so the invalid value becomes "no network chosen".
    connect(m_networkChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant value = m_networkChoice->itemData(index);
        m_network = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    });
    networkColumn->addWidget(m_networkChoice);
    m_networkError = payment_ui::fieldError(m_networkBox);
    m_networkError->setObjectName(QStringLiteral("networkError"));
    networkColumn->addWidget(m_networkError);
    column->addWidget(m_networkBox);

    column->addSpacing(18);
    m_phone = new FormField(QStringLiteral("Mobile money number"), content);
    m_phone->setObjectName(QStringLiteral("phone"));
    m_phone->input()->setPlaceholderText(QStringLiteral("0712 345 678"));
    m_phone->input()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    connect(m_phone->input(), &QLineEdit::returnPressed, this, &MobileMoneyTab::pay);
    column->addWidget(m_phone);

    m_pay = new QuibButton(
        QString(), [this] { pay(); }, QuibVariant::primary, QStringLiteral("phone_android"), false,
        true);
    m_pay->setObjectName(QStringLiteral("pay"));
    setUp(content, m_pay);
    // Comes after all widgets exist, since it renders the notice, chips and networks and sets the
    // button's text.
    setOptions(m_options);
}

MobileMoneyTab::~MobileMoneyTab() = default;

void MobileMoneyTab::setOptions(const PaymentOptions &options)
{
    m_options = options;
    if (m_options.mobile.empty()) {
        return; // the pay screen drops this tab
    }
    const auto &gateways = m_options.mobile;
    const bool stillOffered = std::any_of(
        gateways.begin(), gateways.end(), [this](const auto &g) { return g.key == m_gatewayKey; });
    // A gateway that is still offered stays chosen when fresh options arrive. Otherwise the first
    // one takes over and the network is forgotten, because networks belong to their gateway.
    if (!stillOffered) {
        m_gatewayKey = gateways.front().key;
        m_network.reset();
    }
    m_pay->setText(QStringLiteral("Pay ") + m_options.amountLabel);
    m_pay->updateGeometry();
    renderNotice();
    renderChips();
    renderNetworks();
}

// The list must not be empty, as the fallback is its first entry. The reference points into
// m_options and is good until setOptions replaces them.
const MobileGatewayOption &MobileMoneyTab::gateway() const
{
    for (const auto &option : m_options.mobile) {
        if (option.key == m_gatewayKey) {
            return option;
        }
    }
    return m_options.mobile.front();
}

QString MobileMoneyTab::chosenGateway() const
{
    return m_gatewayKey;
}

void MobileMoneyTab::chooseGateway(const QString &key)
{
    m_gatewayKey = key;
    // The networks listed differ by gateway, so the old choice is dropped before the list is
    // filled again.
    m_network.reset();
    // The chips stay (and keep the focus); only their marks follow.
    for (QAbstractButton *chip : m_chipGroup->buttons()) {
        chip->setChecked(chip->property("gatewayKey").toString() == key);
    }
    renderNetworks();
}

void MobileMoneyTab::renderNotice()
{
    const auto &active = m_options.active;
    // An active payment that goes through a web page, such as a card payment, is not waiting on a
    // phone and gets no notice here.
    const bool waiting = active && !active->usesRedirect;
    if (waiting) {
        m_noticeText->setText(QStringLiteral("A payment request is already waiting on ")
            + active->phone.value_or(QStringLiteral("your phone")) + QLatin1Char('.'));
    }
    m_notice->setVisible(waiting);
    m_noticeGap->setVisible(waiting);
}

void MobileMoneyTab::renderChips()
{
    const auto &gateways = m_options.mobile;
    // A single gateway leaves nothing to choose, so the caption and chips are hidden and none are
    // built.
    const bool choice = gateways.size() > 1;
    m_chipsBox->setVisible(choice);
    // buttons() returns a copy of the list, so removing from the group inside the loop is fine.
    // deleteLater waits for the event loop, and hiding the chip takes it out of sight until then.
    for (QAbstractButton *chip : m_chipGroup->buttons()) {
        m_chipGroup->removeButton(chip);
        chip->hide();
        chip->deleteLater();
    }
    // Deleting a layout item does not delete its widget. The loop also removes the stretch added
    // at the end, which would otherwise pile up with each rebuild.
    while (QLayoutItem *item = m_chips->takeAt(0)) {
        delete item;
    }
    if (!choice) {
        return;
    }
    for (const auto &option : gateways) {
        auto *chip = new QPushButton(option.label, m_chipsBox);
        chip->setObjectName(QStringLiteral("gateway:") + option.key);
        chip->setProperty("gatewayKey", option.key);
        chip->setProperty("role", QStringLiteral("chip"));
        chip->setCheckable(true);
        chip->setChecked(option.key == m_gatewayKey);
        chip->setCursor(Qt::PointingHandCursor);
        // The handler gets its own copy of the key, because option refers into a list that the
        // next setOptions replaces.
        const QString key = option.key;
        connect(chip, &QPushButton::clicked, this, [this, key] { chooseGateway(key); });
        m_chipGroup->addButton(chip);
        m_chips->addWidget(chip);
    }
    m_chips->addStretch(1);
}

void MobileMoneyTab::renderNetworks()
{
    const auto &networks = gateway().networks;
    m_networkBox->setVisible(!networks.empty());
    // A network chosen earlier is kept if the new list still has it and forgotten if not.
    if (m_network && std::none_of(networks.begin(), networks.end(), [this](const auto &n) {
            return n.value == *m_network;
        })) {
        m_network.reset();
    }
    // Clearing and filling the box can move its current index. Without the blocker the handler
    // would run and overwrite m_network before the choice is restored.
    const QSignalBlocker quiet(m_networkChoice);
    m_networkChoice->clear();
    int current = -1;
    for (const auto &network : networks) {
        if (m_network && network.value == *m_network) {
            // count() before adding is the index the item is about to get: with the second network
            // chosen, one item is present and current becomes 1. If nothing matches, -1 brings
            // back the placeholder.
            current = m_networkChoice->count();
        }
        m_networkChoice->addItem(network.label, network.value);
    }
    m_networkChoice->setCurrentIndex(current);
}

void MobileMoneyTab::openActive()
{
    if (m_options.active) {
        // The copy goes into the function, so a later change of the options does not affect the
        // payment being followed.
        const GatewayPayment active = *m_options.active;
        startAndWait([active] { return alreadyStarted(active); });
    }
}

// Also reached by Return in the phone field, hence the checks the button alone might not need.
void MobileMoneyTab::pay()
{
    if (isBusy() || m_options.mobile.empty()) {
        return;
    }
    const MobileGatewayOption &chosen = gateway();
    // Caught before any request is sent. The message goes to the error box and is cleared when the
    // next start begins.
    if (!chosen.networks.empty() && !m_network) {
        setErrorText(QStringLiteral("Choose your mobile money network."));
        return;
    }
    // The request captures copies and the repository, not the tab or chosen, which refers into
    // m_options and may be replaced while the request runs.
    PaymentsRepository *repository = &providers().read(paymentsRepositoryProvider);
    const qint64 order = orderId();
    const QString key = chosen.key;
    const QString phone = m_phone->text().trimmed();
    // A gateway without networks is started with none, whatever was picked before.
    const std::optional<QString> network = chosen.networks.empty() ? std::nullopt : m_network;
    startAndWait([repository, order, key, phone, network] {
        return repository->startMobile(order, key, phone, network);
    });
}

void MobileMoneyTab::onBusyChanged(bool busy)
{
    m_pay->setBusy(busy);
}

bool MobileMoneyTab::showFieldErrors()
{
    // The network's message has a place only while the gateway lists networks.
    const QString network
        = gateway().networks.empty() ? QString() : fieldError(QStringLiteral("network"));
    const QString phone = fieldError(QStringLiteral("phone"));
    payment_ui::setShownText(m_networkError, network);
    // The dynamic property marks the box for the style sheet, and a call without a message takes
    // the mark off again.
    AppTheme::setStyleProperty(m_networkChoice, "error", !network.isEmpty());
    m_phone->setError(phone);
    // False when neither field took a message, which makes showFailure put the general message in
    // the error box. That covers a network error while the network box is not in use.
    return !network.isEmpty() || !phone.isEmpty();
}
