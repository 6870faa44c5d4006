#pragma once

#include <QString>
#include <optional>

/// The media server's address from a join reply as the room may dial it: a secure WebSocket
/// address ("wss://", an "https://" one becomes "wss://") with a host. Anything else gives
/// nothing, so no room is made for it. The address may carry signalling secrets in its query:
/// never log or show it.
[[nodiscard]] std::optional<QString> mediaServerAddress(const QString &serverUrl);
