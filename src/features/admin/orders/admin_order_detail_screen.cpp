/*
 * Shows one order and offers the actions its state allows. The constructor watches the order's
 * provider, and fill() lays out the page from the order it is given, so what the user sees follows
 * the provider and not the buttons. An action asks for a text, sends it through the repository and
 * names the providers to refresh, which is how its effect gets back to the page. Three busy flags
 * outlive the foot buttons: they block a second start of the same action and are passed on to
 * buttons built later.
 */
#include "features/admin/orders/admin_order_detail_screen.h"

#include "core/open_external.h"
#include "data/admin/admin_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/orders/order_badges.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/banner.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace admin_order_detail_screen {

AdminRepository &repository()
{
    return providers().read(adminRepositoryProvider);
}

// Returns a widget without a parent and hands its layout back through `layout`. The caller has to
// place the widget somewhere that takes ownership, as fill() does by giving it to the column.
QWidget *lines(QVBoxLayout **layout, int spacing)
{
    auto *widget = new QWidget;
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

QWidget *paymentText(const AdminOrderPayment &payment)
{
    QVBoxLayout *column = nullptr;
    QWidget *text = lines(&column, 2);
    column->addWidget(labels::styled(payment.amountLabel + QStringLiteral(" · ") + payment.method,
        { 14, QFont::DemiBold, ThemeColors::onSurface }));
    // The reference line is left out altogether when the payment has none, so no bare "Ref: "
    // appears.
    if (payment.reference) {
        QLabel *reference = labels::styled(QStringLiteral("Ref: ") + *payment.reference,
            { 12, QFont::Normal, ThemeColors::secondary });
        reference->setObjectName(QStringLiteral("paymentReference"));
        column->addWidget(reference);
    }
    return text;
}

/// The section label and the reason in red, in one card.
QWidget *rejection(const QString &reason)
{
    QVBoxLayout *column = nullptr;
    QWidget *box = lines(&column, 8);
    column->addWidget(new QuibSectionLabel(QStringLiteral("Rejection reason")));
    column->addWidget(labels::styled(reason, { 14, QFont::Normal, ThemeColors::error }));
    return box;
}

} // namespace admin_order_detail_screen

