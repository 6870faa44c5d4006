#pragma once

#include <QWidget>

class QPainter;
class QVariantAnimation;

/// A circular progress indicator in the primary colour; it turns only while visible.
class Spinner : public QWidget
{
    Q_OBJECT

public:
    explicit Spinner(int diameter = 36, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    [[nodiscard]] QSize sizeHint() const override;

    /// Paints a spinner's arc, `diameter` across, centred on `centre` and turned to `angle`
    /// degrees, for painted rows that show one.
    static void paint(QPainter &painter, const QPointF &centre, int diameter, qreal stroke,
        const QColor &color, int angle);
    /// The angle a painted spinner shows now: one turn a second.
    [[nodiscard]] static int angleNow();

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
