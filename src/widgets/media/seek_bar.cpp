/*
 * Turns pointer and arrow-key input into playback positions in milliseconds and paints them as a
 * track with a thumb. The mouse handlers map x through positionAt() and pass the result to
 * showThumbAt(), which stores it, repaints and, during a drag, emits scrubbed(). seekRequested()
 * goes out on release or on an arrow key, and the owner has to carry out the seek. Until a
 * duration above zero is set, neither presses nor arrow keys move the thumb.
 */
#include "widgets/media/seek_bar.h"

#include "theme/theme_colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace seek_bar {
constexpr int kThumb = 12;
constexpr qint64 kKeyStepMs = 5000;
} // namespace seek_bar

SeekBar::SeekBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(24);
    setMinimumWidth(120);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Playback position"));
}

void SeekBar::setDuration(qint64 ms)
{
    m_duration = std::max<qint64>(0, ms);
    update();
}

void SeekBar::setPosition(qint64 ms)
{
    // Reports from the player are dropped during a drag, or they would pull the thumb away from
    // the pointer.
    if (!m_dragging) {
        m_position = ms;
        update();
    }
}

void SeekBar::setBuffered(double fraction)
{
    m_buffered = std::clamp(fraction, 0.0, 1.0);
    update();
}

void SeekBar::paintEvent(QPaintEvent *)
{
    using seek_bar::kThumb;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by a full thumb width at each end, so the thumb is not clipped even at its larger
    // radius of 8; positionAt() must use the same inset.
    const QRectF track(kThumb, height() / 2.0 - 2, width() - 2 * kThumb, 4);
    const auto bar = [&](double fraction, const QColor &color) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(
            QRectF(track.topLeft(), QSizeF(track.width() * fraction, track.height())), 2, 2);
    };
    bar(1.0, ThemeColors::withOpacity(ThemeColors::onPrimary, 0.24));
    bar(m_buffered, ThemeColors::withOpacity(ThemeColors::onPrimary, 0.45));
    const double played
        = std::clamp(m_duration > 0 ? double(m_position) / double(m_duration) : 0.0, 0.0, 1.0);
    bar(played, ThemeColors::onPrimary);
    const QPointF thumb(track.left() + track.width() * played, height() / 2.0);
    const double radius = kThumb / 2.0 + (hasFocus() || m_dragging ? 2 : 0);
    painter.setBrush(ThemeColors::onPrimary);
    painter.drawEllipse(thumb, radius, radius);
}

void SeekBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_duration > 0) {
        m_dragging = true;
        showThumbAt(positionAt(event->position().x()));
    }
}

void SeekBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        showThumbAt(positionAt(event->position().x()));
    }
}

void SeekBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        return;
    }
    // Cleared before showThumbAt(), so the release emits seekRequested() without one more
    // scrubbed().
    m_dragging = false;
    showThumbAt(positionAt(event->position().x()));
    Q_EMIT seekRequested(m_position);
}

void SeekBar::keyPressEvent(QKeyEvent *event)
{
    if (m_duration > 0 && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const qint64 step
            = event->key() == Qt::Key_Left ? -seek_bar::kKeyStepMs : seek_bar::kKeyStepMs;
        showThumbAt(std::clamp<qint64>(m_position + step, 0, m_duration));
        Q_EMIT seekRequested(m_position);
        return;
    }
    QWidget::keyPressEvent(event);
}

qint64 SeekBar::positionAt(qreal x) const
{
    using seek_bar::kThumb;
    // At a width of 224 the track is 200 wide, so x = 62 gives (62 - 12) / 200 = 0.25. The lower
    // bound of 1 keeps a very narrow widget from dividing by zero.
    const double fraction
        = std::clamp((x - kThumb) / std::max(1.0, width() - 2.0 * kThumb), 0.0, 1.0);
    return qint64(fraction * double(m_duration));
}

void SeekBar::showThumbAt(qint64 ms)
{
    m_position = ms;
    update();
    if (m_dragging) {
        Q_EMIT scrubbed(ms);
    }
}
