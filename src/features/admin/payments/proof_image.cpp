/*
 * Shows one proof as a card that fills itself. The constructor puts a loading slot in the card and
 * has it ask the shared ProofBytes for the bytes. The slot then gets its content from shownFor()
 * when the bytes came, or from failureLine() when the load failed. The decoded picture stays in
 * m_image, which openViewer() shows on a click.
 */
#include "features/admin/payments/proof_image.h"

#include "features/admin/payments/proof_bytes.h"
#include "theme/theme_colors.h"
#include "widgets/loading_slot.h"
#include "widgets/media/cover_picture.h"
#include "widgets/media/network_image.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace proof_image {

constexpr int kLoadingHeight = 160;
constexpr int kMaxPictureHeight = 320;

} // namespace proof_image

ProofImage::ProofImage(
    QString path, std::optional<QString> caption, ProofBytes &bytes, QWidget *parent)
    : QWidget(parent)
{
    using namespace proof_image;
    setObjectName(QStringLiteral("proofImage"));
    auto *inside = new QWidget;
    auto *column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *loading = new LoadingSlot(kLoadingHeight, 24);
    loading->shown()->setObjectName(QStringLiteral("proofLoading"));
    column->addWidget(loading);

    // A missing caption and an empty one are treated alike: no label is made and m_caption stays
    // null.
    if (caption && !caption->isEmpty()) {
        m_caption = labels::styled(*caption, { 12, QFont::Normal, ThemeColors::secondary });
        m_caption->setObjectName(QStringLiteral("proofCaption"));
        column->addWidget(m_caption);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QuibCard(inside, 12));
    // The store is captured by reference, so it has to outlive this card. The path is copied into
    // each call, so the function can run more than once.
    loading->load([&bytes, path = std::move(path)] { return bytes.bytes(path); },
        [this](const QByteArray &bytes) { return shownFor(bytes); },
        [this](const QString &reason) { return failureLine(reason); });
}

QWidget *ProofImage::shownFor(const QByteArray &bytes)
{
    const QImage image = NetworkImageCache::decode(bytes);
    // Bytes that arrived but do not decode end in the same kind of line as a failed load. m_image
    // is not set then, so the viewer does not open.
    if (image.isNull()) {
        return failureLine(QStringLiteral("The file is not a picture."));
    }
    m_image = image;
    // The click goes through openViewer(), which reads the picture from m_image; it has to be set
    // before this.
    auto *picture = new CoverPicture(m_image, [this] { openViewer(); });
    picture->setObjectName(QStringLiteral("proofPicture"));
    picture->setToolTip(QStringLiteral("Open the picture"));
    picture->followWidth(proof_image::kMaxPictureHeight);
    return picture;
}

QWidget *ProofImage::failureLine(const QString &reason)
{
    // The full line reads, for example, "Could not load proof: The file is not a picture."
    m_failure = labels::styled(QStringLiteral("Could not load proof: ") + reason,
        { 12, QFont::Normal, ThemeColors::error });
    m_failure->setObjectName(QStringLiteral("proofFailure"));
    return m_failure;
}

void ProofImage::openViewer()
{
    // This method is public and can be called while the picture is still loading or after it
    // failed.
    if (m_image.isNull()) {
        return;
    }
    image_dialog::open(this, m_image, QStringLiteral("Payment proof"))
        ->setObjectName(QStringLiteral("proofViewer"));
}
