#include "features/admin/orders/admin_order_detail_screen.h"

#include "app/navigator.h"
#include "core/api_exception.h"
#include "core/open_external.h"
#include "data/admin_api.h"
#include "features/admin/admin_common.h"
#include "features/admin/orders/order_badges.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/banner.h"
#include "widgets/labels.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace admin_order_detail_screen {

constexpr int kMaxWidth = 900;

QWidget *column(QVBoxLayout **layout, int spacing)
{
    auto *widget = new QWidget;
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

QWidget *paymentCard(const AdminOrderPayment &payment)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QVBoxLayout *lines = nullptr;
    QWidget *left = column(&lines, 2);
    lines->addWidget(labels::styled(payment.amountLabel + QStringLiteral(" · ") + payment.method,
                                    {14, QFont::DemiBold, ThemeColors::onSurface}));
    if (payment.reference) {
        QLabel *reference = labels::styled(QStringLiteral("Ref: ") + *payment.reference,
                                           {12, QFont::Normal, ThemeColors::secondary});
        reference->setObjectName(QStringLiteral("paymentReference"));
        lines->addWidget(reference);
    }
    layout->addWidget(left, 1);
    layout->addWidget(new QuibStatusBadge(payment.status), 0, Qt::AlignVCenter);
    auto *card = new QuibCard(row, QMargins(16, 12, 16, 12));
    card->setObjectName(QStringLiteral("orderPayment"));
    return card;
}

} // namespace admin_order_detail_screen

AdminOrderDetailScreen::AdminOrderDetailScreen(qint64 orderId, QWidget *parent)
    : PageScaffold(QStringLiteral("Order"), parent), m_orderId(orderId)
{
    setObjectName(QStringLiteral("adminOrderDetailScreen"));
    m_edit = addIconAction(QStringLiteral("edit"), QStringLiteral("Edit payment instructions"));
    m_edit->setObjectName(QStringLiteral("editInstructions"));
    connect(m_edit, &QToolButton::clicked, this, &AdminOrderDetailScreen::editInstructions);

    m_view = watchAsync(
            this, adminOrderProvider(orderId),
            [this](const AdminOrder &order) { return build(order); },
            refreshOf(adminOrderProvider(orderId)));
    showRecordView(*this, m_view);
    m_watch = providers().listen(adminOrderProvider(orderId), [this] { showEdit(); });
    showEdit();
}

AdminOrderDetailScreen::~AdminOrderDetailScreen() = default;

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

bool AdminOrderDetailScreen::isOpen(const AdminOrder &order)
{
    return !order.isConfirmed() && order.status != QLatin1String("rejected")
            && order.status != QLatin1String("cancelled");
}

void AdminOrderDetailScreen::showEdit()
{
    const AsyncValue<AdminOrder> &value = providers().read(adminOrderProvider(m_orderId));
    m_edit->setVisible(value.hasValue() && !value.hasError());
    m_edit->setEnabled(!m_saving);
}

QWidget *AdminOrderDetailScreen::build(const AdminOrder &order)
{
    using namespace admin_order_detail_screen;
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(&layout, 12);

    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(12);
    headerRow->addWidget(new QuibTitle(order.title), 1);
    headerRow->addWidget(order_badges::orderStatusBadge(order), 0, Qt::AlignVCenter);
    layout->addWidget(header);

    const QString note = renewalNote(order);
    if (!note.isEmpty()) {
        auto *banner = new Banner(note, ThemeColors::infoBackground, ThemeColors::infoText);
        banner->setObjectName(QStringLiteral("renewalNote"));
        layout->addWidget(banner);
    }

    QVBoxLayout *rows = nullptr;
    QWidget *facts = column(&rows, 0);
    const auto add = [rows](const QString &label, const std::optional<QString> &value) {
        if (value) {
            rows->addWidget(new AdminRow(label, *value));
        }
    };
    add(QStringLiteral("Order number"), order.orderNumber);
    add(QStringLiteral("Type"), order.typeLabel);
    add(QStringLiteral("Customer"), order.customerName);
    add(QStringLiteral("Email"), order.email);
    add(QStringLiteral("Plan"), order.plan);
    add(QStringLiteral("Amount"), order.amountLabel);
    add(QStringLiteral("Placed"), order.createdAgo);
    auto *factsCard = new QuibCard(facts, 16);
    factsCard->setObjectName(QStringLiteral("orderFacts"));
    layout->addWidget(factsCard);

    if (order.rejectionReason) {
        QVBoxLayout *lines = nullptr;
        QWidget *box = column(&lines, 8);
        lines->addWidget(new QuibSectionLabel(QStringLiteral("Rejection reason")));
        lines->addWidget(labels::styled(*order.rejectionReason,
                                        {14, QFont::Normal, ThemeColors::error}));
        auto *card = new QuibCard(box, 16);
        card->setObjectName(QStringLiteral("rejectionReason"));
        layout->addWidget(card);
    }

    if (!order.payments.empty()) {
        layout->addSpacing(8);
        layout->addWidget(new QuibSectionLabel(QStringLiteral("Payments")));
        for (const AdminOrderPayment &payment : order.payments) {
            layout->addWidget(paymentCard(payment));
        }
    }

    layout->addSpacing(8);
    if (order.isConfirmed()) {
        auto *receipt = new QuibButton(QStringLiteral("Download receipt"),
                                       [this] { downloadReceipt(); }, QuibVariant::secondary,
                                       QStringLiteral("receipt"), false, true);
        receipt->setObjectName(QStringLiteral("downloadReceipt"));
        layout->addWidget(receipt);
    }
    m_rejectButton = nullptr;
    if (isOpen(order)) {
        m_rejectButton = new QuibButton(QStringLiteral("Disapprove order"), [this] { disapprove(); },
                                        QuibVariant::danger, QStringLiteral("cancel"), m_rejecting,
                                        true);
        m_rejectButton->setObjectName(QStringLiteral("disapproveOrder"));
        layout->addWidget(m_rejectButton);
        QLabel *hint = labels::styled(
                QStringLiteral("Approving happens by approving the customer's payment on the "
                               "Payments screen. Use this only to disapprove the order."),
                {12, QFont::Normal, ThemeColors::secondary});
        hint->setObjectName(QStringLiteral("disapproveNote"));
        layout->addWidget(hint);
    }
    m_deleteButton = new QuibButton(QStringLiteral("Delete order"), [this] { deleteOrder(); },
                                    QuibVariant::danger, QStringLiteral("delete"), m_deleting, true);
    m_deleteButton->setObjectName(QStringLiteral("deleteOrder"));
    layout->addWidget(m_deleteButton);
    layout->addStretch(1);
    return new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins);
}

