/*
 * Draws one bought plan as a card and says how tall that card is. Both answers come from
 * layoutFor, which stacks the rows downwards from the content's top, so the height reserved and
 * the places painted can't drift apart. The wording, the state's colour and the share that has
 * passed come from plan_texts. No layout is kept between calls: it is worked out again from the
 * account and the width.
 */
#include "features/admin/accounts/ai_plans/plan_card_delegate.h"

#include "features/admin/accounts/ai_plans/plan_texts.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace plan_card_delegate {

constexpr int kGap = 12;
constexpr int kRowGap = 14;
constexpr int kLineGap = 2;
// Both date columns keep this width on any card, so a narrow card takes the loss in the cost
// column.
constexpr int kDateColumn = 120;

QFont labelFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileSubtitle);
    font.setPixelSize(12);
    return font;
}

QFont dateFont(bool strong)
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    font.setPixelSize(14);
    font.setWeight(strong ? QFont::Bold : QFont::Medium);
    return font;
}

} // namespace plan_card_delegate

// Places are in the same coordinates as the content rectangle they are derived from. paintRecord
// tells a plan without a cost by the empty rectangle.
struct PlanCardDelegate::Layout
{
    QRect product;
    QRect subtitle; // empty without one
    QRect badge;
    QRect bought;
    QRect ends;
    QRect cost; // empty without a cost
    QRect customers;
    QRect bar; // empty without a share
    int height = 0;
};

PlanCardDelegate::PlanCardDelegate(QObject *parent)
    : RecordCardDelegate<VaultAccount>(Frame { .gap = 10, .padX = 16, .padY = 14 }, parent)
{ }

QString PlanCardDelegate::subtitle(const VaultAccount &account)
{
    QStringList parts;
    if (account.planName && !account.planName->isEmpty()) {
        parts << *account.planName;
    }
    parts << account.name;
    return parts.join(QStringLiteral(" · "));
}

QPixmap PlanCardDelegate::badge(const VaultAccount &account, qreal dpr) const
{
    const plan_texts::Badge badge = plan_texts::badgeFor(account);
    // The key holds both values the QuibBadge is built from, so badges that look different get
    // different keys. The lambda borrows the local badge and may only run during this call.
    return widgetPicture(QStringLiteral("plan|%1|%2").arg(int(badge.appearance)).arg(badge.text),
        dpr, [&badge] { return std::make_unique<QuibBadge>(badge.text, badge.appearance); });
}

PlanCardDelegate::Layout PlanCardDelegate::layoutFor(
    const VaultAccount &account, const QRect &content) const
{
    using namespace plan_card_delegate;
    const QFontMetrics title(titleFont());
    const QFontMetrics small(smallFont());
    const QFontMetrics label(labelFont());
    // The bold face measures both days, though only the end is painted bold, so the two columns
    // share one height.
    const QFontMetrics date(dateFont(true));
    // Ratio 1 is enough for measuring in device-independent pixels; paintRecord asks for the badge
    // again at the painter's own ratio.
    const QSize badgeSize = badge(account, 1.0).deviceIndependentSize().toSize();
    const int left = content.left();
    const int right = content.right();

    Layout l;
    int y = content.top();
    const int textHeight
        = title.height() + (subtitle(account).isEmpty() ? 0 : kLineGap + small.height());
    const int firstRow = std::max(textHeight, badgeSize.height());
    // QRect::right() is the last pixel inside, hence the + 1: in a content from 0 to 299 an 80
    // wide badge starts at 220, and the texts get 300 - 80 - 12 = 208.
    l.badge = QRect(QPoint(right - badgeSize.width() + 1, y), badgeSize);
    const int textWidth = std::max(1, content.width() - badgeSize.width() - kGap);
    l.product = QRect(left, y, textWidth, title.height());
    l.subtitle = QRect(left, y + title.height() + kLineGap, textWidth, small.height());
    y += firstRow + kRowGap;

    const int dateHeight = label.height() + kLineGap + date.height();
    l.bought = QRect(left, y, kDateColumn, dateHeight);
    l.ends = QRect(left + kDateColumn + kGap, y, kDateColumn, dateHeight);
    // With left at 0 the columns take 120 + 12 + 120 + 12, so the cost starts at 264 and has 36
    // pixels of a 300 wide content. The floor of 1 below keeps the width positive on narrower
    // cards.
    const int rightLeft = l.ends.right() + 1 + kGap;
    const int rightWidth = std::max(1, right - rightLeft + 1);
    int rightY = y;
    // Without a cost the customers move up to the top of this row. The taller of the two sides
    // then sets where the row ends.
    if (account.cost) {
        l.cost = QRect(rightLeft, rightY, rightWidth, title.height());
        rightY += title.height() + kLineGap;
    }
    l.customers = QRect(rightLeft, rightY, rightWidth, small.height());
    rightY += small.height();
    y = std::max(y + dateHeight, rightY);

    if (plan_texts::passedShare(account)) {
        y += kRowGap;
        l.bar = QRect(left, y, content.width(), kBarHeight);
        y += kBarHeight;
    }
    l.height = y - content.top();
    return l;
}

int PlanCardDelegate::recordHeight(const VaultAccount &account, int width) const
{
    // layoutFor never reads the content's height, so the 1 is only a filler.
    return layoutFor(account, QRect(0, 0, width, 1)).height;
}

void PlanCardDelegate::paintRecord(
    QPainter &painter, const QRect &content, const VaultAccount &account) const
{
    using namespace plan_card_delegate;
    using C = ThemeColors;
    const Layout l = layoutFor(account, content);
    const plan_texts::Badge state = plan_texts::badgeFor(account);

    painter.drawPixmap(l.badge.topLeft(), badge(account, pixelRatio(painter)));
    drawElided(painter, l.product, titleFont(QFont::Bold), C::onSurface, account.product);
    drawElided(painter, l.subtitle, smallFont(), C::secondary, subtitle(account));

    const auto dateColumn = [&](const QRect &area, const QString &caption,
                                const std::optional<QDate> &day, bool strong) {
        const int captionHeight = QFontMetrics(labelFont()).height();
        drawElided(painter, QRect(area.left(), area.top(), area.width(), captionHeight),
            labelFont(), C::secondary, caption);
        drawElided(painter,
            QRect(area.left(), area.top() + captionHeight + kLineGap, area.width(),
                area.height() - captionHeight - kLineGap),
            dateFont(strong), C::onSurface, plan_texts::day(day));
    };
    dateColumn(l.bought, QStringLiteral("Bought"), account.purchasedAt, false);
    dateColumn(l.ends, QStringLiteral("Ends"), account.expiresAt, true);
    if (!l.cost.isEmpty()) {
        drawElided(painter, l.cost, titleFont(QFont::Bold), C::onSurface,
            plan_texts::planCost(account), Qt::AlignRight);
    }
    drawElided(painter, l.customers, smallFont(), C::secondary, plan_texts::customers(account),
        Qt::AlignRight);

    // layoutFor places the bar under this same test, so l.bar is filled whenever a share is found
    // here.
    if (const std::optional<double> share = plan_texts::passedShare(account)) {
        ProgressLine::paint(painter, l.bar, *share, state.color, kTrack);
    }
}
