/*
 * Shows the state of one payment and keeps it current. The poller calls fetchStatus, whose reply
 * goes to apply; that stores it in m_payment, rebuilds the content with render and, at a final
 * status, stops the poller and refreshes what depends on the payment. headline, explanation,
 * statusIcon and the button all derive from m_payment, so it must be set before render. m_initial
 * keeps the payment as it was started, because its page link is needed even if a later reply has
 * none. done closes the screen with the outcome for whoever pushed it.
 */
#include "features/payments/gateway_wait_screen.h"

#include "core/api_exception.h"
#include "core/log.h"
#include "core/poller.h"
#include "data/member/payments_repository.h"
#include "features/payments/payment_page_link.h"
#include "features/payments/payment_refresh.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/spinner.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using C = ThemeColors;

constexpr int kDisc = 56;
constexpr int kGlyph = 30;
constexpr int kSpinner = 52;

// A glyph on a pale disc of the same meaning colour.
QLabel *discIcon(const QString &glyph, const QColor &disc, const QColor &ink, QWidget *parent)
{
    // Without a parent there is no screen to take the ratio from, so the icon is drawn at 1.
    const qreal dpr = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pixmap(QSize(kDisc, kDisc) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the label takes the pixmap.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(QRectF(0, 0, kDisc, kDisc));
        // The glyph is centred with (56 - 30) / 2 = 13 pixels on each side.
        const int offset = (kDisc - kGlyph) / 2;
        painter.drawPixmap(offset, offset, Icons::pixmap(glyph, ink, kGlyph, dpr));
    }
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setFixedSize(kDisc, kDisc);
    return label;
}

} // namespace

// Members are initialised in the order of their declaration, so the base class reads the label and
// m_initial copies the payment before m_payment moves it away. Declaring m_payment first would
// leave m_initial with a moved-from value.
GatewayWaitScreen::GatewayWaitScreen(
    GatewayPayment payment, bool autoOpen, std::chrono::milliseconds pollInterval, QWidget *parent)
    : PageScaffold(payment.label, parent)
    , m_initial(payment)
    , m_payment(std::move(payment))
    , m_autoOpen(autoOpen)
    , m_poller(new Poller(
          pollInterval, [this] { return fetchStatus(); }, this))
{
    setObjectName(QStringLiteral("gatewayWaitScreen"));

    auto *column = new QWidget;
    m_holder = new QVBoxLayout(column);
    m_holder->setContentsMargins(0, 24, 0, 0);
    setBody(new SurfacePage(new ScrollColumn(column, 460)));
    // Needs m_holder, into which the first render puts the card.
    render();

    // The first request leaves one interval after opening; there is none at once. Back in
    // the application (for instance from the browser or the phone) it asks at once.
    if (!m_payment.isFinal()) {
        // A payment that is final from the start is just displayed and never polled.
        m_poller->start();
    }
}

GatewayWaitScreen::~GatewayWaitScreen() = default;

bool GatewayWaitScreen::isPolling() const
{
    return m_poller->isTimerActive();
}

bool GatewayWaitScreen::isAsking() const
{
    return m_poller->isRunning();
}

bool GatewayWaitScreen::isShown() const
{
    // The navigator hides a page as it closes it, before deleting it.
    return isVisible();
}

void GatewayWaitScreen::showEvent(QShowEvent *event)
{
    PageScaffold::showEvent(event);
    if (!m_firstShow) {
        return;
    }
    // Show events come again whenever the screen reappears; the flag keeps the payment's page from
    // being opened a second time.
    m_firstShow = false;
    if (m_autoOpen && m_initial.redirectUrl) {
        // After the first frame, so the member sees where to come back to.
        QTimer::singleShot(0, this, [this] { openPage(); });
    }
}

void GatewayWaitScreen::poll()
{
    m_poller->runNow();
}

