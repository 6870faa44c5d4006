/*
 * Lays a card out from top to bottom in layoutFor(), which both the height and the painting use,
 * so a change to the layout reaches both. The deadline badge is a real widget rendered to a
 * picture, and its size takes part in the layout, so even measuring a row needs the picture.
 */
#include "features/scholarships/scholarship_card_delegate.h"

#include "features/scholarships/scholarship_deadline_badge.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/text/text_advance.h"

#include <QPainter>

namespace scholarship_card {

constexpr int kStar = 16;
constexpr int kDescriptionLines = 2;

} // namespace scholarship_card

// The places of a card's parts, in the coordinates of the content rectangle it was computed for.
struct ScholarshipCardDelegate::Layout
{
    QRect title;
    QRect star; // empty unless featured
    QRect country; // empty without a country
    QStringList description;
    // Set only when there is a description to draw.
    QPoint descriptionTop;
    QRect badge;
    int height = 0;
};

ScholarshipCardDelegate::ScholarshipCardDelegate(QObject *parent)
    : RecordCardDelegate({ .gap = 12, .padX = 16, .padY = 16 }, parent)
{ }

QPixmap ScholarshipCardDelegate::badge(const Scholarship &scholarship, qreal dpr) const
{
    // The key must cover everything that changes the badge's look. If the badge came to show more
    // than its text and appearance, two different badges would share one picture until that was
    // added here.
    const QString key = QString::number(int(ScholarshipDeadlineBadge::appearanceFor(scholarship)))
        + QLatin1Char('|') + ScholarshipDeadlineBadge::textFor(scholarship);
    return widgetPicture(key, dpr,
        [&scholarship] { return std::make_unique<ScholarshipDeadlineBadge>(scholarship); });
}

ScholarshipCardDelegate::Layout ScholarshipCardDelegate::layoutFor(
    const Scholarship &scholarship, const QRect &content) const
{
    using namespace scholarship_card;
    const QFontMetrics title(titleFont());
    const QFontMetrics small(smallFont());
    const int left = content.left();
    const int width = content.width();

    Layout l;
    int y = content.top();
    const int starRoom = scholarship.isFeatured ? kStar + 6 : 0;
    // The title takes only the width it needs, so that the star follows the text directly. On a
    // content width of 300, a long featured title is cut to 300 - 22 = 278. The lower bound of 1
    // keeps the rectangle from becoming empty or negative on a very narrow card.
    const int titleWidth
        = std::min(textAdvance(titleFont(), scholarship.title), std::max(1, width - starRoom));
    l.title = QRect(left, y, titleWidth, title.height());
    if (scholarship.isFeatured) {
        // QRect::right() is the last pixel inside, so adding 7 leaves a gap of 6. With a title of
        // 278 from 0, right() is 277 and the star covers 284 to 299, just filling a width of 300.
        l.star = QRect(l.title.right() + 7, y + (title.height() - kStar) / 2, kStar, kStar);
    }
    y += title.height();
    if (scholarship.country) {
        y += 2;
        l.country = QRect(left, y, width, small.height());
        y += small.height();
    }
    // An empty description counts as none, so it adds no gap.
    if (scholarship.shortDescription && !scholarship.shortDescription->isEmpty()) {
        l.description
            = wrappedLines(*scholarship.shortDescription, smallFont(), width, kDescriptionLines);
        y += 4;
        l.descriptionTop = QPoint(left, y);
        // Counts the lines really produced, so a one-line description gives a lower card than a
        // two-line one.
        y += int(l.description.size()) * small.lineSpacing();
    }
    y += 8;
    // Layout works in device-independent pixels, so ratio 1 is enough here; paintRecord() asks for
    // the picture at the painter's own ratio.
    const QSize badgeSize = badge(scholarship, 1.0).deviceIndependentSize().toSize();
    l.badge = QRect(QPoint(left, y), badgeSize);
    // Taking off the top makes the height the same wherever the card lies. With a title 20 high,
    // no country or description and a badge 22 high, y ends at 28 below the top and the height is
    // 50.
    l.height = y + badgeSize.height() - content.top();
    return l;
}

int ScholarshipCardDelegate::recordHeight(const Scholarship &scholarship, int width) const
{
    return layoutFor(scholarship, QRect(0, 0, width, 0)).height;
}

void ScholarshipCardDelegate::paintRecord(
    QPainter &painter, const QRect &content, const Scholarship &scholarship) const
{
    using C = ThemeColors;
    const Layout l = layoutFor(scholarship, content);
    const qreal dpr = pixelRatio(painter);
    const QColor muted = AppTheme::textColor(AppTheme::TextRole::tileSubtitle);

    drawElided(painter, l.title, titleFont(), AppTheme::textColor(AppTheme::TextRole::tileTitle),
        scholarship.title);
    if (!l.star.isEmpty()) {
        painter.drawPixmap(
            l.star, Icons::pixmap(u"star", C::warning, scholarship_card::kStar, dpr));
    }
    if (scholarship.country) {
        drawElided(painter, l.country, smallFont(), muted, *scholarship.country);
    }
    drawLines(painter, l.descriptionTop, l.description, smallFont(), muted);
    painter.drawPixmap(l.badge.topLeft(), badge(scholarship, dpr));
}
