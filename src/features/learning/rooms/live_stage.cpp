#include "features/learning/rooms/live_stage.h"

#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QLabel>

LiveStage::LiveStage(QWidget *parent)
    : QWidget(parent)
    , m_waiting(labels::styled(QStringLiteral("Waiting for the host to share video..."),
          { 15, QFont::Normal, ThemeColors::liveMuted }, this))
{
    setObjectName(QStringLiteral("liveStage"));
    m_waiting->setObjectName(QStringLiteral("stageWaiting"));
    m_waiting->setAlignment(Qt::AlignCenter);
    setMinimumHeight(120);
}

void LiveStage::attach(MediaRoom &room)
{
    detach();
    m_video = room.createVideoView(this);
    m_video->setObjectName(QStringLiteral("stageVideo"));
    m_video->setFit(MediaVideoView::Fit::Contain);
    m_video->setGeometry(rect());
    m_video->hide();
    m_waiting->show();
}

void LiveStage::detach()
{
    delete m_video;
}

void LiveStage::setTrack(std::shared_ptr<MediaVideoTrack> track)
{
    const bool shown = track != nullptr;
    if (m_video) {
        m_video->setTrack(std::move(track));
        m_video->setVisible(shown);
    }
    m_waiting->setVisible(!shown);
}

void LiveStage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_waiting->setGeometry(rect().adjusted(16, 16, -16, -16));
    if (m_video) {
        m_video->setGeometry(rect());
    }
}
