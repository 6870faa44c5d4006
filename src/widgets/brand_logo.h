#pragma once

#include <QPixmap>
#include <QWidget>

/// The square brand image at `size` logical pixels with rounded corners, scaled to cover.
class BrandLogo : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto kImagePath = ":/assets/icon/zelqa_icon_square.png";

    BrandLogo(int size, qreal radius, QWidget *parent = nullptr);

    /// The brand picture at full size (the window icon).
    [[nodiscard]] static QPixmap image();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    qreal m_radius;
};
