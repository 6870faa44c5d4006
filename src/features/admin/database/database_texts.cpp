/*
 * Turns the numbers and the health status of the database page into short English texts and badge
 * words.
 */
#include "features/admin/database/database_texts.h"

#include "core/format.h"
#include "models/admin/admin_database.h"

#include <cmath>

namespace database_texts {

QString badgeWord(DbHealthStatus status)
{
    switch (status) {
    case DbHealthStatus::Stable:
        return QStringLiteral("active");
    case DbHealthStatus::Attention:
        return QStringLiteral("pending");
    default:
        return QStringLiteral("rejected");
    }
}

QString sizeText(double megabytes)
{
    return format::realText(megabytes) + QStringLiteral(" MB");
}

QString kilobytes(qint64 bytes)
{
    // Adding 0.5 before the floor rounds halves up: 1535 bytes give 1.499 + 0.5 and so 1, while
    // 512 give exactly 1.0; from 511 down the text is "0 KB".
    const auto whole = qint64(std::floor(double(bytes) / 1024.0 + 0.5));
    return QString::number(whole) + QStringLiteral(" KB");
}

QString applyLabel(qsizetype count)
{
    return QStringLiteral("Apply ") + QString::number(count) + QStringLiteral(" change(s)");
}

QString applyTitle(qsizetype count)
{
    return QStringLiteral("Apply ") + QString::number(count) + QStringLiteral(" schema change(s)?");
}

} // namespace database_texts
