#pragma once

#include "widgets/async_value_view.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

/// How the learning administration words what its actions did.
namespace learning_feedback {

/// Awaits `request`. A refusal leaves worded as the learning screens word one: its message
/// becomes the first message of the first field the server named, else stays its own.
[[nodiscard]] QCoro::Task<QString> worded(QCoro::Task<QString> request);

/// How the learning screens word a failed read: a refusal by its first field error, else the
/// failure's own text, in red, with "Retry" where the view can read again.
[[nodiscard]] AsyncValueViewBase::ErrorLook readLook();

/// A refresh action that runs `load` while `owner` lives: a read begun afresh, the spinner
/// showing until its reply, where a refresh would keep the reply shown meanwhile.
[[nodiscard]] AsyncValueViewBase::Refresh readAgain(QObject *owner, std::function<void()> load);

} // namespace learning_feedback
