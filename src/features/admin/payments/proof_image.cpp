#include "features/admin/payments/proof_image.h"

#include "core/action_runner.h"
#include "data/admin_api.h"
#include "theme/theme_colors.h"
#include "widgets/cover_picture.h"
#include "widgets/labels.h"
#include "widgets/network_image.h"
#include "widgets/quib/quib_card.h"
#include "widgets/spinner.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace proof_image {

constexpr int kLoadingHeight = 160;
constexpr int kMaxPictureHeight = 320;

} // namespace proof_image

ProofImage::ProofImage(QString path, std::optional<QString> caption, QWidget *parent)
    : QWidget(parent), m_path(std::move(path))
{
    using namespace proof_image;
    setObjectName(QStringLiteral("proofImage"));
    auto *inside = new QWidget;
    auto *column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_column = column;
    m_shown = new QWidget;
    m_shown->setObjectName(QStringLiteral("proofLoading"));
    m_shown->setFixedHeight(kLoadingHeight);
    auto *centre = new QVBoxLayout(m_shown);
    centre->addWidget(new Spinner(24), 0, Qt::AlignCenter);
    column->addWidget(m_shown);

    if (caption && !caption->isEmpty()) {
        m_caption = labels::styled(*caption, {12, QFont::Normal, ThemeColors::secondary});
        m_caption->setObjectName(QStringLiteral("proofCaption"));
        column->addWidget(m_caption);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QuibCard(inside, 12));
    load();
}

void ProofImage::load()
{
    ProviderContainer *container = &providers();
    QPointer<ProofImage> self(this);
    const QString path = m_path;
    actions::run(
            this,
            [self, container, path]() -> QCoro::Task<> {
                const QByteArray bytes =
                        co_await container->read(adminRepositoryProvider).proofBytes(path);
                if (self) {
                    self->showBytes(bytes);
                }
            },
            // Every failure, an unexpected one too, ends in the card and not in a spinner.
            {.onError = [this](const QString &message, const ApiException *) { fail(message); }});
}

void ProofImage::showBytes(const QByteArray &bytes)
{
    const QImage image = NetworkImageCache::decode(bytes);
    if (image.isNull()) {
        fail(QStringLiteral("The file is not a picture."));
        return;
    }
    m_image = image;
    auto *picture = new CoverPicture(m_image, [this] { openViewer(); });
    picture->setObjectName(QStringLiteral("proofPicture"));
    picture->setToolTip(QStringLiteral("Open the picture"));
    picture->followWidth(proof_image::kMaxPictureHeight);
    m_picture = picture;
    replaceShown(m_picture);
}

void ProofImage::fail(const QString &reason)
{
    m_failure = labels::styled(QStringLiteral("Could not load proof: ") + reason,
                               {12, QFont::Normal, ThemeColors::error});
    m_failure->setObjectName(QStringLiteral("proofFailure"));
    replaceShown(m_failure);
}

void ProofImage::replaceShown(QWidget *widget)
{
    delete m_column->replaceWidget(m_shown, widget);
    delete m_shown;
    m_shown = widget;
}

void ProofImage::openViewer()
{
    if (m_image.isNull()) {
        return;
    }
    image_dialog::open(this, m_image, QStringLiteral("Payment proof"))
        ->setObjectName(QStringLiteral("proofViewer"));
}
