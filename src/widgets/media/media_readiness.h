#pragma once

#include <QCoro/QCoroTask>
#include <chrono>
#include <optional>

class QMediaPlayer;
class QObject;

/// Whether `player`, given its source just now, has loaded its media (true) or given up on it
/// (false); nothing while it is still loading or buffering towards the first load.
[[nodiscard]] std::optional<bool> mediaPreparation(const QMediaPlayer &player);

/// Ends with true once `player` has loaded its media; false when it gave up on it, when
/// `owner` or the player went first (a player still loading must not hold the wait), or when
/// `limit` passed first.
QCoro::Task<bool> whenMediaReady(QMediaPlayer *player, const QObject *owner,
    std::optional<std::chrono::milliseconds> limit = std::nullopt);
