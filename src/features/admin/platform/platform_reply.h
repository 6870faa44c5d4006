#pragma once

#include <QCoro/QCoroTask>
#include <QString>

struct ServerMessage;

namespace platform_reply {

/// What the admin action shows for `request`: the server's "message", else nothing (the
/// action's notice, "Saved." on these screens). A refusal leaves named by its first field
/// message, as these screens word every refusal.
[[nodiscard]] QCoro::Task<QString> said(QCoro::Task<ServerMessage> request);

} // namespace platform_reply
