#pragma once

#include <QCoro/QCoroTask>
#include <QString>

/// How the learning administration words what its actions did.
namespace learning_feedback {

/// Awaits `request`. A refusal leaves worded as the learning screens word one: its message
/// becomes the first message of the first field the server named, else stays its own.
[[nodiscard]] QCoro::Task<QString> worded(QCoro::Task<QString> request);

} // namespace learning_feedback
