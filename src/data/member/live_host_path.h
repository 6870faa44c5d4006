#pragma once

#include <QString>
#include <QtGlobal>

/// Where a host action goes under a live class: only the server's fixed shapes, with people
/// and guests named by their integer id, so nothing from a reply can reshape the path.
class LiveHostPath
{
public:
    /// The right switches of one person: "participants/<id>/permissions".
    [[nodiscard]] static LiveHostPath personRights(qint64 userId);
    /// "participants/<id>/mute", with the kind in the body.
    [[nodiscard]] static LiveHostPath mutePerson(qint64 userId);
    [[nodiscard]] static LiveHostPath lowerHand(qint64 userId);
    [[nodiscard]] static LiveHostPath removePerson(qint64 userId);
    [[nodiscard]] static LiveHostPath admitGuest(qint64 userId);
    [[nodiscard]] static LiveHostPath denyGuest(qint64 userId);
    [[nodiscard]] static LiveHostPath admitAllGuests();
    /// The guest link and its waiting room.
    [[nodiscard]] static LiveHostPath guestLink();
    /// Shuffling people into breakout rooms.
    [[nodiscard]] static LiveHostPath breakouts();
    [[nodiscard]] static LiveHostPath openBreakouts();
    [[nodiscard]] static LiveHostPath closeBreakouts();

    /// Relative to the class, e.g. "guests/7/admit".
    [[nodiscard]] const QString &text() const { return m_text; }

    friend bool operator==(const LiveHostPath &, const LiveHostPath &) = default;

private:
    explicit LiveHostPath(QString text)
        : m_text(std::move(text))
    { }

    QString m_text;
};
