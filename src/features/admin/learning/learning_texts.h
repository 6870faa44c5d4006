#pragma once

// How the learning extras word dates, durations and status words.

#include <QDateTime>
#include <QString>
#include <optional>

namespace learning_texts {

/// The date-time in local time with `pattern`; "—" when absent or unreadable.
[[nodiscard]] QString when(
    const std::optional<QDateTime> &at, const QString &pattern = QStringLiteral("d MMM y HH:mm"));
/// Seconds as "59s" below a minute, else as hours and minutes ("1h 0m").
[[nodiscard]] QString duration(qint64 seconds);
/// `text` with its first character in upper case.
[[nodiscard]] QString capital(const QString &text);

} // namespace learning_texts
