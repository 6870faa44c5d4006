/*
 * Carries the server's error replies into a form: a field's first message goes to the target
 * registered under that field's name, and a reply's general text is taken out of its JSON.
 */
#include "features/profile/form_replies.h"

#include "widgets/form_field.h"

#include <QPointer>
#include <algorithm>
#include <nlohmann/json.hpp>

FieldErrorTarget fieldTarget(const QString &field, FormField *formField)
{
    // Held weakly, because a reply can arrive after the form is gone; the message is then dropped.
    return {field, [formField = QPointer<FormField>(formField)](const QString &message) {
                if (formField) {
                    formField->setError(message);
                }
            }};
}

bool showFieldErrors(const FieldErrors &errors, const QList<FieldErrorTarget> &targets)
{
    bool shown = false;
    bool allShown = true;
    for (const auto &[field, messages] : errors) {
        if (messages.isEmpty()) {
            continue;
        }
        const auto target = std::find_if(targets.cbegin(), targets.cend(),
                                          [&](const FieldErrorTarget &t) { return t.field == field; });
        if (target == targets.cend()) {
            allShown = false;
            continue;
        }
        target->show(messages.constFirst());
        shown = true;
    }
    // With errors for "email" and "phone" but a target for "email" alone, the email message is
    // shown and the result is still false.
    return shown && allShown;
}

std::optional<QString> replyMessage(const Json &reply)
{
    if (!reply.is_object()) {
        return std::nullopt;
    }
    const auto message = reply.find("message");
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (message == reply.end() || !message->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(message->get<std::string>());
}
