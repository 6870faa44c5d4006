/*
 * Builds the page of one order and runs the actions its state allows. The constructor watches the
 * order's provider with buildBody as the builder, which makes the whole body from the order it is
 * given. State that has to outlive a body, such as a cancel under way, is therefore kept in the
 * screen, and buttons are reached through QPointers. Actions that change the order invalidate its
 * provider instead of editing widgets. The receipt and cancel requests run as coroutines that may
 * finish after the page is gone, so they copy the container and the order id first.
 */
#include "features/orders/order_detail_screen.h"

#include "core/action_runner.h"
#include "core/format.h"
#include "core/open_external.h"
#include "data/member/orders_repository.h"
#include "features/payments/pay_order_routes.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/detail_column.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/prompts/banner.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/spinner.h"
#include "widgets/status_chip.h"
#include "widgets/text/labels.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

namespace {

using C = ThemeColors;

/// The outlined "Cancel this order" button in the error colour; busy shows a spinner in
/// place of the icon and takes no presses.
class CancelButton : public QPushButton
{
public:
    CancelButton(bool busy, QWidget *parent)
        : QPushButton(parent)
    {
        setObjectName(QStringLiteral("cancelOrder"));
        setAccessibleName(QStringLiteral("Cancel this order"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(48);
        // The #cancelOrder selector ties these rules to the object name set above and keeps them
        // off the child labels. %2, the error colour, is used for both the resting border and the
        // thicker focus border.
        setStyleSheet(QStringLiteral(
            "#cancelOrder { background-color: %1; border: 1px solid %2; border-radius: 8px;"
            " padding: 0px; min-height: 48px; max-height: 48px; }"
            "#cancelOrder:hover { background-color: %3; }"
            "#cancelOrder:pressed { background-color: %4; }"
            "#cancelOrder:focus { border: 2px solid %2; }")
                          .arg(C::background.name(), C::error.name(),
                              C::overlay(C::background, C::error, 0.04).name(),
                              C::overlay(C::background, C::error, 0.1).name()));

        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 0, 16, 0);
        layout->setSpacing(8);
        // This stretch and the one after the loop share the spare width, which keeps the icon and
        // text centred together.
        layout->addStretch(1);
        m_icon = labels::icon(QStringLiteral("cancel"), C::error, 18, this);
        m_spinner = new Spinner(18, this);
        m_spinner->setColor(C::error);
        QLabel *text = labels::styled(
            QStringLiteral("Cancel this order"), { 14, QFont::DemiBold, C::error }, this);
        text->setObjectName(QStringLiteral("cancelText"));
        text->setWordWrap(false);
        for (QWidget *part : { static_cast<QWidget *>(m_icon), static_cast<QWidget *>(m_spinner),
                 static_cast<QWidget *>(text) }) {
            // Lets presses and hovers on the icon, spinner or text reach the button underneath;
            // otherwise the children would receive them.
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(part, 0, Qt::AlignVCenter);
        }
        layout->addStretch(1);
        // Has to come after the icon and spinner exist, since setBusy uses both pointers without a
        // check.
        setBusy(busy);
    }

    void setBusy(bool busy)
    {
        m_icon->setVisible(!busy);
        m_spinner->setVisible(busy);
        setEnabled(!busy);
    }

private:
    QLabel *m_icon;
    Spinner *m_spinner;
};

/// "Cancel order?": "Keep order" answers no, the filled "Cancel order" yes; closing the
/// dialog any other way is a no.
class CancelDialog : public QDialog
{
public:
    explicit CancelDialog(QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("cancelOrderDialog"));
        setWindowTitle(QStringLiteral("Cancel order?"));
        setModal(true);
        // The dialog deletes itself once closed, so a caller must not keep the pointer or read a
        // result from it later; the answer arrives through the accepted signal.
        setAttribute(Qt::WA_DeleteOnClose);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 20);
        layout->setSpacing(0);
        QLabel *title
            = labels::text(QStringLiteral("Cancel order?"), AppTheme::TextRole::titleLarge, this);
        layout->addWidget(title);
        layout->addSpacing(12);
        QLabel *message = labels::text(
            QStringLiteral("This cannot be undone."), AppTheme::TextRole::bodyMedium, this);
        message->setMinimumWidth(320);
        layout->addWidget(message);
        layout->addSpacing(20);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        auto *keep = new QPushButton(QStringLiteral("Keep order"), this);
        keep->setObjectName(QStringLiteral("keepOrder"));
        keep->setProperty("variant", QStringLiteral("text"));
        // Push buttons in a dialog are auto-default unless told otherwise; turning it off here
        // stops Enter from pressing "Keep order".
        keep->setAutoDefault(false);
        // Rejecting does not emit accepted, so the cancel request connected to that signal is not
        // sent.
        connect(keep, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(keep);
        auto *cancel = new QuibButton(
            QStringLiteral("Cancel order"), [this] { accept(); }, QuibVariant::danger, {}, false,
            false, this);
        cancel->setObjectName(QStringLiteral("confirmCancel"));
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
    }
};

// The plan and the age are optional; a missing one drops its row instead of leaving a blank value.
DetailColumn *makeFacts(const Order &order, QWidget *parent)
{
    auto *facts = new DetailColumn(parent);
    auto row = [facts](const QString &name, const QString &value, const char *objectName) {
        facts->addRow(name, value)->setObjectName(QLatin1String(objectName));
    };
    row(QStringLiteral("Order number"), order.orderNumber, "orderNumber");
    if (order.plan) {
        row(QStringLiteral("Plan"), *order.plan, "orderPlan");
    }
    row(QStringLiteral("Amount"), order.amountLabel, "orderAmount");
    if (order.createdAgo) {
        row(QStringLiteral("Placed"), *order.createdAgo, "orderPlaced");
    }
    return facts;
}

QWidget *makePaymentCard(const OrderPayment &payment, QWidget *parent)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QLabel *amount
        = labels::styled(payment.amountLabel, { 14, QFont::DemiBold, C::onSurface }, row);
    amount->setObjectName(QStringLiteral("paymentAmount"));
    // The stretch gives the amount all the spare width, which pushes the status chip to the right
    // edge.
    layout->addWidget(amount, 1);
    layout->addWidget(new StatusChip(payment.status, row), 0, Qt::AlignVCenter);
    auto *card = new QuibCard(row, QMargins(16, 12, 16, 12), {}, false, parent);
    card->setObjectName(QStringLiteral("paymentCard"));
    return card;
}

} // namespace

