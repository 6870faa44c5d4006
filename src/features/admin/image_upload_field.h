#pragma once

#include "widgets/forms/file_chooser.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class NetworkImage;
class QLabel;
class QuibButton;
class ScaledPicture;

/// A picture of an admin form that is uploaded as soon as it is chosen, through the caller's
/// action: the caption, a preview 140 pixels high (the picture chosen here, else the one at
/// the current address, loaded without the API's token), the button "Upload image" or
/// "Replace image", and the last upload's failure in red.
///
/// The chosen picture is scaled down to the maximum width (1600 pixels unless set otherwise)
/// into a private copy whose path the upload gets; the copy is removed once the upload ends.
/// A chosen picture stays in the preview even when its upload fails. Every failure is caught:
/// an ApiException shows its message, any other failure the action runner's text.
class ImageUploadField : public QWidget
{
    Q_OBJECT

public:
    /// Uploads the picture at the local `path`; fails with ApiException when refused.
    using Upload = std::function<QCoro::Task<>(QString path)>;
    /// Asks for a picture file; empty when the user cancels.
    using Chooser = FileChooser;

    static constexpr int kPreviewHeight = 140;
    static constexpr int kMaxWidth = 1600;

    ImageUploadField(const QString &label, const std::optional<QString> &currentUrl,
        Upload onPicked, QWidget *parent = nullptr);
    ~ImageUploadField() override;

    /// The button's words and icon in the hold-only mode.
    struct HoldLook
    {
        QString attach;
        QString replace;
        QString icon;
    };
    /// A field that only holds the chosen picture for the form's own save to send: the
    /// scaled copy is held() until another is chosen or the field goes. Nothing is uploaded.
    static ImageUploadField *holding(
        const QString &label, HoldLook look, QWidget *parent = nullptr);
    /// The scaled copy of the picture held; null before one is chosen. A save keeps its own
    /// reference, so the file lasts until the save ends even if the form goes first.
    [[nodiscard]] std::shared_ptr<ScaledPicture> held() const { return m_held; }

    void setMaxWidth(int pixels) { m_maxWidth = pixels; }
    /// Shows the picture at `url` (the record's address, reloaded) as the current one.
    void setCurrentUrl(const std::optional<QString> &url);
    /// Replaces the file dialog (tests choose without one).
    void setChooser(Chooser chooser);

    /// What the button does: choose, then upload; nothing while an upload runs.
    void pick();

    [[nodiscard]] bool isBusy() const { return m_busy; }
    /// The last failure's text; empty when the last upload went through.
    [[nodiscard]] const QString &error() const { return m_error; }
    /// The picture chosen last, as uploaded; null before one is chosen.
    [[nodiscard]] const QImage &chosen() const { return m_chosen; }
    [[nodiscard]] QuibButton *button() const { return m_button; }

private:
    class Preview;

    void upload(const QString &source);
    void setBusy(bool busy);
    void setError(const QString &text);
    void refresh();

    Upload m_onPicked;
    std::optional<HoldLook> m_holdLook;
    std::shared_ptr<ScaledPicture> m_held;
    FilePick *m_pick;
    int m_maxWidth = kMaxWidth;
    bool m_hasUrl;
    bool m_busy = false;
    QString m_error;
    QImage m_chosen;
    NetworkImage *m_remote = nullptr;
    Preview *m_local = nullptr;
    QuibButton *m_button = nullptr;
    QLabel *m_errorLabel;
};
