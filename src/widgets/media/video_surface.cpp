/*
 * Switches between the player's own view widget and a painted last frame, according to the
 * player's value. Each changed() signal leads to follow(), which updates the spinner delay, the
 * aspect ratio and what is visible, then asks for a repaint. place() fits the view and the spinner
 * to videoRect() after a resize or a new aspect ratio. Clicks and keys only emit tapped(), and the
 * owner decides what that does to the player. The player and its view are held through QPointer,
 * as either may be deleted before the surface.
 */
#include "widgets/media/video_surface.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/media/video_player.h"
#include "widgets/spinner.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace video_surface {
constexpr int kDisc = 72;
constexpr int kDiscIcon = 48;
constexpr int kCircleIcon = 80;
constexpr int kSpinner = 40;
constexpr int kSpinnerDelayMs = 400;
} // namespace video_surface

VideoSurface::VideoSurface(VideoPlayer &player, PlayMark mark, Sizing sizing, QWidget *parent)
    : QWidget(parent)
    , m_player(&player)
    , m_view(player.view())
    , m_mark(mark)
    , m_sizing(sizing)
    , m_spinner(new Spinner(video_surface::kSpinner, this))
    , m_spinnerDelay(new QTimer(this))
{
    setObjectName(QStringLiteral("videoSurface"));
    setAccessibleName(QStringLiteral("Video"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding,
        sizing == Sizing::fill ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    m_spinner->setColor(ThemeColors::onPrimary);
    m_spinner->hide();
    m_spinnerDelay->setSingleShot(true);
    m_spinnerDelay->setInterval(video_surface::kSpinnerDelayMs);
    connect(m_spinnerDelay, &QTimer::timeout, this, [this] {
        // Buffering is read again when the delay ends. m_waiting has to be set before follow(),
        // which then shows the spinner and does not start the timer again.
        m_waiting = m_player && m_player->value().buffering;
        follow();
    });
    if (m_view) {
        m_view->setParent(this);
        // The view is a child that receives its own mouse events, so clicks on it reach the
        // surface through this filter.
        m_view->installEventFilter(this);
        m_view->hide();
    }
    connect(&player, &VideoPlayer::changed, this, &VideoSurface::follow);
    connect(&player, &VideoPlayer::frameChanged, this, [this] {
        // A new frame matters here only while the surface paints lastFrame() itself.
        if (!m_view || m_view->isHidden()) {
            update();
        }
    });
    follow();
}

VideoSurface::~VideoSurface() = default;

void VideoSurface::setSpinnerDelay(int ms)
{
    m_spinnerDelay->setInterval(ms);
}

bool VideoSurface::hasHeightForWidth() const
{
    return m_sizing == Sizing::followWidth;
}

int VideoSurface::heightForWidth(int width) const
{
    return int(std::lround(width / m_aspect));
}

QSize VideoSurface::sizeHint() const
{
    return { 640, heightForWidth(640) };
}

QRect VideoSurface::videoRect() const
{
    if (m_sizing == Sizing::followWidth) {
        return rect();
    }
    // Fits by width first and by height if that is too tall: at 16:9, a surface of 800 x 360 would
    // need a height of 450, so the area becomes 640 x 360, centred.
    QSize fitted(width(), int(std::lround(width() / m_aspect)));
    if (fitted.height() > height()) {
        fitted = QSize(int(std::lround(height() * m_aspect)), height());
    }
    QRect area({}, fitted);
    area.moveCenter(rect().center());
    return area;
}

bool VideoSurface::showsPlayMark() const
{
    return m_player && !m_player->value().playing;
}

bool VideoSurface::showsSpinner() const
{
    // isHidden() reads the spinner's own flag, so the answer does not depend on whether the window
    // is on screen.
    return !m_spinner->isHidden();
}

void VideoSurface::follow()
{
    if (!m_player) {
        return;
    }
    const VideoPlayerValue &value = m_player->value();
    if (!value.buffering) {
        m_spinnerDelay->stop();
        m_waiting = false;
    } else if (!m_waiting && !m_spinnerDelay->isActive()) {
        // Started once per stall: restarting it on each change would let frequent updates put the
        // spinner off again and again.
        m_spinnerDelay->start();
    }
    const double aspect = value.shownAspectRatio();
    if (aspect != m_aspect) {
        m_aspect = aspect;
        // heightForWidth() depends on the aspect ratio, so the layout has to ask again. place() is
        // still called directly, because the size may stay as it is and bring no resizeEvent().
        updateGeometry();
        place();
    }
    m_spinner->setVisible(m_waiting);
    if (m_view) {
        // The view gives way during a wait even if the player counts as playing, which leaves the
        // last frame as the ground for the spinner.
        m_view->setVisible(value.playing && !m_waiting);
    }
    update();
}

void VideoSurface::place()
{
    const QRect area = videoRect();
    if (m_view) {
        m_view->setGeometry(area);
    }
    m_spinner->move(area.center() - QPoint(m_spinner->width() / 2, m_spinner->height() / 2));
}

void VideoSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // With the view showing, only the black around it is needed.
    if (!m_player || (m_view && !m_view->isHidden())) {
        return;
    }
    const QRect area = videoRect();
    const QImage frame = m_player->lastFrame();
    if (!frame.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, frame);
    }
    if (!showsPlayMark() || m_waiting) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal dpr = devicePixelRatioF();
    if (m_mark == PlayMark::disc) {
        using video_surface::kDisc;
        using video_surface::kDiscIcon;
        const QRect disc(area.center() - QPoint(kDisc / 2, kDisc / 2), QSize(kDisc, kDisc));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 140));
        painter.drawEllipse(disc);
        painter.drawPixmap(QRect(disc.center() - QPoint(kDiscIcon / 2, kDiscIcon / 2),
                               QSize(kDiscIcon, kDiscIcon)),
            Icons::pixmap(u"play_arrow", ThemeColors::onPrimary, kDiscIcon, dpr));
    } else {
        using video_surface::kCircleIcon;
        painter.drawPixmap(QRect(area.center() - QPoint(kCircleIcon / 2, kCircleIcon / 2),
                               QSize(kCircleIcon, kCircleIcon)),
            Icons::pixmap(u"play_circle_filled", ThemeColors::onPrimary, kCircleIcon, dpr));
    }
}

void VideoSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void VideoSurface::mousePressEvent(QMouseEvent *event)
{
    // Accepting the left press makes the matching release arrive here; other buttons pass on to
    // the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void VideoSurface::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the surface cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
    }
}

void VideoSurface::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter) {
        Q_EMIT tapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool VideoSurface::eventFilter(QObject *watched, QEvent *event)
{
    // Clicks on the moving picture are clicks on the surface.
    if (watched == m_view && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Q_EMIT tapped();
        // Consumed, because a release the view ignored would go on to its parent, this surface,
        // and emit tapped() twice.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
