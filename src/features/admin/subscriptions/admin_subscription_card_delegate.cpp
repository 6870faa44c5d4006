/*
 * Lays out, paints and hit-tests the card of one subscription. `layoutFor` is the one source of
 * geometry: measuring takes its height, painting draws its pieces and badge, and clicking looks up
 * the boxes of the pieces that carry a field. A change to the layout therefore reaches all three
 * together. `filterOf` decides both which pieces look and act like links and, for a caller, what
 * filter a click stands for. Nothing is cached, so each call works from the record it is given.
 */
#include "features/admin/subscriptions/admin_subscription_card_delegate.h"

#include "theme/theme_colors.h"
#include "widgets/lists/card_buttons.h"

#include <QPainter>

namespace admin_subscription_card {

constexpr int kLineGap = 6;
constexpr int kPieceGap = 12;
constexpr int kBadgeGap = 8;

/// The room `text` takes painted whole: eliding measures glyphs, not advances, so a width of
/// the bare advance can cut the last letter.
int paintedWidth(const QFontMetrics &metrics, const QString &text)
{
    // Takes the larger of the two measures, since either can exceed the other, and adds 2 pixels
    // of slack. An advance of 40 with bounds 43 wide gives 45.
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width()) + 2;
}

QString idText(std::optional<qint64> id)
{
    return id ? QString::number(*id) : QString();
}

} // namespace admin_subscription_card

std::optional<SubscriptionFieldFilter> filterOf(
    const AdminSubscription &subscription, SubscriptionField field)
{
    using admin_subscription_card::idText;
    // A field whose data is missing breaks out to the shared empty result at the end. Where the
    // filter goes by id, the name serves only as the label, so two customers of the same name stay
    // apart.
    switch (field) {
    case SubscriptionField::product:
        if (subscription.productId) {
            return SubscriptionFieldFilter { QStringLiteral("product"),
                idText(subscription.productId), subscription.product };
        }
        break;
    case SubscriptionField::customer:
        if (subscription.userId) {
            return SubscriptionFieldFilter { QStringLiteral("user"), idText(subscription.userId),
                subscription.customerName };
        }
        break;
    case SubscriptionField::plan:
        // A plan id means something only within its product.
        if (subscription.plan && subscription.planId && subscription.productId) {
            return SubscriptionFieldFilter { QStringLiteral("plan"), idText(subscription.planId),
                *subscription.plan };
        }
        break;
    case SubscriptionField::ends:
        // The value is the date as the record holds it; only the label gets the "Ends" wording.
        if (subscription.expiryDate) {
            return SubscriptionFieldFilter { QStringLiteral("expires"), *subscription.expiryDate,
                QStringLiteral("Ends ") + *subscription.expiryDate };
        }
        break;
    case SubscriptionField::device:
        if (subscription.device) {
            return SubscriptionFieldFilter { QStringLiteral("device"), *subscription.device,
                *subscription.device };
        }
        break;
    }
    return std::nullopt;
}

/// One text of the card, where it is painted.
struct AdminSubscriptionCardDelegate::Piece
{
    QString text;
    QFont font;
    QColor color;
    QRect box;
    // Set while the piece can be clicked; empty for plain text such as the dot or the days left.
    std::optional<SubscriptionField> field;
};

// The outcome of one layout pass. Boxes and `badgeAt` are in the coordinates of the content
// rectangle passed in, while `height` counts from its top. `badge` stays null for an empty status.
struct AdminSubscriptionCardDelegate::Layout
{
    QList<Piece> pieces;
    QPixmap badge;
    QPoint badgeAt;
    int height = 0;
};

AdminSubscriptionCardDelegate::AdminSubscriptionCardDelegate(OnField onField, QObject *parent)
    : RecordCardDelegate<AdminSubscription>(Frame { .gap = 8, .padX = 16, .padY = 14 }, parent)
    , m_onField(std::move(onField))
{ }

