/*
 * Runs the payments tab, where an admin looks through payments, opens their proofs and approves or
 * rejects them. The chips and the search write adminVpnPaymentQueryProvider;
 * adminVpnPaymentsProvider watches it and loads page 1, and the loader given to watchPages fetches
 * by page number. The delegate gets its texts from the free functions below and hands button
 * presses to press and picture clicks to openProof. Approving and rejecting go through rowAction
 * and name the first page's provider for refresh.
 */
#include "features/admin/vpn/vpn_payments_tab.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/vpn/vpn_customer_screen.h"
#include "features/admin/vpn/vpn_texts.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/media/cover_picture.h"
#include "widgets/pages/window_fit.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/text/labels.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

const StateProvider<VpnListQuery> adminVpnPaymentQueryProvider { VpnListQuery() };

// Watching the query makes a new search or chip load page 1 again; the repository is read without
// watching.
const FutureProvider<AdminList<VpnPayment>> adminVpnPaymentsProvider([](Ref ref) {
    const VpnListQuery query = ref.watch(adminVpnPaymentQueryProvider);
    return ref.read(adminVpnRepositoryProvider).payments(1, query.search, query.filter);
});

namespace vpn_payment_row {

// A payment without its customer is named by its own id, such as "Payment #57".
QString titleOf(const VpnPayment &payment)
{
    return payment.customer ? payment.customer->title()
                            : QStringLiteral("Payment #") + payment.id.text;
}

// The user's note is put in quotes and the reviewer's is not, so the two can be told apart. The
// card and the spoken text both take their notes from here.
QStringList notesOf(const VpnPayment &payment)
{
    QStringList notes { payment.plan.toUpper() + QStringLiteral(" · ") + vpnCap(payment.how())
        + QStringLiteral(" · ") + vpnDate(payment.when()) };
    if (payment.userNote) {
        notes << u'“' + *payment.userNote + u'”';
    }
    if (payment.reviewNote) {
        notes << *payment.reviewNote;
    }
    return notes;
}

} // namespace vpn_payment_row

