#pragma once

#include "core/action_runner.h"

#include <QPointer>
#include <QString>
#include <functional>

class ApiException;

/// How the course administration reports what its actions did.
namespace learning_feedback {

/// A refusal's text: the first message of the first field the server named, else its message.
[[nodiscard]] QString errorText(const ApiException &error);

/// Shows `text` as a notice while `owner` is still there; nothing once it has gone.
void tell(const QPointer<QWidget> &owner, const QString &text);

/// Runs `work` for `owner` through the action runner; a refusal shows errorText() as a notice.
void run(QWidget *owner, actions::Work work, std::function<void(bool)> setBusy = {});

/// The failure handling of run(), for the runner's other entries (runWithReason).
[[nodiscard]] actions::Options options(QWidget *owner, std::function<void(bool)> setBusy = {});

} // namespace learning_feedback