QCoro::Task<> GatewayWaitScreen::fetchStatus()
{
    // A tick on a hidden page or a finished payment ends here without a request.
    if (!isShown() || m_payment.isFinal()) {
        co_return;
    }
    // The screen can be destroyed while the reply is awaited, and the coroutine then still
    // resumes.
    const QPointer<GatewayWaitScreen> self(this);
    std::optional<GatewayPayment> reply;
    try {
        reply = co_await providers().read(paymentsRepositoryProvider).gatewayStatus(m_payment.id);
    } catch (const ApiException &) {
        // Silent: the next tick or return to the application asks again.
    } catch (const std::exception &error) {
        zLog() << "payment status unreadable: " << error.what();
    } catch (...) {
        // Nothing thrown by the request leaves this method, so one bad reply does not disturb the
        // polling.
        zLog() << "payment status failed";
    }
    // self is tested first, since isShown would otherwise run on a deleted screen. A page that is
    // closing but not yet deleted is hidden, and its late reply is dropped.
    if (self && reply && isShown()) {
        apply(*reply);
    }
}

void GatewayWaitScreen::apply(const GatewayPayment &reply)
{
    m_payment = reply;
    render();
    // Once this is reached fetchStatus returns early, so later calls to poll do not repeat the
    // refresh.
    if (m_payment.isFinal()) {
        m_poller->stop();
        payments::refreshAfterPayment(providers(), m_payment.orderId);
    }
}

void GatewayWaitScreen::openPage()
{
    // The latest link wins; the one from the start serves when a later reply carries none.
    const std::optional<QString> &url
        = m_payment.redirectUrl ? m_payment.redirectUrl : m_initial.redirectUrl;
    if (url) {
        payments::openPage(*url);
    }
}

void GatewayWaitScreen::done()
{
    // GatewayTab::run reads this value: true closes the pay screen too, false leaves it open for
    // another attempt.
    const bool paid = m_payment.isSuccessful();
    if (hasAppNavigator()) {
        appNavigator().popPage(this, QVariant(paid));
    }
}

// Outcomes are tested before the gateway, so the instructions for paying appear just while none of
// them holds. PayPal comes before usesRedirect, as a PayPal payment that redirects would otherwise
// be given the card headline.
QString GatewayWaitScreen::headline() const
{
    if (m_payment.isSuccessful()) {
        return QStringLiteral("Payment received");
    }
    if (m_payment.isFailed()) {
        return QStringLiteral("Payment not completed");
    }
    if (m_payment.isExpired()) {
        return QStringLiteral("No confirmation yet");
    }
    if (m_payment.gateway == QLatin1String("paypal")) {
        return QStringLiteral("Pay on PayPal");
    }
    return m_payment.usesRedirect ? QStringLiteral("Complete your card payment")
                                  : QStringLiteral("Check your phone");
}

QString GatewayWaitScreen::explanation() const
{
    if (m_payment.isSuccessful()) {
        return QStringLiteral("Thank you! Your order is confirmed and your receipt has been "
                              "sent to your email.");
    }
    if (m_payment.isFailed()) {
        // The reason sent with the payment takes precedence over the general sentence.
        return m_payment.message ? *m_payment.message
                                 : QStringLiteral("The payment was cancelled or declined.");
    }
    if (m_payment.isExpired()) {
        return QStringLiteral("We did not get a reply in time. If money left your account, stay "
                              "on this page a moment: it keeps checking. Otherwise, try again.");
    }
    if (m_payment.usesRedirect) {
        // The page may charge a different amount from the order's label, so chargedLabel is
        // preferred when present.
        const QString amount
            = m_payment.chargedLabel ? *m_payment.chargedLabel : m_payment.amountLabel;
        return QStringLiteral("Pay ") + amount
            + QStringLiteral(" on the secure page that opened in your browser, then come "
                             "back here. Your order is confirmed automatically.");
    }
    const QString phone = m_payment.phone ? *m_payment.phone : QStringLiteral("your phone");
    return QStringLiteral("A payment request of ") + m_payment.amountLabel
        + QStringLiteral(" was sent to ") + phone
        + QStringLiteral(". Enter your mobile money PIN to approve it. This page updates "
                         "by itself.");
}

