/*
 * Paints a thin bar in one of two ways, depending on whether m_fraction holds a value. Setting the
 * fraction, showing and hiding all end in updateAnimation(), so the endless animation runs only
 * while the widget is visible and the amount is unknown. Painting reads the animation's current
 * value itself; the change signal merely asks for a repaint.
 */
#include "widgets/busy_line.h"

#include "theme/theme_colors.h"

#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

BusyLine::BusyLine(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("busyLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1200);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void BusyLine::setFraction(std::optional<double> fraction)
{
    // Values outside the range are pulled in before they are stored: 1.3 is kept, and returned by
    // fraction(), as 1.0.
    if (fraction) {
        fraction = std::clamp(*fraction, 0.0, 1.0);
    }
    m_fraction = fraction;
    updateAnimation();
    update();
}

void BusyLine::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateAnimation();
}

void BusyLine::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateAnimation();
}

void BusyLine::updateAnimation()
{
    // start() does nothing to an animation already running, so repeated calls do not make the
    // segment jump.
    if (isVisible() && !m_fraction) {
        m_animation->start();
    } else {
        m_animation->stop();
    }
}

void BusyLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeColors::chipSelected);
    if (m_fraction) {
        painter.fillRect(QRectF(0, 0, width() * *m_fraction, height()), ThemeColors::primary);
        return;
    }
    const double t = m_animation->currentValue().toDouble();
    const double segment = width() * 0.35;
    // The segment enters from beyond the left edge and leaves past the right one: at width 100 it
    // is 35 wide and x runs from -35 to 100.
    const double x = -segment + t * (width() + segment);
    painter.fillRect(QRectF(x, 0, segment, height()), ThemeColors::primary);
}
