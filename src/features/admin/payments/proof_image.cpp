#include "features/admin/payments/proof_image.h"

#include "core/action_runner.h"
#include "data/admin_api.h"
#include "theme/theme_colors.h"
#include "widgets/image_viewer.h"
#include "widgets/labels.h"
#include "widgets/network_image.h"
#include "widgets/quib/quib_card.h"
#include "widgets/spinner.h"
#include "widgets/window_fit.h"

#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace proof_image {

constexpr int kLoadingHeight = 160;
constexpr int kMaxPictureHeight = 320;
constexpr qreal kRadius = 8;

/// The picture as wide as the card, filling its box; a click opens the viewer.
class Picture : public QWidget
{
public:
    Picture(const QImage &image, std::function<void()> onClick)
        : m_image(image), m_onClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("proofPicture"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setToolTip(QStringLiteral("Open the picture"));
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        if (m_image.isNull() || m_image.width() <= 0) {
            return kLoadingHeight;
        }
        return qBound(1, width * m_image.height() / m_image.width(), kMaxPictureHeight);
    }
    [[nodiscard]] QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.setClipPath(clip);
        painter.drawPixmap(rect(), NetworkImageCache::cover(m_image, size(), devicePixelRatioF()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_onClick();
        }
    }

private:
    QImage m_image;
    std::function<void()> m_onClick;
};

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
    m_picture = new proof_image::Picture(m_image, [this] { openViewer(); });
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
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("proofViewer"));
    dialog->setWindowTitle(QStringLiteral("Payment proof"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ZoomImageView(m_image, dialog));
    const QSize room = window()->size() * 0.9;
    dialog->resize(room.expandedTo(QSize(320, 240)));
    // Centred over the window, whether or not a window manager places it.
    window_fit::fitDialog(dialog);
    dialog->open();
}
