/*
 * Draws a three-quarter ring that turns once a second. In the widget, an endless animation
 * supplies the angle and requests repaints, and showing or hiding the widget starts or stops it.
 * The static paint() does the drawing for the widget and for callers with a painter of their own,
 * who can take the angle from angleNow().
 */
#include "widgets/spinner.h"

#include "theme/theme_colors.h"

#include <QDateTime>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

Spinner::Spinner(int diameter, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_color(ThemeColors::primary)
    , m_animation(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    setAccessibleName(tr("Loading"));
    m_animation->setStartValue(0);
    m_animation->setEndValue(360);
    m_animation->setDuration(1000);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void Spinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize Spinner::sizeHint() const
{
    return { m_diameter, m_diameter };
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is a tenth of the diameter but at least 2 px: 36 gives 3.6, 16 gives 2.
    paint(painter, QRectF(rect()).center(), m_diameter, std::max(2.0, m_diameter / 10.0), m_color,
        m_animation->currentValue().toInt());
}

void Spinner::paint(QPainter &painter, const QPointF &centre, int diameter, qreal stroke,
    const QColor &color, int angle)
{
    // The pen is centred on the arc's line, so the box is inset to keep the stroke within the
    // diameter: 36 with a stroke of 3.6 gives a box of 28.8.
    const qreal inner = diameter - 2 * stroke;
    const QRectF box(centre.x() - inner / 2, centre.y() - inner / 2, inner, inner);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the minus sign makes a
    // growing angle turn clockwise.
    painter.drawArc(box, -angle * 16, 270 * 16);
    painter.restore();
}

int Spinner::angleNow()
{
    // The clock alone sets the angle, so spinners painted together turn in step; 250 ms into a
    // second gives 90, and the result stays within 0..359.
    return int((QDateTime::currentMSecsSinceEpoch() % 1000) * 360 / 1000);
}

void Spinner::showEvent(QShowEvent *event)
{
    m_animation->start();
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent *event)
{
    m_animation->stop();
    QWidget::hideEvent(event);
}

QWidget *makeSpinnerPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new Spinner(36, page), 0, Qt::AlignCenter);
    return page;
}
