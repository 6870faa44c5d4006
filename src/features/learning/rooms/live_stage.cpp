/*
 * Shows one video track scaled to fit, and swaps it for a centred waiting note whenever the track
 * is null.
 */
#include "features/learning/rooms/live_stage.h"

#include "theme/theme_colors.h"
#include "widgets/media/media_video_view.h"
#include "widgets/text/labels.h"

#include <QLabel>

LiveStage::LiveStage(QWidget *parent)
    : QWidget(parent)
    , m_video(new MediaVideoView(this))
    , m_waiting(labels::styled(QStringLiteral("Waiting for the host to share video..."),
          { 15, QFont::Normal, ThemeColors::liveMuted }, this))
{
    setObjectName(QStringLiteral("liveStage"));
    m_waiting->setObjectName(QStringLiteral("stageWaiting"));
    m_waiting->setAlignment(Qt::AlignCenter);
    m_video->setObjectName(QStringLiteral("stageVideo"));
    m_video->setFit(MediaVideoView::Fit::Contain);
    m_video->hide();
    setMinimumHeight(120);
}

void LiveStage::setTrack(std::shared_ptr<MediaVideoTrack> track)
{
    // Read before the move below, which leaves `track` null.
    const bool shown = track != nullptr;
    m_video->setTrack(std::move(track));
    m_video->setVisible(shown);
    m_waiting->setVisible(!shown);
}

void LiveStage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the two children, so they are placed by hand on each resize. The note
    // keeps 16 px clear on all sides: a stage 400 px wide gives it 368.
    m_waiting->setGeometry(rect().adjusted(16, 16, -16, -16));
    m_video->setGeometry(rect());
}
