#pragma once

#include <QString>

#include <optional>

namespace media_engine {

/// The address the media library may connect to for `serverUrl`: a wss address as it is, an
/// https one as wss; a plain ws one only to this machine and only when `allowPlainLoopback`
/// (tests). Nothing for any other.
[[nodiscard]] std::optional<QString> signallingUrl(
    const QString &serverUrl, bool allowPlainLoopback);
/// `url` fit for a log line: no user, query or fragment.
[[nodiscard]] QString loggableUrl(const QString &url);

} // namespace media_engine