OrderDetailScreen::OrderDetailScreen(qint64 orderId, QString title, QWidget *parent)
    : PageScaffold(std::move(title), parent)
    , m_orderId(orderId)
{
    const AsyncProvider<Order> detail = orderDetailProvider(m_orderId);
    // The lambda captures this, and buildBody writes m_receiptButton and m_cancelButton as it
    // goes, so those two point into the latest body that contained such a button.
    m_view = watchAsync(
        this, detail, [this](const Order &order) { return buildBody(order); }, refreshOf(detail));
    showRecordView(*this, m_view);
}

OrderDetailScreen::~OrderDetailScreen() = default;

QString OrderDetailScreen::openUntilText(const QDateTime &expiry, const QDate &today)
{
    // Converted before the dates are compared, because the day can differ between zones. An expiry
    // of 20:00 UTC on 3 May is 1:30 on 4 May at UTC+5:30, so with today at 3 May the text gets "4
    // May" in front of the time.
    const QDateTime local = expiry.toLocalTime();
    QString when = format::time(local.time(), u"h:mm a");
    if (local.date() != today) {
        // The time alone would read as today's.
        when = format::dateTime(local, u"d MMM") + QLatin1Char(' ') + when;
    }
    return QStringLiteral("Open until ") + when + QStringLiteral(". Download now.");
}

bool OrderDetailScreen::openInBrowser(const QString &url)
{
    return openExternal(QUrl(url));
}

