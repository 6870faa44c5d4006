/*
 * Turns optional date-times, second counts and words into display text, keeping no state.
 */
#include "features/admin/learning/learning_texts.h"

#include "core/format.h"

namespace learning_texts {

QString when(const std::optional<QDateTime> &at, const QString &pattern)
{
    return at ? format::dateTime(*at, pattern) : QStringLiteral("—");
}

QString duration(qint64 seconds)
{
    // Negative counts land here too, so -5 becomes "-5s".
    if (seconds < 60) {
        return QString::number(seconds) + u's';
    }
    return format::hoursMinutes(seconds);
}

QString capital(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace learning_texts
