#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class QDialog;

/// A picture cropped to fill its box with rounded corners; a left click released inside it
/// calls `onClick`. Fixed height by default; with `followWidth` its height keeps the picture's
/// proportions up to a ceiling.
class CoverPicture : public QWidget
{
public:
    CoverPicture(const QImage &image, std::function<void()> onClick, QWidget *parent = nullptr);

    void followWidth(int maxHeight);

    [[nodiscard]] bool hasHeightForWidth() const override { return m_maxHeight.has_value(); }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    std::function<void()> m_onClick;
    std::optional<int> m_maxHeight;
};

namespace image_dialog {

/// The picture in a zoomable view, in a dialog nine tenths the size of `over`'s window,
/// centred over it and deleted when closed.
QDialog *open(QWidget *over, const QImage &image, const QString &title);

} // namespace image_dialog