// Lays out the sections from top to bottom, adding each optional one together with the spacing
// above it, so a section that is left out leaves no gap. Needs only the order and m_cancelBusy,
// and returns the scroll area that wraps the column.
QWidget *OrderDetailScreen::buildBody(const Order &order)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    QLabel *title = labels::styled(order.title, { 22, QFont::Bold, C::onSurface }, content);
    title->setObjectName(QStringLiteral("orderTitle"));
    header->addWidget(title, 1);
    auto *chip = new StatusChip(order.status, content);
    chip->setObjectName(QStringLiteral("orderStatus"));
    header->addWidget(chip, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(16);
    column->addWidget(makeFacts(order, content));

    // Both parts are needed: a rejected order without a reason gets no banner, and a reason on an
    // order in another state is not shown.
    if (order.isRejected() && order.rejectionReason) {
        column->addSpacing(16);
        auto *banner = new Banner(*order.rejectionReason, C::dangerBackground, C::dangerText,
            QStringLiteral("cancel"), content);
        banner->setObjectName(QStringLiteral("rejectionBanner"));
        column->addWidget(banner);
    }
    if (order.isPending() && order.paymentInstructions) {
        column->addSpacing(16);
        auto *banner = new Banner(*order.paymentInstructions, C::warningBackground, C::warningText,
            QStringLiteral("info_outline"), content);
        banner->setObjectName(QStringLiteral("instructionsBanner"));
        column->addWidget(banner);
    }
    if (order.isConfirmed()) {
        column->addSpacing(16);
        // Kept in a member because downloadReceipt, which is public and can be called without a
        // press, has to find the button to show it as busy.
        m_receiptButton = new QuibButton(
            QStringLiteral("Download receipt"), [this] { downloadReceipt(); },
            QuibVariant::secondary, QStringLiteral("receipt_long"), false, true, content);
        m_receiptButton->setObjectName(QStringLiteral("downloadReceipt"));
        column->addWidget(m_receiptButton);
    }

    if (!order.payments.empty()) {
        column->addSpacing(24);
        auto *heading = new QLabel(QStringLiteral("Payments"), content);
        heading->setObjectName(QStringLiteral("paymentsHeading"));
        AppTheme::setTextRole(heading, AppTheme::TextRole::titleMedium);
        column->addWidget(heading);
        for (const OrderPayment &payment : order.payments) {
            column->addSpacing(8);
            column->addWidget(makePaymentCard(payment, content));
        }
    }

    if (order.delivery) {
        column->addSpacing(24);
        column->addWidget(makeDeliveryCard(*order.delivery, content));
    }

    // While a payment is still pending, no second one is offered. A pending order with no payments
    // offers "Pay now"; one whose earlier payments are all past pending offers "Pay again".
    if (order.isPending() && !order.hasPendingPayment()) {
        column->addSpacing(24);
        const QString label
            = order.payments.empty() ? QStringLiteral("Pay now") : QStringLiteral("Pay again");
        // The lambda holds its own copy of the order, because the reference passed to buildBody
        // need not outlive this call while the button can be pressed much later.
        auto *payButton = new QuibButton(
            label, [this, order] { pay(order); }, QuibVariant::primary, QStringLiteral("payments"),
            false, true, content);
        payButton->setObjectName(QStringLiteral("payOrder"));
        column->addWidget(payButton);
    }

    // The decision comes from canCancel alone; the order's status is not tested again here.
    if (order.canCancel) {
        column->addSpacing(12);
        // Passing the current flag means that a body built while a cancel is running starts with
        // the spinner on and the button disabled, so the request cannot be sent twice from the new
        // button.
        auto *cancel = new CancelButton(m_cancelBusy, content);
        connect(cancel, &QPushButton::clicked, this, &OrderDetailScreen::confirmCancel);
        m_cancelButton = cancel;
        column->addWidget(cancel);
        column->addSpacing(8);
        QLabel *note = labels::text(QStringLiteral("You can only cancel while the order is still "
                                                   "pending. Confirmed orders cannot be cancelled "
                                                   "here."),
            AppTheme::TextRole::bodySmall, content);
        note->setObjectName(QStringLiteral("cancelNote"));
        column->addWidget(note);
    }

    auto *scroll
        = new ScrollColumn(content, ScrollColumn::kFullWidth, ScrollColumn::kRecordMargins);
    scroll->setObjectName(QStringLiteral("orderDetailScroll"));
    return scroll;
}