AdminOrderDetailScreen::AdminOrderDetailScreen(qint64 orderId, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Order"), parent)
    , m_orderId(orderId)
{
    setObjectName(QStringLiteral("adminOrderDetailScreen"));
    // Made once, here, unlike the foot buttons, which fill() creates. That is why setSaving() can
    // use m_edit without testing it.
    m_edit = addTitleAction(QStringLiteral("edit"), QStringLiteral("Edit payment instructions"),
        [this] { editInstructions(); });
    m_edit->setObjectName(QStringLiteral("editInstructions"));
    watch(adminOrderProvider(orderId),
        [this](const AdminOrder &order, AdminDetailColumn &column) { fill(order, column); });
}

AdminOrderDetailScreen::~AdminOrderDetailScreen() = default;

// A renewal is tested first, so an order that is a renewal and was itself renewed later gets only
// the first text. For kind "vpn" renewing order A-12 it reads "Renewal of order A-12. Approving
// its payment extends the customer's existing VPN."; every other kind says "subscription".
QString AdminOrderDetailScreen::renewalNote(const AdminOrder &order)
{
    if (order.isRenewal) {
        return QStringLiteral("Renewal of order ") + order.renewsOrderNumber.value_or(QString())
            + QStringLiteral(". Approving its payment extends the customer's existing ")
            + (order.kind == QLatin1String("vpn") ? QStringLiteral("VPN")
                                                  : QStringLiteral("subscription"))
            + QStringLiteral(".");
    }
    if (order.wasRenewed) {
        return QStringLiteral("This order was renewed by a newer paid order.");
    }
    return {};
}

// Works by exclusion: a status that none of the three tests matches counts as open, and fill()
// then offers to disapprove the order.
bool AdminOrderDetailScreen::isOpen(const AdminOrder &order)
{
    return !order.isConfirmed() && !order.status.is(AdminOrderStatus::Rejected)
        && !order.status.is(AdminOrderStatus::Cancelled);
}

// Adds the parts from top to bottom in the order of the calls, leaving out those the order has no
// data for. It may run again for a newer order, so whatever must survive a refill belongs in a
// member and not in the widgets made here.
void AdminOrderDetailScreen::fill(const AdminOrder &order, AdminDetailColumn &column)
{
    using namespace admin_order_detail_screen;
    column.addTitle(order.title, order_badges::orderStatusBadge(order));

    const QString note = renewalNote(order);
    if (!note.isEmpty()) {
        auto *banner = new Banner(note, ThemeColors::infoBackground, ThemeColors::infoText);
        banner->setObjectName(QStringLiteral("renewalNote"));
        column.addWidget(banner);
    }

    column
        .addFacts({ { QStringLiteral("Order number"), order.orderNumber },
            { QStringLiteral("Type"), order.typeLabel },
            { QStringLiteral("Customer"), order.customerName },
            { QStringLiteral("Email"), order.email }, { QStringLiteral("Plan"), order.plan },
            { QStringLiteral("Amount"), order.amountLabel },
            { QStringLiteral("Placed"), order.createdAgo } })
        ->setObjectName(QStringLiteral("orderFacts"));

    // Depends on the reason alone, not on the status, so a reason the order still carries is shown
    // whatever its state.
    if (order.rejectionReason) {
        column.addCard(rejection(*order.rejectionReason))
            ->setObjectName(QStringLiteral("rejectionReason"));
    }

    if (!order.payments.empty()) {
        column.addSection(QStringLiteral("Payments"));
        for (const AdminOrderPayment &payment : order.payments) {
            column.addStatusLine(paymentText(payment), new QuibStatusBadge(payment.status))
                ->setObjectName(QStringLiteral("orderPayment"));
        }
    }

    // Confirmed orders get the receipt, open ones the disapprove button. isOpen() excludes
    // confirmed orders, so the two never appear together.
    if (order.isConfirmed()) {
        column
            .addFootButton(
                QStringLiteral("Download receipt"), QStringLiteral("receipt"),
                [this] { downloadReceipt(); }, QuibVariant::secondary)
            ->setObjectName(QStringLiteral("downloadReceipt"));
    }
    // Forgotten first, so that for an order no longer open setRejecting() finds no button instead
    // of one from an earlier fill.
    m_rejectButton = nullptr;
    if (isOpen(order)) {
        // The current flag goes along, so a button built while a request is still running starts
        // out busy.
        m_rejectButton = column.addFootButton(
            QStringLiteral("Disapprove order"), QStringLiteral("cancel"), [this] { disapprove(); },
            QuibVariant::danger, m_rejecting);
        m_rejectButton->setObjectName(QStringLiteral("disapproveOrder"));
        QLabel *hint = labels::styled(
            QStringLiteral("Approving happens by approving the customer's payment on the "
                           "Payments screen. Use this only to disapprove the order."),
            { 12, QFont::Normal, ThemeColors::secondary });
        hint->setObjectName(QStringLiteral("disapproveNote"));
        column.addWidget(hint);
    }
    // Offered in every state, unlike the two buttons above.
    m_deleteButton = column.addFootButton(
        QStringLiteral("Delete order"), QStringLiteral("delete"), [this] { deleteOrder(); },
        QuibVariant::danger, m_deleting);
    m_deleteButton->setObjectName(QStringLiteral("deleteOrder"));
}

void AdminOrderDetailScreen::downloadReceipt()
{
    // Asks nothing and says nothing once the browser has it: not an admin action.
    QPointer<AdminOrderDetailScreen> self(this);
    // The task takes a copy of the id and a guarded pointer instead of `this`, because the user
    // may leave the page while the address is being fetched.
    actions::run(this, [self, id = m_orderId]() -> QCoro::Task<> {
        const QString address
            = co_await admin_order_detail_screen::repository().orderReceiptUrl(id);
        const QUrl url(address);
        // Only a web address goes to the browser.
        if (isOpenable(url, LinkPolicy::web)) {
            // Needs nothing from the screen, so the receipt opens even if the page has closed
            // meanwhile; only the notice below has to test `self`.
            openExternal(url, LinkPolicy::web);
        } else if (self) {
            showNotice(self,
                QStringLiteral("This receipt cannot be opened: its address is "
                               "invalid."));
        }
    });
}

void AdminOrderDetailScreen::editInstructions()
{
    const AsyncValue<AdminOrder> &value = providers().read(adminOrderProvider(m_orderId));
    // The question starts with the order's present instructions, so it cannot be asked before the
    // order has loaded. The flag stops a second question while a save is running.
    if (m_saving || !value.hasValue()) {
        return;
    }
    // Both the order and the list are refreshed, so this page and the list behind it show the
    // saved state. The task captures the id by value and does not touch the screen.
    AdminAction(this)
        .text(paymentInstructionsQuestion(value.value().paymentInstructions.value_or(QString())))
        .busy([this](bool busy) { setSaving(busy); })
        .notice(QStringLiteral("Order updated."))
        .refresh({ adminOrderProvider(m_orderId), adminOrdersProvider })
        .sendText([id = m_orderId](QString text) -> QCoro::Task<QString> {
            co_await admin_order_detail_screen::repository().updateOrder(id, text);
            co_return QString();
        });
}

void AdminOrderDetailScreen::disapprove()
{
    // Guards calls that do not come through the button, since this method is public;
    // setRejecting() keeps the flag up to date.
    if (m_rejecting) {
        return;
    }
    // The typed reason is what rejectOrder() sends, and the hint warns that the customer will see
    // it.
    AdminAction(this)
        .reason(QStringLiteral("Disapprove"), QStringLiteral("Disapprove order"),
            { .hint = QStringLiteral("Explain why (the customer sees this)") })
        .busy([this](bool busy) { setRejecting(busy); })
        .notice(QStringLiteral("Order disapproved."))
        .refresh({ adminOrderProvider(m_orderId), adminOrdersProvider })
        .sendText([id = m_orderId](QString reason) -> QCoro::Task<QString> {
            co_await admin_order_detail_screen::repository().rejectOrder(id, reason);
            co_return QString();
        });
}

void AdminOrderDetailScreen::deleteOrder()
{
    if (m_deleting) {
        return;
    }
    // Refreshes only the list and closes the page: once the order is deleted, there is nothing
    // left for its own provider to load.
    AdminAction(this)
        .reason(QStringLiteral("Delete"), QStringLiteral("Delete order"),
            { .hint = QStringLiteral("Why are you deleting this order? This cannot be undone.") })
        .busy([this](bool busy) { setDeleting(busy); })
        .notice(QStringLiteral("Order deleted."))
        .refresh({ adminOrdersProvider })
        .closePage()
        .sendText([id = m_orderId](QString reason) -> QCoro::Task<QString> {
            co_await admin_order_detail_screen::repository().deleteOrder(id, reason);
            co_return QString();
        });
}

void AdminOrderDetailScreen::setSaving(bool busy)
{
    m_saving = busy;
    m_edit->setEnabled(!busy);
}

void AdminOrderDetailScreen::setRejecting(bool busy)
{
    // The flag is set even when there is no button at the moment, so that the next fill() builds
    // one in the right state.
    m_rejecting = busy;
    if (m_rejectButton) {
        m_rejectButton->setBusy(busy);
    }
}

void AdminOrderDetailScreen::setDeleting(bool busy)
{
    m_deleting = busy;
    // The pointer is a QPointer and turns null when the button is destroyed, so a request that
    // ends between two fills does no harm.
    if (m_deleteButton) {
        m_deleteButton->setBusy(busy);
    }
}
