#pragma once

// What the account forms read from the server's replies: messages and field errors.

#include "core/api_exception.h"
#include "core/json_fwd.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class FormField;

/// Where a form shows the messages the server gave for one of its fields.
struct FieldErrorTarget
{
    QString field;
    std::function<void(const QString &)> show;
};

/// A target that shows the message under `formField`.
[[nodiscard]] FieldErrorTarget fieldTarget(const QString &field, FormField *formField);

/// Shows the first message of each field of `errors` through that field's target. True when
/// every field with messages had a target, so no message of the reply is left unshown; false
/// for a reply without field messages.
bool showFieldErrors(const FieldErrors &errors, const QList<FieldErrorTarget> &targets);

/// The reply's "message" when the reply is an object holding a text there.
[[nodiscard]] std::optional<QString> replyMessage(const Json &reply);