// Chooses one of three contents: a promise while waiting, a closed notice once expired, and
// otherwise the key and download. The first two return no key or link to the page even if the
// delivery carries them. Tool deliveries differ in the heading and in the waiting text, which
// leaves out the download.
QWidget *OrderDetailScreen::makeDeliveryCard(const OrderDelivery &delivery, QWidget *parent)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new QuibSectionLabel(
        delivery.isTool() ? QStringLiteral("Tool access") : QStringLiteral("Software delivery"),
        box));
    layout->addSpacing(10);

    if (delivery.isWaiting()) {
        QLabel *text = labels::styled(delivery.isTool()
                ? QStringLiteral("Once your payment is approved, your product key appears here.")
                : QStringLiteral("Once your payment is approved, your product key and download "
                                 "open here for a short time."),
            { 14, QFont::Normal, C::secondary }, box);
        text->setObjectName(QStringLiteral("deliveryText"));
        layout->addWidget(text);
    } else if (delivery.isExpired()) {
        QLabel *text = labels::styled(
            QStringLiteral("The download window has closed. Contact support to re-open it."),
            { 14, QFont::Medium, C::warningText }, box);
        text->setObjectName(QStringLiteral("deliveryText"));
        layout->addWidget(text);
    } else {
        // A delivery without an expiry shows no deadline. The text is worked out when the card is
        // built and does not change as time passes, so "today" means the day of the build.
        if (delivery.expiresAt) {
            QLabel *expiry
                = labels::styled(openUntilText(*delivery.expiresAt, QDate::currentDate()),
                    { 12, QFont::Medium, C::successText }, box);
            expiry->setObjectName(QStringLiteral("deliveryExpiry"));
            layout->addWidget(expiry);
            layout->addSpacing(10);
        }
        layout->addWidget(labels::styled(
            QStringLiteral("Product key"), { 12, QFont::DemiBold, C::secondary }, box));
        layout->addSpacing(6);
        // A missing key and an empty one are treated alike: both show the note further down
        // instead of a key box.
        if (delivery.key && !delivery.key->isEmpty()) {
            // Copied out of the delivery so that the copy button's lambda still has the key after
            // the reference has gone.
            const QString key = *delivery.key;
            auto *keyBox = new QWidget(box);
            keyBox->setObjectName(QStringLiteral("keyBox"));
            keyBox->setAttribute(Qt::WA_StyledBackground);
            keyBox->setStyleSheet(QStringLiteral("#keyBox { background-color: %1; border: 1px solid"
                                                 " %2; border-radius: 8px; }")
                                      .arg(C::surface.name(), C::outlineVariant.name()));
            auto *keyRow = new QHBoxLayout(keyBox);
            keyRow->setContentsMargins(12, 6, 6, 6);
            keyRow->setSpacing(8);
            QLabel *keyText = labels::code(key, keyBox);
            keyText->setObjectName(QStringLiteral("productKey"));
            keyRow->addWidget(keyText, 1);
            auto *copy = new QToolButton(keyBox);
            copy->setObjectName(QStringLiteral("copyKey"));
            copy->setIcon(Icons::icon(u"content_copy", C::body, 20));
            copy->setIconSize({ 20, 20 });
            copy->setAutoRaise(true);
            copy->setToolTip(QStringLiteral("Copy key"));
            copy->setAccessibleName(QStringLiteral("Copy key"));
            copy->setCursor(Qt::PointingHandCursor);
            connect(copy, &QToolButton::clicked, this, [this, key] { copyKey(key); });
            keyRow->addWidget(copy, 0, Qt::AlignTop);
            layout->addWidget(keyBox);
        } else {
            QLabel *none = labels::styled(
                QStringLiteral("The key will appear here once the seller releases it."),
                { 14, QFont::Normal, C::secondary }, box);
            none->setObjectName(QStringLiteral("noKey"));
            layout->addWidget(none);
        }
        // Tested apart from the key, so a delivery with a link but no key yet shows both the note
        // and the download button.
        if (delivery.downloadUrl) {
            const QString url = *delivery.downloadUrl;
            // A missing or empty name falls back to "file", giving "Download file"; with the name
            // "setup.zip" the button reads "Download setup.zip".
            const QString file = delivery.fileName && !delivery.fileName->isEmpty()
                ? *delivery.fileName
                : QStringLiteral("file");
            layout->addSpacing(14);
            auto *download = new QuibButton(
                QStringLiteral("Download ") + file, [this, url] { openDownload(url); },
                QuibVariant::success, QStringLiteral("download"), false, true, box);
            download->setObjectName(QStringLiteral("downloadFile"));
            layout->addWidget(download);
        }
    }

    auto *card = new QuibCard(box, 16, {}, false, parent);
    card->setObjectName(QStringLiteral("deliveryCard"));
    return card;
}