AdminSubscriptionCardDelegate::Layout AdminSubscriptionCardDelegate::layoutFor(
    const AdminSubscription &subscription, const QRect &content, qreal dpr) const
{
    using namespace admin_subscription_card;
    Layout l;
    const int left = content.left();
    // The edge just past the content. QRect::right() would give one pixel less, as it names the
    // last pixel inside.
    const int right = content.left() + content.width();
    int y = content.top();

    if (!subscription.status.isEmpty()) {
        l.badge = statusBadge(subscription.status, dpr);
    }
    const QSize badgeSize = logicalSize(l.badge);
    const QFont bold = titleFont();
    const QFontMetrics boldMetrics(bold);
    // The title line is as tall as the taller of text and badge, and each is centred in it, so
    // they line up whichever is taller.
    const int titleHeight = std::max(boldMetrics.height(), badgeSize.height());
    const int titleRight = badgeSize.isEmpty() ? right : right - badgeSize.width() - kBadgeGap;
    l.badgeAt = QPoint(right - badgeSize.width(), y + (titleHeight - badgeSize.height()) / 2);

    // Product · customer: each keeps its whole width while both fit, else half the room.
    const QString dot = QStringLiteral(" · ");
    const int dotWidth = paintedWidth(boldMetrics, dot);
    // At least 2, so that on a very narrow card each half is still 1 pixel and no width turns
    // negative.
    const int room = std::max(2, titleRight - left - dotWidth);
    int productWidth = paintedWidth(boldMetrics, subscription.product);
    int customerWidth = paintedWidth(boldMetrics, subscription.customerName);
    // A name that fits in half the room keeps its width and the other takes the rest. With room
    // 200, a product of 150 and a customer of 80, half is 100, so the customer keeps 80 and the
    // product is cut to 120. If both need 150, each gets 100; in an odd room the spare pixel goes
    // to the customer.
    if (productWidth + customerWidth > room) {
        const int half = room / 2;
        if (productWidth <= half) {
            customerWidth = room - productWidth;
        } else if (customerWidth <= half) {
            productWidth = room - customerWidth;
        } else {
            productWidth = half;
            customerWidth = room - half;
        }
    }
    const int textTop = y + (titleHeight - boldMetrics.height()) / 2;
    const auto titlePiece
        = [&](const QString &text, int x, int width, std::optional<SubscriptionField> field) {
              l.pieces.append({ text, bold, ThemeColors::onSurface,
                  QRect(x, textTop, std::max(1, width), boldMetrics.height()), field });
          };
    titlePiece(subscription.product, left, productWidth, SubscriptionField::product);
    titlePiece(dot, left + productWidth, dotWidth, std::nullopt);
    titlePiece(subscription.customerName, left + productWidth + dotWidth, customerWidth,
        SubscriptionField::customer);
    y += titleHeight;

    // The second line wraps piece by piece; a piece wider than the card is cut.
    const QFont small = smallFont();
    const QFontMetrics smallMetrics(small);
    const auto addSmall
        = [&](std::optional<QString> text, QColor color, std::optional<SubscriptionField> field) {
              if (text) {
                  l.pieces.append({ *text, small, color, QRect(), field });
              }
          };
    // Marks where the small pieces begin, after the three of the title line. They are appended
    // without a box first and placed by the loop below, which must leave the title pieces alone.
    const qsizetype firstSmall = l.pieces.size();
    addSmall(subscription.plan, ThemeColors::primary, SubscriptionField::plan);
    addSmall(subscription.expiryDate
            ? std::optional(QStringLiteral("ends ") + *subscription.expiryDate)
            : std::nullopt,
        ThemeColors::primary, SubscriptionField::ends);
    addSmall(subscription.daysRemaining
            ? std::optional(QString::number(*subscription.daysRemaining) + QStringLiteral("d left"))
            : std::nullopt,
        smallColor(), std::nullopt);
    addSmall(subscription.device, ThemeColors::primary, SubscriptionField::device);
    addSmall(subscription.account
            ? std::optional(QStringLiteral("Account: ") + *subscription.account)
            : std::nullopt,
        smallColor(), std::nullopt);
    if (l.pieces.size() > firstSmall) {
        y += kLineGap;
        const int lineHeight = smallMetrics.height();
        int x = left;
        for (qsizetype i = firstSmall; i < l.pieces.size(); ++i) {
            Piece &piece = l.pieces[i];
            const int width = std::min(paintedWidth(smallMetrics, piece.text), content.width());
            // The test on `x` stops the first piece of a line from wrapping, which would leave an
            // empty line above it. In a content width of 200 from 0, widths 90, 80 and 50 go to 0
            // and 102; the third would start at 194 and end at 244, so it moves to 0 on the next
            // line.
            if (x > left && x + width > right) {
                x = left;
                y += lineHeight + 2;
            }
            piece.box = QRect(x, y, std::max(1, width), lineHeight);
            x += width + kPieceGap;
        }
        y += lineHeight;
    }
    // A field that cannot narrow the list (a name without its id, a plan without its
    // product) is plain text: no link colour, no click.
    for (Piece &piece : l.pieces) {
        if (piece.field && !filterOf(subscription, *piece.field)) {
            piece.field.reset();
            if (piece.color == ThemeColors::primary) {
                piece.color = smallColor();
            }
        }
    }
    l.height = y - content.top();
    return l;
}

int AdminSubscriptionCardDelegate::recordHeight(
    const AdminSubscription &subscription, int width) const
{
    // The width decides how often the small line wraps, so it has to be the content width that
    // painting gets; otherwise the height could be a line off. The zero height of the rectangle is
    // not read by the layout.
    return layoutFor(subscription, QRect(0, 0, width, 0), 1.0).height;
}

void AdminSubscriptionCardDelegate::paintRecord(
    QPainter &painter, const QRect &content, const AdminSubscription &subscription) const
{
    // The badge is rendered at the painter's pixel ratio here. Measuring and hit-testing pass 1.0,
    // as they need only its logical size.
    const Layout l = layoutFor(subscription, content, pixelRatio(painter));
    for (const Piece &piece : l.pieces) {
        drawElided(painter, piece.box, piece.font, piece.color, piece.text);
    }
    if (!l.badge.isNull()) {
        painter.drawPixmap(l.badgeAt, l.badge);
    }
}

QList<std::pair<SubscriptionField, QRect>> AdminSubscriptionCardDelegate::fieldRects(
    const AdminSubscription &subscription, const QRect &rowRect, const QModelIndex &index) const
{
    QList<std::pair<SubscriptionField, QRect>> rects;
    // Repeats the layout for the row's content rectangle, so the boxes follow the same wrapping
    // and cutting as the painted texts.
    for (const Piece &piece : layoutFor(subscription, contentRect(rowRect, index), 1.0).pieces) {
        if (piece.field) {
            rects.append({ *piece.field, piece.box });
        }
    }
    return rects;
}

bool AdminSubscriptionCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const AdminSubscription *subscription = recordAt<AdminSubscription>(index);
    // Without a record at the index or a callback, the event goes on to the base class, as does
    // one that hits no field.
    if (subscription && m_onField) {
        const std::optional<SubscriptionField> field
            = card_buttons::clicked(event, fieldRects(*subscription, option.rect, index));
        if (field) {
            const AdminSubscription clicked = *subscription; // the filter reloads the rows
            m_onField(clicked, *field);
            return true;
        }
    }
    return RecordCardDelegate<AdminSubscription>::editorEvent(event, model, option, index);
}