void AdminOrderDetailScreen::downloadReceipt()
{
    ProviderContainer *container = &providers();
    QPointer<AdminOrderDetailScreen> self(this);
    actions::run(this, [self, container, id = m_orderId]() -> QCoro::Task<> {
        const QString address = co_await container->read(adminRepositoryProvider).orderReceiptUrl(id);
        const QUrl url(address);
        // Only a web address goes to the browser.
        if (!isOpenable(url, LinkPolicy::web)) {
            if (self) {
                showNotice(self, QStringLiteral("This receipt cannot be opened: its address is "
                                                "invalid."));
            }
            co_return;
        }
        openExternal(url, LinkPolicy::web);
    });
}

void AdminOrderDetailScreen::editInstructions()
{
    const AsyncValue<AdminOrder> &value = providers().read(adminOrderProvider(m_orderId));
    if (m_saving || !value.hasValue()) {
        return;
    }
    ProviderContainer *container = &providers();
    QPointer<AdminOrderDetailScreen> self(this);
    const QString initial = value.value().paymentInstructions.value_or(QString());
    actions::run(
            this,
            [self, container, id = m_orderId, initial]() -> QCoro::Task<> {
                QString shown = initial;
                while (self) {
                    const std::optional<QString> text = co_await promptAdminText(self, shown);
                    if (!text || !self) {
                        co_return;
                    }
                    try {
                        co_await container->read(adminRepositoryProvider).updateOrder(id, *text);
                    } catch (const ApiException &error) {
                        // Refused: the sheet comes back with what was typed.
                        if (self) {
                            showNotice(self, error.message());
                        }
                        shown = *text;
                        continue;
                    }
                    container->invalidate(adminOrderProvider(id));
                    container->invalidate(adminOrdersProvider);
                    if (self) {
                        showNotice(self, QStringLiteral("Order updated."));
                    }
                    co_return;
                }
            },
            {.setBusy = [this](bool busy) {
                m_saving = busy;
                showEdit();
            }});
}

void AdminOrderDetailScreen::disapprove()
{
    if (m_rejecting) {
        return;
    }
    ProviderContainer *container = &providers();
    QPointer<AdminOrderDetailScreen> self(this);
    const ReasonPrompt prompt{.hint = QStringLiteral("Explain why (the customer sees this)")};
    runWithReason(
            this, QStringLiteral("Disapprove"), QStringLiteral("Disapprove order"), prompt,
            [self, container, id = m_orderId](QString reason) -> QCoro::Task<> {
                co_await container->read(adminRepositoryProvider).rejectOrder(id, reason);
                container->invalidate(adminOrderProvider(id));
                container->invalidate(adminOrdersProvider);
                if (self) {
                    showNotice(self, QStringLiteral("Order disapproved."));
                }
            },
            {.setBusy = [this](bool busy) { setRejecting(busy); }});
}

void AdminOrderDetailScreen::deleteOrder()
{
    if (m_deleting) {
        return;
    }
    ProviderContainer *container = &providers();
    QPointer<AdminOrderDetailScreen> self(this);
    const ReasonPrompt prompt{
            .hint = QStringLiteral("Why are you deleting this order? This cannot be undone.")};
    runWithReason(
            this, QStringLiteral("Delete"), QStringLiteral("Delete order"), prompt,
            [self, container, id = m_orderId](QString reason) -> QCoro::Task<> {
                co_await container->read(adminRepositoryProvider).deleteOrder(id, reason);
                container->invalidate(adminOrdersProvider);
                if (self && hasAppNavigator()) {
                    Navigator &navigator = appNavigator();
                    navigator.popPage(self);
                    showNotice(&navigator, QStringLiteral("Order deleted."));
                }
            },
            {.setBusy = [this](bool busy) { setDeleting(busy); }});
}

void AdminOrderDetailScreen::setRejecting(bool busy)
{
    m_rejecting = busy;
    if (m_rejectButton) {
        m_rejectButton->setBusy(busy);
    }
}

void AdminOrderDetailScreen::setDeleting(bool busy)
{
    m_deleting = busy;
    if (m_deleteButton) {
        m_deleteButton->setBusy(busy);
    }
}
