/*
 * Describes an error log as a card shape: the title is read through a member pointer, while the
 * corner badge and the lines below it are made by functions called with the log.
 */
#include "features/admin/error_logs/error_log_card.h"

#include "widgets/quib/quib_badge.h"

#include <QFontDatabase>

namespace error_log_card {

using Badge = admin_person_card::Badge;

Badge badgeOf(const ErrorLogRow &log)
{
    // A resolved log hides its count, however high.
    if (log.resolved) {
        return Badge::status(QStringLiteral("approved"));
    }
    return Badge::of(QString::number(log.occurrences) + QChar(0x00D7), QuibAppearance::danger);
}

QFont locationFont()
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    return mono;
}

AdminCardDelegate<ErrorLogRow>::Shape shape()
{
    return { .title = &ErrorLogRow::exception,
        .cornerBadge = [](const ErrorLogRow &log) { return std::optional(badgeOf(log)); },
        .subtitle =
            [](const ErrorLogRow &log) {
                // An empty message or a missing location adds no line, so the list holds up to two
                // entries.
                QList<admin_person_card::Line> lines;
                if (!log.message.isEmpty()) {
                    lines.append({ log.message, CardDelegate::smallColor(), std::nullopt, 2 });
                }
                if (log.location) {
                    lines.append({ *log.location, CardDelegate::smallColor(), locationFont() });
                }
                return lines;
            } };
}

} // namespace error_log_card