namespace vpn_payments_tab {

// Each button text is both the label and the id that press compares, so a button and its branch
// must use the same constant.
const QString kOpenPayer = QStringLiteral("Open customer"); // the payment's customer
const QString kApprove = QStringLiteral("Approve");
const QString kReject = QStringLiteral("Reject");
const QString kProof = QStringLiteral("Proof");
constexpr int kAmountSize = 17;

QList<admin_person_card::Line> linesOf(const VpnPayment &payment)
{
    QFont amountFont = CardDelegate::titleFont(QFont::DemiBold);
    amountFont.setPixelSize(kAmountSize);
    QList<admin_person_card::Line> lines { { vpnMoney(payment.amount), ThemeColors::onSurface,
        amountFont } };
    for (const QString &note : vpn_payment_row::notesOf(payment)) {
        lines.append({ note, CardDelegate::smallColor() });
    }
    return lines;
}

QString spokenOf(const VpnPayment &payment)
{
    QStringList parts { vpn_payment_row::titleOf(payment), vpnMoney(payment.amount),
        QuibStatusBadge::labelFor(payment.badgeStatus()) };
    for (const QString &note : vpn_payment_row::notesOf(payment)) {
        parts << note.trimmed();
    }
    // Empty parts are dropped, so a note of blanks, trimmed to nothing above, leaves no bare comma
    // in the spoken text.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

/// A proof's key: the payment's id, for a payment that has one to show.
std::optional<QString> proofOf(const VpnPayment &payment)
{
    // A key is made just for a numeric id, since fetchProof turns it back into a number and
    // toLongLong gives 0 for other text.
    if (!payment.hasProof || !payment.id.value) {
        return std::nullopt;
    }
    return payment.id.text;
}

QCoro::Task<QByteArray> fetchProof(QString paymentId)
{
    co_return co_await providers()
        .read(adminVpnRepositoryProvider)
        .proofBytes(paymentId.toLongLong());
}

QCoro::Task<QString> approvePayment(VpnId payment)
{
    // Read here, so a row without a numeric id fails as the action and sends nothing.
    const qint64 id = payment.required();
    co_return co_await providers().read(adminVpnRepositoryProvider).approvePayment(id);
}

QCoro::Task<QString> rejectPayment(VpnId payment, QString reason)
{
    const qint64 id = payment.required();
    co_return co_await providers().read(adminVpnRepositoryProvider).rejectPayment(id, reason);
}

} // namespace vpn_payments_tab

using namespace vpn_payments_tab;

// The order of the steps counts: the query gets its starting filter first, the delegate is made
// next, and watchPages then needs both. The watch on the first page comes last, as it uses the
// delegate's proofs.
VpnPaymentsTab::VpnPaymentsTab(QWidget *parent)
    : VpnListPage(QStringLiteral("Payments"), parent)
    , m_delegate(nullptr)
{
    using Delegate = AdminCardDelegate<VpnPayment>;
    setObjectName(QStringLiteral("vpnPayments"));
    setAccessibleName(QStringLiteral("Payments"));
    addQueryBar(adminVpnPaymentQueryProvider, QStringLiteral("Customer email or phone"),
        { { QStringLiteral("review"), QStringLiteral("To review") },
            { QStringLiteral("pending"), QStringLiteral("All pending") },
            { QStringLiteral("paid"), QStringLiteral("Paid") },
            { QStringLiteral("failed"), QStringLiteral("Rejected / failed") } },
        QStringLiteral("review"));
    m_delegate = new Delegate({ .title = &vpn_payment_row::titleOf,
        .cornerBadge
        = [](const VpnPayment &payment) { return Delegate::Badge::status(payment.badgeStatus()); },
        .subtitle = &vpn_payments_tab::linesOf,
        .buttons = [this](const VpnPayment &payment) -> QList<Delegate::Button> {
            // A row with an action under way keeps its buttons, but they are disabled.
            const bool free = !isRowBusy(payment.id.text);
            QList<Delegate::Button> buttons;
            if (payment.customer) {
                // A customer without a numeric id has no page to open.
                buttons.append({ kOpenPayer,
                    { kOpenPayer, {}, card_buttons::Style::outlined,
                        free && payment.customer->id.value.has_value() } });
            }
            // A payment that is no longer pending has no Approve or Reject; without a customer as
            // well, its card has no buttons.
            if (payment.isPending()) {
                buttons.append({ kApprove,
                    { kApprove, {}, card_buttons::Style::filled, free, ThemeColors::success } });
                buttons.append({ kReject,
                    { kReject, {}, card_buttons::Style::outlined, free, ThemeColors::error } });
            }
            return buttons;
        },
        .onButton
        = [this](const VpnPayment &payment, const QString &button) { press(payment, button); },
        .picture = &vpn_payments_tab::proofOf,
        .fetchPicture = &vpn_payments_tab::fetchProof,
        .notAPicture = QStringLiteral("Proof attached (not an image). Open it on the web admin."),
        .pictureFailed = QStringLiteral("Could not load the screenshot: "),
        .onPicture = [this](const VpnPayment &, const QString &id) { openProof(id); },
        .pictureName = kProof });
    // The loader reads the query anew for each page and passes it on as the first page's provider
    // does, since pages fetched under different filters would mix their rows in one list.
    watchPages<VpnPayment>(adminVpnPaymentsProvider,
        [](ProviderContainer &c, qint64 page) {
            const VpnListQuery query = c.read(adminVpnPaymentQueryProvider);
            return c.read(adminVpnRepositoryProvider).payments(page, query.search, query.filter);
        },
        { .name = QStringLiteral("vpnPaymentList"),
            .emptyText = QStringLiteral("No payments."),
            .delegate = m_delegate,
            .text = &vpn_payments_tab::spokenOf });
    // A proof that failed is fetched again with the next first page (a refresh, a retry, a
    // filter), once it came: while it loads, the old rows still show and would fetch it too.
    m_firstPageWatch = providers().listen(adminVpnPaymentsProvider, [this] {
        const auto &first = providers().read(adminVpnPaymentsProvider);
        if (first.hasValue() && !first.isLoading()) {
            proofs()->forgetFailures();
            // The repaint makes the visible cards ask for their proofs again; there is nothing to
            // repaint while the tab has no list.
            if (list()) {
                list()->viewport()->update();
            }
        }
    });
}

VpnPaymentsTab::~VpnPaymentsTab() = default;

// Works out where the parts of a row's card lie within the rectangle the view gives that row. An
// unknown row or a tab without its list gives an empty layout.
admin_person_card::Layout VpnPaymentsTab::rowLayout(int row) const
{
    const QModelIndex index = model()->index(row, 0);
    const VpnPayment *payment = recordAt<VpnPayment>(index);
    if (!payment || !list()) {
        return {};
    }
    return m_delegate->layoutAt(*payment, list()->visualRect(index), index);
}

admin_person_card::CardPictures *VpnPaymentsTab::proofs() const
{
    return m_delegate->pictures();
}

// Matches the button by its text. The first branch uses the customer without a test because that
// button exists just for payments that have one.
void VpnPaymentsTab::press(const VpnPayment &payment, const QString &button)
{
    if (button == kOpenPayer) {
        if (const std::optional<qint64> id = payment.customer->id.value) {
            openThenRefresh(new VpnCustomerScreen(*id), adminVpnPaymentsProvider);
        }
    } else if (button == kApprove) {
        const QString amount = vpnMoney(payment.amount);
        // The action is keyed by the id text, the same key the buttons pass to isRowBusy. The
        // lambda copies the id, since the row may be replaced while the question is open.
        rowAction(payment.id.text)
            .refresh({ adminVpnPaymentsProvider })
            .confirm({ .title = QStringLiteral("Approve payment"),
                .message
                = QStringLiteral("Approve ") + amount + QStringLiteral(" and switch the VPN on?"),
                .confirmLabel = QStringLiteral("Approve"),
                .variant = QuibVariant::primary })
            .send([id = payment.id] { return approvePayment(id); });
    } else if (button == kReject) {
        // The reason is required, and the text typed goes on as the second argument of
        // rejectPayment.
        const ReasonPrompt prompt { .hint
            = QStringLiteral("Reason (the customer sees this), e.g. Amount does not match"),
            .required = true,
            .variant = QuibVariant::danger };
        rowAction(payment.id.text)
            .refresh({ adminVpnPaymentsProvider })
            .reason(QStringLiteral("Reject"), QStringLiteral("Reject payment"), prompt)
            .sendText(
                [id = payment.id](QString reason) { return rejectPayment(id, std::move(reason)); });
    }
}

// Shows the image the delegate holds for this id, or a short text when there is none. Both viewers
// carry the same object name, so a lookup by name finds whichever one opened.
void VpnPaymentsTab::openProof(const QString &paymentId)
{
    const QImage image = proofs()->image(paymentId);
    if (!image.isNull()) {
        image_dialog::open(this, image, QStringLiteral("Payment proof"))
            ->setObjectName(QStringLiteral("vpnProofViewer"));
        return;
    }
    // open returns at once, so the dialog has to live on the heap, and WA_DeleteOnClose frees it
    // when it is closed.
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("vpnProofViewer"));
    dialog->setWindowTitle(QStringLiteral("Payment proof"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 24);
    QLabel *text = labels::plain(QStringLiteral("This proof is not an image (PDF?)."));
    text->setObjectName(QStringLiteral("proofViewerNotImage"));
    layout->addWidget(text);
    window_fit::fitDialog(dialog);
    dialog->open();
}
