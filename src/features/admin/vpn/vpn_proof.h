#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <optional>

class QLabel;

/// The proof a customer sent with a payment. Its bytes are fetched once, when it is made, and
/// kept in memory only; it shows a spinner, then the picture cropped to fill, or a note for a
/// proof that is not a picture, or why it could not be loaded. A click opens the picture in a
/// dialog where it can be zoomed and panned.
class VpnProof : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLoadingHeight = 120;
    static constexpr int kPictureHeight = 180;

    explicit VpnProof(qint64 paymentId, QWidget *parent = nullptr);
    ~VpnProof() override;

    [[nodiscard]] qint64 paymentId() const { return m_paymentId; }
    /// Whether the bytes arrived (a picture or not).
    [[nodiscard]] bool hasBytes() const { return m_bytes.has_value(); }
    /// Null unless the bytes decoded as a picture.
    [[nodiscard]] const QImage &image() const { return m_image; }
    /// The line shown in place of a picture (the fallback or the failure); null otherwise.
    [[nodiscard]] QLabel *noteLabel() const { return m_note; }
    /// Opens the dialog with the whole picture; nothing before the bytes arrived.
    void openViewer();

private:
    [[nodiscard]] QWidget *shownFor(const QByteArray &bytes);
    [[nodiscard]] QWidget *failureNote(const QString &message);

    qint64 m_paymentId;
    std::optional<QByteArray> m_bytes;
    QImage m_image;
    QLabel *m_note = nullptr;
};