void OrderDetailScreen::copyKey(const QString &key)
{
    QGuiApplication::clipboard()->setText(key);
    showNotice(this, QStringLiteral("Product key copied."));
}

// The detail is reloaded whether or not the browser took the address, since the result of
// openInBrowser is not looked at.
void OrderDetailScreen::openDownload(const QString &url)
{
    openInBrowser(url);
    // The server may have changed the delivery's state or expiry once the download began.
    providers().invalidate(orderDetailProvider(m_orderId));
}

void OrderDetailScreen::pay(const Order &order)
{
    // Without an app navigator there is nowhere to put the payment page, and the press does
    // nothing.
    if (hasAppNavigator()) {
        appNavigator().open(makePayOrderScreen(order.id, order.title, order.amountLabel));
    }
}

void OrderDetailScreen::downloadReceipt()
{
    ProviderContainer *container = &providers();
    const qint64 orderId = m_orderId;
    actions::Options options;
    // Captures the button and not the screen: if the button is destroyed while the request runs,
    // the pointer is null and the busy change is dropped.
    options.setBusy = [button = m_receiptButton](bool busy) {
        if (button) {
            button->setBusy(busy);
        }
    };
    actions::run(
        this,
        [container, orderId]() -> QCoro::Task<> {
            const QString url
                = co_await container->read(ordersRepositoryProvider).receiptUrl(orderId);
            openInBrowser(url);
        },
        options);
}

// The flag is set even when there is no button, so that the next body built picks it up.
void OrderDetailScreen::setCancelBusy(bool busy)
{
    m_cancelBusy = busy;
    // The header knows the button only as a QWidget because its class is local to this file. The
    // cast holds as long as buildBody stores nothing but a CancelButton in m_cancelButton.
    if (auto *button = static_cast<CancelButton *>(m_cancelButton.data())) {
        button->setBusy(busy);
    }
}

void OrderDetailScreen::confirmCancel()
{
    // This method is public, so a disabled button alone would not stop a second dialog while a
    // cancel is running.
    if (m_cancelBusy) {
        return;
    }
    auto *dialog = new CancelDialog(this);
    connect(dialog, &QDialog::accepted, this, &OrderDetailScreen::cancelOrder);
    // Returns at once without waiting for an answer; cancelOrder runs later, through the accepted
    // signal.
    dialog->open();
}

// Sends the cancel, then refreshes and closes the page. Busy goes on through setBusy and comes off
// only in onError, so a failed cancel can be tried again while a successful one stays locked.
void OrderDetailScreen::cancelOrder()
{
    ProviderContainer *container = &providers();
    const qint64 orderId = m_orderId;
    QPointer<OrderDetailScreen> self(this);

    actions::Options options;
    // The flag stays on after a cancel: the page closes.
    options.setBusy = [self](bool busy) {
        if (busy && self) {
            self->setCancelBusy(true);
        }
    };
    options.onError = [self](const QString &message, const ApiException *) {
        if (self) {
            self->setCancelBusy(false);
            showNotice(self, message);
        }
    };
    actions::run(
        this,
        [self, container, orderId]() -> QCoro::Task<> {
            co_await container->read(ordersRepositoryProvider).cancel(orderId);
            // Both invalidations come before the check of self, so the order list and the detail
            // are refreshed even if the user left during the request. A failed cancel throws above
            // and reaches neither.
            container->invalidate(ordersProvider);
            container->invalidate(orderDetailProvider(orderId));
            if (!self) {
                co_return;
            }
            // Shown before the page is popped, while self is still there to show it on.
            showNotice(self, QStringLiteral("Order cancelled."));
            if (hasAppNavigator()) {
                appNavigator().popPage(self);
            }
        },
        options);
}
