#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <utility>

/// Field name to its messages, in the order the server sent them.
using FieldErrors = QList<std::pair<QString, QStringList>>;

/// The one error type of an exchange with the platform; screens show message().
class ApiException : public std::exception
{
public:
    explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt,
        std::optional<FieldErrors> errors = std::nullopt);

    [[nodiscard]] const QString &message() const { return m_message; }
    /// Absent for transport failures that carry no reply.
    [[nodiscard]] std::optional<int> statusCode() const { return m_statusCode; }
    /// Absent when the reply had no map of field errors.
    [[nodiscard]] const std::optional<FieldErrors> &errors() const { return m_errors; }

    /// The first message for `field`, or an empty text when it has none.
    [[nodiscard]] QString firstError(const QString &field) const;
    /// The first message of any field in reply order, or an empty text when there is none.
    [[nodiscard]] QString firstFieldError() const;

    [[nodiscard]] const char *what() const noexcept override;

private:
    QString m_message;
    std::optional<int> m_statusCode;
    std::optional<FieldErrors> m_errors;
    QByteArray m_what;
};

/// The first message of the first field the server named, else the exception's message.
[[nodiscard]] QString strictFieldError(const ApiException &error);
/// The first message of any field, in reply order, else the exception's message.
[[nodiscard]] QString anyFieldError(const ApiException &error);

/// The text a form shows for a failure: anyFieldError() of an ApiException; for any other
/// failure (null) "Something went wrong. Try again.".
[[nodiscard]] QString formErrorText(const ApiException *error);

/// The text a screen shows for a failure: an ApiException's message, otherwise
/// "Something went wrong. Please try again." (details of other failures are not for members).
[[nodiscard]] QString describeError(const std::exception_ptr &error);