QWidget *GatewayWaitScreen::statusIcon() const
{
    // render must have created m_content by now, because the icon becomes its child and takes its
    // pixel ratio.
    QWidget *parent = m_content;
    if (m_payment.isPending()) {
        auto *spinner = new Spinner(kSpinner, parent);
        spinner->setObjectName(QStringLiteral("statusSpinner"));
        return spinner;
    }
    QLabel *icon = nullptr;
    if (m_payment.isSuccessful()) {
        icon = discIcon(QStringLiteral("check"), C::successBackground, C::success, parent);
        icon->setObjectName(QStringLiteral("statusSuccess"));
    } else if (m_payment.isFailed()) {
        icon = discIcon(QStringLiteral("close"), C::dangerBackground, C::danger, parent);
        icon->setObjectName(QStringLiteral("statusFailed"));
    } else {
        // Reached when the payment is neither pending, successful nor failed, which is how an
        // expired one gets the clock.
        icon = discIcon(QStringLiteral("schedule"), C::warningBackground, C::warning, parent);
        icon->setObjectName(QStringLiteral("statusWaiting"));
    }
    return icon;
}

// Builds the whole content anew for each state instead of updating labels, so nothing from the
// previous state can linger. Only the card around it is kept.
void GatewayWaitScreen::render()
{
    setTitle(m_payment.label);
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(8, 12, 8, 8);
    column->setSpacing(0);

    column->addWidget(statusIcon(), 0, Qt::AlignHCenter);
    column->addSpacing(18);

    QLabel *title = labels::bold(headline(), AppTheme::TextRole::titleLarge, m_content);
    title->setObjectName(QStringLiteral("headline"));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(10);

    QLabel *body = labels::text(explanation(), AppTheme::TextRole::bodyMedium, m_content);
    body->setObjectName(QStringLiteral("explanation"));
    body->setAlignment(Qt::AlignHCenter);
    column->addWidget(body);

    QuibButton *button = nullptr;
    // A pending payment gets a button just when there is a page to open. One that is approved on
    // the phone matches no branch and shows none.
    if (m_payment.isPending() && m_payment.usesRedirect && m_payment.redirectUrl) {
        const bool paypal = m_payment.gateway == QLatin1String("paypal");
        button = new QuibButton(
            paypal ? QStringLiteral("Open PayPal") : QStringLiteral("Open secure card page"),
            [this] { openPage(); }, QuibVariant::primary, QStringLiteral("open_in_new"), false,
            true, m_content);
        button->setObjectName(QStringLiteral("openPage"));
    } else if (m_payment.isSuccessful()) {
        button = new QuibButton(
            QStringLiteral("View my order"), [this] { done(); }, QuibVariant::success, {}, false,
            true, m_content);
        button->setObjectName(QStringLiteral("viewOrder"));
    } else if (m_payment.isFailed() || m_payment.isExpired()) {
        button = new QuibButton(
            QStringLiteral("Try again"), [this] { done(); }, QuibVariant::primary, {}, false, true,
            m_content);
        button->setObjectName(QStringLiteral("tryAgain"));
    }
    if (button) {
        column->addSpacing(22);
        column->addWidget(button);
    }

    column->addSpacing(18);
    QLabel *reference = labels::text(
        QStringLiteral("Ref ") + m_payment.reference, AppTheme::TextRole::bodySmall, m_content);
    reference->setObjectName(QStringLiteral("reference"));
    reference->setAlignment(Qt::AlignHCenter);
    // Lets the member select the reference and copy it.
    reference->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(reference);

    // The first render creates the card and places it in the layout; later ones swap its child and
    // keep its position.
    if (m_card) {
        m_card->setChild(m_content); // the previous state's content goes
    } else {
        m_card = new QuibCard(m_content, QMargins(24, 28, 24, 24));
        m_holder->addWidget(m_card);
    }
}
