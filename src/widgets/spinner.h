#pragma once

#include <QWidget>

class QVariantAnimation;

/// A circular progress indicator in the primary colour; it turns only while visible.
class Spinner : public QWidget
{
    Q_OBJECT

public:
    explicit Spinner(int diameter = 36, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QColor m_color;
    QVariantAnimation *m_animation;
};

/// A full-size page with one centred spinner.
[[nodiscard]] QWidget *makeSpinnerPage(QWidget *parent = nullptr);
