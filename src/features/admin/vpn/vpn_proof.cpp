/*
 * Fetches the proof of one payment and shows it by what its bytes turn out to be. The loading slot
 * is given the request and two builders: shownFor for bytes that arrive and failureNote for an
 * error. shownFor keeps the bytes and the decoded image, and openViewer later uses these to choose
 * between the zoomable picture and a dialog with a line of text.
 */
#include "features/admin/vpn/vpn_proof.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/vpn/vpn_common.h"
#include "theme/theme_colors.h"
#include "widgets/loading_slot.h"
#include "widgets/media/cover_picture.h"
#include "widgets/media/network_image.h"
#include "widgets/pages/window_fit.h"
#include "widgets/text/labels.h"

#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vpn_proof {

/// Calls `onClick` on a left click released inside `watched`.
class ClickFilter : public QObject
{
public:
    ClickFilter(QObject *parent, std::function<void()> onClick)
        : QObject(parent)
        , m_onClick(std::move(onClick))
    { }

protected:
    // Consumes only the release that counts as a click; everything else returns false and goes on
    // to the widget as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            auto *widget = qobject_cast<QWidget *>(watched);
            // Qt keeps sending the mouse to the widget where the button went down, so a release
            // can arrive from outside it. The rectangle check lets the user cancel a click by
            // dragging away.
            if (mouse->button() == Qt::LeftButton && widget
                && widget->rect().contains(mouse->position().toPoint())) {
                m_onClick();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_onClick;
};

} // namespace vpn_proof

VpnProof::VpnProof(qint64 paymentId, QWidget *parent)
    : QWidget(parent)
    , m_paymentId(paymentId)
{
    setObjectName(QStringLiteral("vpnProof"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *loading = new LoadingSlot(kLoadingHeight, 20);
    loading->shown()->setObjectName(QStringLiteral("proofLoading"));
    column->addWidget(loading);
    // The request captures only the id, by value; the two builders need `this` because they store
    // what they show.
    loading->load(
        [paymentId] { return providers().read(adminVpnRepositoryProvider).proofBytes(paymentId); },
        [this](const QByteArray &bytes) { return shownFor(bytes); },
        [this](const QString &message) { return failureNote(message); });
}

VpnProof::~VpnProof() = default;

QWidget *VpnProof::shownFor(const QByteArray &bytes)
{
    // Stored before decoding, so hasBytes is true and the viewer opens for a proof that is not a
    // picture too.
    m_bytes = bytes;
    m_image = NetworkImageCache::decode(bytes);
    // A null image is the one sign, here and in openViewer, that the bytes did not decode.
    if (m_image.isNull()) {
        m_note
            = vpnNote(QStringLiteral("Proof attached (not an image). Open it on the web admin."));
        m_note->setObjectName(QStringLiteral("proofNotImage"));
        m_note->setCursor(Qt::PointingHandCursor);
        // A label has no click signal, so a filter supplies it. The label is the filter's parent
        // and deletes it.
        m_note->installEventFilter(new vpn_proof::ClickFilter(m_note, [this] { openViewer(); }));
        return m_note;
    }
    auto *picture = new CoverPicture(m_image, [this] { openViewer(); });
    picture->setObjectName(QStringLiteral("proofPicture"));
    picture->setFixedHeight(kPictureHeight);
    return picture;
}

// Leaves m_bytes unset and installs no click filter, so after a failed load openViewer does
// nothing.
QWidget *VpnProof::failureNote(const QString &message)
{
    m_note = vpnNote(
        QStringLiteral("Could not load the screenshot: ") + message, ThemeColors::dangerText);
    m_note->setObjectName(QStringLiteral("proofFailure"));
    return m_note;
}

void VpnProof::openViewer()
{
    // Tests whether bytes arrived, not whether there are any: an empty reply gets past here and,
    // having no image, reaches the text dialog.
    if (!m_bytes) {
        return;
    }
    if (!m_image.isNull()) {
        image_dialog::open(this, m_image, QStringLiteral("Payment proof"))
            ->setObjectName(QStringLiteral("vpnProofViewer"));
        return;
    }
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("vpnProofViewer"));
    dialog->setWindowTitle(QStringLiteral("Payment proof"));
    // open() below returns at once, so the dialog must outlive this method; this attribute deletes
    // it when it is closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 24);
    QLabel *text = labels::plain(QStringLiteral("This proof is not an image (PDF?)."));
    text->setObjectName(QStringLiteral("proofViewerNotImage"));
    layout->addWidget(text);
    window_fit::fitDialog(dialog);
    dialog->open();
}
