/*
 * Lets the user choose a picture, previews it and either uploads it at once or holds it for the
 * form. A pick goes from pick() to upload(), which makes a scaled copy and decodes it for the
 * preview. Then the hold look decides: with one the copy is kept in m_held, without one the upload
 * callback runs. State sits in members such as m_chosen, m_busy and m_error, and refresh() carries
 * it over to the widgets, so code that changes them must call it afterwards.
 */
#include "features/admin/image_upload_field.h"

#include "core/action_runner.h"
#include "core/scaled_picture.h"
#include "theme/theme_colors.h"
#include "widgets/media/network_image.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace image_upload_field {

constexpr qreal kRadius = 8;

} // namespace image_upload_field

/// The chosen picture, cropped to fill the preview's box.
class ImageUploadField::Preview : public QWidget
{
public:
    using QWidget::QWidget;

    // A null image hides the preview, so the layout gives it no space.
    void setImage(const QImage &image)
    {
        m_image = image;
        setVisible(!image.isNull());
        // A visible preview that gets another picture does not change its visibility, so the
        // repaint has to be asked for.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The crop is made for the screen's real pixels; with a ratio of 2, a picture sized in
        // logical pixels alone would look blurred.
        const qreal dpr = devicePixelRatioF();
        NetworkImage::paintRounded(painter, rect(), NetworkImageCache::cover(m_image, size(), dpr),
            image_upload_field::kRadius);
    }

private:
    QImage m_image;
};

ImageUploadField::ImageUploadField(const QString &label, const std::optional<QString> &currentUrl,
    Upload onPicked, QWidget *parent)
    : QWidget(parent)
    , m_onPicked(std::move(onPicked))
    , m_pick(new FilePick(this, &choosePictureFile))
    , m_hasUrl(currentUrl.has_value())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8); // hidden parts take no room, nor their gaps
    QLabel *caption = labels::styled(label, { 13, QFont::Medium, ThemeColors::body }, this);
    caption->setObjectName(QStringLiteral("caption"));
    column->addWidget(caption);
    m_local = new Preview(this);

    // Runs before the button and the error label exist, and refresh() uses both. The test of
    // m_button in setCurrentUrl() skips that call here, and the constructor makes it at its end.
    setCurrentUrl(currentUrl);
    m_local->setObjectName(QStringLiteral("chosenImage"));
    m_local->setFixedHeight(kPreviewHeight);
    m_local->hide();
    column->addWidget(m_local);

    m_button = new QuibButton(
        QString(), [this] { pick(); }, QuibVariant::secondary, QStringLiteral("image_outlined"),
        false, false, this);
    m_button->setObjectName(QStringLiteral("chooseImage"));
    column->addWidget(m_button, 0, Qt::AlignLeft);

    m_errorLabel = labels::styled(QString(), { 12, QFont::Normal, ThemeColors::error }, this);
    m_errorLabel->setObjectName(QStringLiteral("uploadError"));
    column->addWidget(m_errorLabel);
    // The button was made without a text; this gives it the first one and hides the empty error
    // label.
    refresh();
}

ImageUploadField::~ImageUploadField() = default;

// The upload callback is left empty, which works because m_holdLook makes upload() return before
// it would be called.
ImageUploadField *ImageUploadField::holding(const QString &label, HoldLook look, QWidget *parent)
{
    auto *field = new ImageUploadField(label, std::nullopt, {}, parent);
    // The icon has to be read before the next line moves the look away.
    field->m_button->setIconName(look.icon);
    field->m_holdLook = std::move(look);
    // The constructor has already set the upload wording; this swaps in the wording of the hold
    // look.
    field->refresh();
    return field;
}

void ImageUploadField::setCurrentUrl(const std::optional<QString> &url)
{
    m_hasUrl = url.has_value();
    if (!url) {
        if (m_remote) {
            m_remote->hide();
        }
    } else if (!m_remote) {
        m_remote = new NetworkImage(*url, this);
        m_remote->setObjectName(QStringLiteral("currentImage"));
        m_remote->setFixedHeight(kPreviewHeight);
        m_remote->setCornerRadius(image_upload_field::kRadius);
        // An address that cannot be loaded leaves no trace.
        m_remote->setHiddenOnFailure(true);
        // Index 1 is right below the caption and above the chosen picture, also when the address
        // arrives long after construction.
        static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_remote);
    } else if (m_remote->url() != *url) {
        // The same address again does not touch the image, so it is not set anew without need.
        m_remote->setUrl(*url);
    }
    if (m_button) {
        refresh();
    }
}

void ImageUploadField::setChooser(Chooser chooser)
{
    m_pick->setChooser(std::move(chooser));
}

// Ignored while an upload is running, so two uploads cannot overlap from this button.
void ImageUploadField::pick()
{
    if (!m_busy) {
        m_pick->ask([this](const QString &path) { upload(path); });
    }
}

// A picture that fails to open leaves m_chosen, and m_held too, as they were; only the error text
// changes.
void ImageUploadField::upload(const QString &source)
{
    const std::shared_ptr<ScaledPicture> picture = ScaledPicture::prepare(source, m_maxWidth);
    QImage image;
    if (picture) {
        // Decodes the prepared copy and not the source, so the preview shows the very file that is
        // uploaded or held.
        QImageReader reader(picture->path());
        image = reader.read();
    }
    // Catches both failures: no copy could be prepared, or the copy could not be decoded.
    if (image.isNull()) {
        setError(QStringLiteral("That picture could not be opened. Choose another one."));
        return;
    }
    // The picture, the busy flag and the cleared error show together.
    m_chosen = image;
    m_error.clear();
    if (m_holdLook) {
        // Shared ownership keeps the copy alive after this method returns; a later pick replaces
        // it.
        m_held = picture;
        refresh();
        return;
    }
    // There is no refresh() on this path before the run: the busy callback does it. If the upload
    // fails, the chosen picture stays in the preview with the message below it.
    actions::run(this,
        // The copy stays on disk until the upload is over, even if the form goes first.
        [upload = m_onPicked, picture]() -> QCoro::Task<> { co_await upload(picture->path()); },
        { .setBusy = [this](bool busy) { setBusy(busy); },
            .onError
            = [this](const QString &message, const ApiException *) { setError(message); } });
}

void ImageUploadField::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void ImageUploadField::setError(const QString &text)
{
    m_error = text;
    refresh();
}

void ImageUploadField::refresh()
{
    m_local->setImage(m_chosen);
    // A chosen picture takes the current one's place for good.
    if (m_remote) {
        // An image that failed to load stays hidden here too; otherwise each refresh would bring
        // its empty box back.
        m_remote->setVisible(m_chosen.isNull() && m_remote->state() != NetworkImage::State::failed);
    }
    // An address counts even if its image failed to load, so the button then still offers to
    // replace it.
    const bool preview = !m_chosen.isNull() || m_hasUrl;
    if (m_holdLook) {
        m_button->setText(preview ? m_holdLook->replace : m_holdLook->attach);
    } else {
        m_button->setText(
            preview ? QStringLiteral("Replace image") : QStringLiteral("Upload image"));
    }
    m_button->setBusy(m_busy);
    m_errorLabel->setText(m_error);
    // Hiding the label when there is no error also removes the gap above it.
    m_errorLabel->setVisible(!m_error.isEmpty());
}
