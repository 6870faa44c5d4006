#pragma once

#include <QString>

enum class DbHealthStatus;

/// What the database page writes for the server's numbers and words.
namespace database_texts {

/// The status word its badge is given: "active" for "stable", "pending" for "attention",
/// "rejected" for anything else.
[[nodiscard]] QString badgeWord(DbHealthStatus status);
/// The size in its shortest form with a decimal point, and " MB": 12 → "12.0 MB".
[[nodiscard]] QString sizeText(double megabytes);
/// Bytes as whole kilobytes, halves up: 1536 → "2 KB".
[[nodiscard]] QString kilobytes(qint64 bytes);
/// "Apply 3 change(s)".
[[nodiscard]] QString applyLabel(qsizetype count);
/// "Apply 3 schema change(s)?".
[[nodiscard]] QString applyTitle(qsizetype count);

} // namespace database_texts
