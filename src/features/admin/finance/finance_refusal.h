#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace finance_refusal {

/// Awaits `send`; a refusal leaves worded as the finance and HR screens word one: the first
/// message of its field errors, else its message. For an AdminAction's send, which shows a
/// refusal's message as it is.
[[nodiscard]] QCoro::Task<QString> fieldFirst(QCoro::Task<QString> send);

} // namespace finance_refusal
