#include "features/admin/database/database_texts.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace database_texts {

QString badgeWord(const QString &status)
{
    if (status == QLatin1String("stable")) {
        return QStringLiteral("active");
    }
    if (status == QLatin1String("attention")) {
        return QStringLiteral("pending");
    }
    return QStringLiteral("rejected");
}

QString sizeText(double megabytes)
{
    // The shared text form writes a whole real as "12.0" and any other in its shortest form.
    QString number = json::textForm(Json(megabytes));
    if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e'))) {
        number += QStringLiteral(".0");
    }
    return number + QStringLiteral(" MB");
}

QString kilobytes(qint64 bytes)
{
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
