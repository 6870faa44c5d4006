/*
 * Holds a failure's message, optional status and optional field errors, and picks from them the
 * one text a screen or form shows. The lookups pass over fields with an empty message list, except
 * strictFieldError, which looks at the first field alone.
 */
#include "core/api_exception.h"

// m_what is a UTF-8 copy made up front, so what() can return a pointer without allocating; it
// stays valid as long as the exception.
ApiException::ApiException(
    QString message, std::optional<int> statusCode, std::optional<FieldErrors> errors)
    : m_message(std::move(message))
    , m_statusCode(statusCode)
    , m_errors(std::move(errors))
    , m_what(m_message.toUtf8())
{ }

QString ApiException::firstError(const QString &field) const
{
    if (m_errors) {
        for (const auto &[name, messages] : *m_errors) {
            if (name == field && !messages.isEmpty()) {
                return messages.first();
            }
        }
    }
    return {};
}

QString ApiException::firstFieldError() const
{
    if (m_errors) {
        for (const auto &entry : *m_errors) {
            if (!entry.second.isEmpty()) {
                return entry.second.first();
            }
        }
    }
    return {};
}

const char *ApiException::what() const noexcept
{
    return m_what.constData();
}

// With email:[] followed by name:["Required"], this returns the exception's message, whereas
// anyFieldError() returns "Required".
QString strictFieldError(const ApiException &error)
{
    const auto &errors = error.errors();
    if (errors && !errors->isEmpty() && !errors->first().second.isEmpty()) {
        return errors->first().second.first();
    }
    return error.message();
}

QString anyFieldError(const ApiException &error)
{
    const QString found = error.firstFieldError();
    return found.isEmpty() ? error.message() : found;
}

QString formErrorText(const ApiException *error)
{
    return error ? anyFieldError(*error) : QStringLiteral("Something went wrong. Try again.");
}

QString describeError(const std::exception_ptr &error)
{
    // Rethrowing reveals the type behind the pointer; a null pointer skips it and gets the general
    // text.
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const ApiException &e) {
        return e.message();
    } catch (...) { }
    return QStringLiteral("Something went wrong. Please try again.");
}
