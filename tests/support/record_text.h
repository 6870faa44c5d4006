#pragma once

#include <QString>
#include <optional>

/// How record tests write what they read, so one table row can hold any record's result.
namespace record_text {

/// The result of a row whose input does not parse.
inline const QString kFails = QStringLiteral("<fails>");

inline QString shown(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("absent");
}

inline QString shown(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("absent");
}

} // namespace record_text
