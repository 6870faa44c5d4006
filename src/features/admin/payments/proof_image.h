#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <optional>

class ProofBytes;
class QLabel;

/// One proof picture of a payment in its card: a spinner while its bytes load (through
/// `bytes`, once per page), then the picture, which opens in the picture viewer on a click,
/// or "Could not load proof: " and why; the caption, when there is one, under it.
class ProofImage : public QWidget
{
    Q_OBJECT

public:
    /// `bytes` outlives the card (the page holds both).
    ProofImage(
        QString path, std::optional<QString> caption, ProofBytes &bytes, QWidget *parent = nullptr);

    /// Null until the picture has loaded.
    [[nodiscard]] const QImage &image() const { return m_image; }
    /// The failure line; null until a load failed.
    [[nodiscard]] QLabel *failureLabel() const { return m_failure; }
    /// The caption; null for a proof without one.
    [[nodiscard]] QLabel *captionLabel() const { return m_caption; }
    /// Opens the picture in the viewer; nothing before it has loaded.
    void openViewer();

private:
    [[nodiscard]] QWidget *shownFor(const QByteArray &bytes);
    [[nodiscard]] QWidget *failureLine(const QString &reason);

    QImage m_image;
    QLabel *m_failure = nullptr;
    QLabel *m_caption = nullptr;
};
