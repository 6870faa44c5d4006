#pragma once

#include <QString>
#include <optional>

/// How table tests write the values they compare as text: an absent value reads "absent".
namespace shown_values {

/// Stands for a parse that fails.
inline const QString kFails = QStringLiteral("<fails>");

inline QString shown(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("absent");
}

inline QString shown(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("absent");
}

inline QString shown(const std::optional<bool> &value)
{
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false"))
                 : QStringLiteral("absent");
}

} // namespace shown_values
