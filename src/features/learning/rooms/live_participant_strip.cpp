/*
 * Shows the people in the class as a row of tiles, keyed by identity so that a person keeps the
 * same tile, and its video view, from one update to the next. setParticipants() matches the new
 * list against the existing tiles, moves or creates what is needed and deletes the rest. Each tile
 * copies what it paints from the participant and draws in three layers: its own background and
 * avatar, the video view, and an overlay with the name, the muted icon and the speaking frame.
 */
#include "features/learning/rooms/live_participant_strip.h"

#include "features/learning/rooms/live_class_rules.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/media/media_video_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace live_participant_strip {

constexpr int kRadius = 10;
constexpr int kAvatar = 40;
constexpr int kFrame = 2;
constexpr int kMicIcon = 14;

QFont nameFont()
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

QFont initialFont()
{
    QFont font;
    font.setPixelSize(18);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace live_participant_strip

/// Drawn above the video: the speaking frame and the bottom line.
class LiveParticipantTile::Overlay : public QWidget
{
public:
    explicit Overlay(LiveParticipantTile *tile)
        : QWidget(tile)
        , m_tile(tile)
    {
        // The overlay covers the whole tile, so without this it would take the mouse events meant
        // for what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace live_participant_strip;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half the frame's 2 pixel pen, which would otherwise be cut off at the widget's
        // edge.
        const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_tile->m_speaking) {
            painter.setPen(QPen(ThemeColors::success, kFrame));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(area, kRadius, kRadius);
        }
        const QFont font = nameFont();
        const QFontMetrics metrics(font);
        // The taller of icon and text sets the line, so both can be centred on it, 6 pixels above
        // the bottom.
        const int line = std::max(kMicIcon, metrics.height());
        int left = 8;
        const int top = height() - 6 - line;
        if (m_tile->m_muted) {
            const qreal dpr = devicePixelRatioF();
            painter.drawPixmap(QRect(left, top + (line - kMicIcon) / 2, kMicIcon, kMicIcon),
                Icons::pixmap(u"mic_off", ThemeColors::onLive, kMicIcon, dpr));
            left += kMicIcon + 3;
        }
        painter.setFont(font);
        painter.setPen(ThemeColors::onLive);
        // When muted, left is 8 + 14 + 3 = 25, so a tile 120 wide leaves 120 - 8 - 25 = 87 for the
        // name. The lower bound of 1 keeps the width positive.
        const QRect text(left, top, std::max(1, width() - 8 - left), line);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(m_tile->m_name, Qt::ElideRight, text.width()));
    }

private:
    LiveParticipantTile *m_tile;
};

LiveParticipantTile::LiveParticipantTile(QWidget *parent)
    : QWidget(parent)
    , m_overlay(new Overlay(this))
{
    setFixedSize(kWidth, kHeight);
}

void LiveParticipantTile::setParticipant(const MediaParticipant &participant, bool isLocal)
{
    m_name = tileName(participant, isLocal);
    m_speaking = participant.isSpeaking;
    m_muted = tileMuted(participant);
    m_camera = tileCamera(participant);
    setAccessibleName(m_name);
    // The video view is made when a camera first appears and is kept, hidden, when the camera goes
    // off. A new child is stacked above its siblings, so the overlay has to be raised again, and
    // the geometry is set by hand because the tile has no layout.
    if (m_camera && !m_video) {
        m_video = new MediaVideoView(this);
        m_video->setFit(MediaVideoView::Fit::Cover);
        m_video->setGeometry(rect());
        m_overlay->raise();
    }
    if (m_video) {
        m_video->setTrack(m_camera);
        m_video->setVisible(m_camera != nullptr);
    }
    update();
    m_overlay->update();
}

void LiveParticipantTile::paintEvent(QPaintEvent *)
{
    using namespace live_participant_strip;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(ground, ThemeColors::liveTile);
    // With a camera the video view covers this area, so the avatar is left out.
    if (m_camera) {
        return;
    }
    // Sits 8 pixels above the middle to make room for the name line: in a tile 90 high its top is
    // (90 - 40) / 2 - 8 = 17.
    const QRectF avatar(
        (width() - kAvatar) / 2.0, (height() - kAvatar) / 2.0 - 8, kAvatar, kAvatar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeColors::primary);
    painter.drawEllipse(avatar);
    painter.setFont(initialFont());
    painter.setPen(ThemeColors::onLive);
    painter.drawText(avatar, Qt::AlignCenter, tileInitial(m_name));
}

void LiveParticipantTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_video) {
        m_video->setGeometry(rect());
    }
    // The overlay is in no layout either, so this is where it gets its size.
    m_overlay->setGeometry(rect());
}

LiveParticipantStrip::LiveParticipantStrip(QWidget *parent)
    : QScrollArea(parent)
    , m_row(new QWidget)
    , m_layout(new QHBoxLayout(m_row))
{
    setObjectName(QStringLiteral("participantStrip"));
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_layout->setContentsMargins(8, 4, 8, 4);
    m_layout->setSpacing(8);
    // Stays the last item, since tiles are inserted in front of it, and so packs them to the left.
    m_layout->addStretch(1);
    setWidget(m_row);
    // After setWidget(), which turns it on: the room's black shows through.
    m_row->setAutoFillBackground(false);
}

// The member's own tile comes after the remote ones. Identities are the keys, so this relies on
// each one appearing once across both arguments.
void LiveParticipantStrip::setParticipants(
    const QList<MediaParticipant> &remote, const std::optional<MediaParticipant> &local)
{
    QList<MediaParticipant> shown = remote;
    if (local) {
        shown << *local;
    }
    QHash<QString, LiveParticipantTile *> kept;
    for (int i = 0; i < shown.size(); ++i) {
        const MediaParticipant &participant = shown[i];
        // Taking the tile out of the old map means that whatever is left there after the loop
        // belongs to people who are gone.
        LiveParticipantTile *tile = m_tiles.take(participant.identity);
        if (!tile) {
            tile = new LiveParticipantTile(m_row);
            tile->setObjectName(QStringLiteral("participantTile"));
        }
        const bool isLocal = local && participant.identity == local->identity;
        tile->setParticipant(participant, isLocal);
        // Only a tile out of place is moved; a new one has index -1 and is inserted. If B leaves
        // A, B, C, then C is found at 2, goes to 1, and B is pushed behind it until it is deleted
        // below.
        if (m_layout->indexOf(tile) != i) {
            m_layout->removeWidget(tile);
            m_layout->insertWidget(i, tile);
        }
        tile->show();
        kept.insert(participant.identity, tile);
    }
    // Deleting a widget also takes it out of the layout, so only the kept tiles and the stretch
    // remain.
    qDeleteAll(m_tiles);
    m_tiles = kept;
}

void LiveParticipantStrip::clear()
{
    qDeleteAll(m_tiles);
    // The hash still holds the deleted pointers, which the next setParticipants() would take for
    // live tiles.
    m_tiles.clear();
}

// Walks the layout because the hash has no order. The stretch has no widget, so the cast gives
// null and it is skipped.
QList<LiveParticipantTile *> LiveParticipantStrip::tiles() const
{
    QList<LiveParticipantTile *> ordered;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (auto *tile = qobject_cast<LiveParticipantTile *>(m_layout->itemAt(i)->widget())) {
            ordered << tile;
        }
    }
    return ordered;
}
