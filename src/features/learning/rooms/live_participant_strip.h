#pragma once

#include "core/media/media_room.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>

class MediaVideoView;
class QHBoxLayout;

/// One person of the media room: their camera covering the tile, else their initial; a green
/// frame while they speak; a crossed-out microphone while muted; their name along the bottom.
class LiveParticipantTile : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 110;
    static constexpr int kHeight = 84;

    explicit LiveParticipantTile(QWidget *parent = nullptr);

    /// The tile makes its video view the first time it has a camera to show.
    void setParticipant(const MediaParticipant &participant, bool isLocal);

    [[nodiscard]] const QString &displayName() const { return m_name; }
    [[nodiscard]] bool isSpeaking() const { return m_speaking; }
    [[nodiscard]] bool isMuted() const { return m_muted; }
    /// The camera shown, none when the initial is.
    [[nodiscard]] const std::shared_ptr<MediaVideoTrack> &camera() const { return m_camera; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Overlay;

    QString m_name;
    bool m_speaking = false;
    bool m_muted = false;
    std::shared_ptr<MediaVideoTrack> m_camera;
    QPointer<MediaVideoView> m_video;
    Overlay *m_overlay;
};

/// The row of tiles under the stage: the others in the room's order, then the member. Tiles
/// are kept per identity and updated in place as the room changes.
class LiveParticipantStrip : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kHeight = 92;

    explicit LiveParticipantStrip(QWidget *parent = nullptr);

    void setParticipants(
        const QList<MediaParticipant> &remote, const std::optional<MediaParticipant> &local);
    /// Drops every tile (and its video view): the room they came from is going.
    void clear();

    /// In the order shown.
    [[nodiscard]] QList<LiveParticipantTile *> tiles() const;

private:
    QWidget *m_row;
    QHBoxLayout *m_layout;
    QHash<QString, LiveParticipantTile *> m_tiles;
};
