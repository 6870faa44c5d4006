#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

/// The square brand image at `size` logical pixels with rounded corners, scaled to cover.
class BrandLogo : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto kImagePath = ":/assets/icon/zelqa_icon_square.png";

    BrandLogo(int size, qreal radius, QWidget *parent = nullptr);

    /// The brand picture at full size.
    [[nodiscard]] static QPixmap image();
    /// The brand picture as the application's window icon.
    [[nodiscard]] static QIcon windowIcon();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    qreal m_radius;
};
