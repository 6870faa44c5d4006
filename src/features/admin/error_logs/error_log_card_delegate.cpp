/*
 * Lays out and paints error logs as cards whose height depends on their content. layoutFor does
 * the measuring for both jobs: recordHeight takes the height from it and paintRecord draws at the
 * places it gives, so the reserved and the painted space agree. A new part of the card therefore
 * has to be given its room in layoutFor before it is painted.
 */
#include "features/admin/error_logs/error_log_card_delegate.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

#include <QFontDatabase>
#include <QPainter>

namespace error_log_card {

constexpr int kLineGap = 4;
constexpr int kBadgeGap = 8;

} // namespace error_log_card

// Positions are in the coordinates of the content rectangle passed in; height counts from its top.
// Parts a log lacks keep their empty defaults.
struct ErrorLogCardDelegate::Layout
{
    QRect title;
    QPixmap badge;
    QPoint badgeAt;
    QStringList message;
    QPoint messageAt;
    QRect location;
    int height = 0;
};

ErrorLogCardDelegate::ErrorLogCardDelegate(QObject *parent)
    : RecordCardDelegate<ErrorLogRow>(Frame{.gap = 8, .padX = 16, .padY = 14}, parent)
{
}

admin_person_card::Badge ErrorLogCardDelegate::badgeOf(const ErrorLogRow &log)
{
    using Badge = admin_person_card::Badge;
    if (log.resolved) {
        return Badge::status(QStringLiteral("approved"));
    }
    return Badge::of(QString::number(log.occurrences) + QChar(0x00D7), QuibAppearance::danger);
}

QFont ErrorLogCardDelegate::locationFont()
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    return mono;
}

QPixmap ErrorLogCardDelegate::endBadge(const ErrorLogRow &log, qreal dpr) const
{
    // An appearance in the badge picks its look; without one the word itself decides, through
    // statusBadge.
    const admin_person_card::Badge shown = badgeOf(log);
    return shown.appearance ? badge(shown.text, *shown.appearance, dpr)
                            : statusBadge(shown.text, dpr);
}

ErrorLogCardDelegate::Layout ErrorLogCardDelegate::layoutFor(const ErrorLogRow &log,
                                                             const QRect &content,
                                                             qreal dpr) const
{
    using namespace error_log_card;
    Layout l;
    const int left = content.left();
    // One past the last pixel, unlike QRect::right(). In a content 300 wide from 0, a badge 40
    // wide starts at 260 and the title's room ends at 300 - 40 - 8 = 252.
    const int right = content.left() + content.width();
    int y = content.top();

    l.badge = endBadge(log, dpr);
    const QSize badgeSize = logicalSize(l.badge);
    const int titleHeight = std::max(QFontMetrics(titleFont()).height(), badgeSize.height());
    const int titleRight = badgeSize.isEmpty() ? right : right - badgeSize.width() - kBadgeGap;
    l.title = QRect(left, y, std::max(1, titleRight - left), titleHeight);
    l.badgeAt = QPoint(right - badgeSize.width(), y + (titleHeight - badgeSize.height()) / 2);
    y += titleHeight;

    if (!log.message.isEmpty()) {
        y += kLineGap;
        l.message = wrappedLines(log.message, smallFont(), std::max(1, content.width()), 2);
        l.messageAt = QPoint(left, y);
        y += int(l.message.size()) * QFontMetrics(smallFont()).lineSpacing();
    }
    if (log.location) {
        y += kLineGap;
        l.location = QRect(left, y, content.width(), QFontMetrics(locationFont()).height());
        // bottom() is the last row inside the rectangle, so + 1 gives the first one below it.
        y = l.location.bottom() + 1;
    }
    l.height = y - content.top();
    return l;
}

int ErrorLogCardDelegate::recordHeight(const ErrorLogRow &log, int width) const
{
    // layoutFor reads the left, top and width of the rectangle, so its height may be 0. The ratio
    // of 1.0 counts on the badge's logical size being the same at the painter's ratio.
    return layoutFor(log, QRect(0, 0, width, 0), 1.0).height;
}

void ErrorLogCardDelegate::paintRecord(QPainter &painter, const QRect &content,
                                       const ErrorLogRow &log) const
{
    const Layout l = layoutFor(log, content, pixelRatio(painter));
    drawElided(painter, l.title, titleFont(), ThemeColors::onSurface, log.exception);
    if (!l.badge.isNull()) {
        painter.drawPixmap(l.badgeAt, l.badge);
    }
    drawLines(painter, l.messageAt, l.message, smallFont(), smallColor());
    if (log.location) {
        drawElided(painter, l.location, locationFont(), smallColor(), *log.location);
    }
}
