#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class NetworkImage;

/// One branding image of the settings page: its caption over a small rounded box that shows
/// the whole picture, or an icon when there is no address or the picture cannot be loaded.
class BrandPreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSide = 64;

    BrandPreview(
        const QString &caption, const std::optional<QString> &url, QWidget *parent = nullptr);

    [[nodiscard]] NetworkImage *image() const { return m_image; }
    /// The icon the box shows in place of a picture: "image_not_supported" without an
    /// address, "broken_image" once loading failed, empty otherwise.
    [[nodiscard]] QString placeholderIcon() const;

private:
    NetworkImage *m_image;
};
