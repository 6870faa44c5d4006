#include "features/products/product_card_delegate.h"

#include "features/products/product_list_model.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/network_image.h"
#include "widgets/price_label.h"
#include "widgets/text_advance.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

using C = ThemeColors;

constexpr int kMargin = 16; // around the list
constexpr int kGap = 12; // between cards
constexpr int kPad = 14; // inside a card
constexpr int kThumbRadius = 10;
constexpr int kCardRadius = 12;
constexpr int kColumnGap = 14;
constexpr int kChevron = 20;
constexpr int kStar = 16;
constexpr int kDescriptionLines = 2;
constexpr qreal kMainPriceSize = 13;

QFont nameFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    font.setWeight(QFont::Bold);
    return font;
}

QFont smallFont()
{
    return AppTheme::textFont(AppTheme::TextRole::tileSubtitle);
}

/// `text` laid out to `width` on at most `maxLines` lines, the last cut with an ellipsis.
QStringList wrapped(QString text, const QFont &font, int width, int maxLines)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        const int start = line.textStart();
        if (lines.size() == maxLines - 1 && start + line.textLength() < text.size()) {
            lines.append(QFontMetrics(font).elidedText(text.mid(start), Qt::ElideRight, width));
        } else {
            lines.append(text.mid(start, line.textLength()).trimmed());
        }
    }
    layout.endLayout();
    return lines;
}

PriceLabel::Look priceLook(const Product &product, const CurrencyRates &rates)
{
    return { product.fromPrice, rates, QStringLiteral("From "), kMainPriceSize, 11.5 };
}

void paintCard(QPainter &painter, const QRectF &card, bool hovered, bool focused)
{
    QPainterPath shape;
    shape.addRoundedRect(card, kCardRadius, kCardRadius);
    QPainterPath shadow;
    shadow.addRoundedRect(card.adjusted(-0.5, 0.5, 0.5, 1.5), kCardRadius + 0.5, kCardRadius + 0.5);
    painter.fillPath(shadow, C::withOpacity(Qt::black, 0.05));
    painter.fillPath(shape, C::background);
    if (hovered) {
        painter.fillPath(shape, C::withOpacity(C::onSurface, 0.04));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(C::outlineVariant, 1));
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
    if (focused) {
        painter.setPen(QPen(C::focus, 2));
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), kCardRadius - 1, kCardRadius - 1);
    }
}

void paintLetterBox(QPainter &painter, const QRectF &rect, const QString &name)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(C::withOpacity(C::primary, 0.1));
    painter.drawRoundedRect(rect, kThumbRadius, kThumbRadius);
    QFont font = AppTheme::textFont(AppTheme::TextRole::titleMedium);
    font.setPixelSize(20);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(C::primary);
    const QString letter = name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
    painter.drawText(rect, Qt::AlignCenter, letter);
}

} // namespace

struct ProductCardDelegate::Layout
{
    QRect card;
    QRect thumb;
    QRect chevron;
    QRect name;
    QRect star; // empty unless featured
    QStringList description;
    QPoint descriptionTop;
    QPoint priceTop;
    int height = 0;
};

ProductCardDelegate::ProductCardDelegate(QListView *view, const CurrencyRates &rates)
    : QStyledItemDelegate(view), m_view(view), m_rates(rates)
{
    connect(&NetworkImageCache::instance(), &NetworkImageCache::settled, this, [this] {
        if (m_view) {
            m_view->viewport()->update();
        }
    });
}

void ProductCardDelegate::setRates(const CurrencyRates &rates)
{
    m_rates = rates;
    if (m_view) {
        // Row heights may change with the figures' widths only in theory; repaint is enough.
        m_view->viewport()->update();
    }
}

QString ProductCardDelegate::planCountText(const Product &product)
{
    return QString::number(product.plansCount) + QStringLiteral(" plan(s)");
}

ProductCardDelegate::Layout ProductCardDelegate::layoutFor(
    const QRect &row, const QModelIndex &index) const
{
    const auto *model = static_cast<const ProductListModel *>(index.model());
    const Product &product = model->at(index.row());
    const bool first = index.row() == 0;
    const bool last = index.row() == model->rowCount() - 1;

    Layout l;
    const int top = row.top() + (first ? kMargin : 0);
    const int left = row.left() + kMargin;
    const int right = row.right() - kMargin;
    const int textLeft = left + kPad + kThumb + kColumnGap;
    const int textRight = right - kPad - kChevron - 8;
    const int textWidth = std::max(1, textRight - textLeft + 1);

    const QFontMetrics name(nameFont());
    const QFontMetrics small(smallFont());
    int textHeight = name.height();
    if (product.shortDescription && !product.shortDescription->isEmpty()) {
        l.description = wrapped(*product.shortDescription, smallFont(), textWidth, kDescriptionLines);
        textHeight += 2 + int(l.description.size()) * small.lineSpacing();
    }
    const int priceHeight = product.fromPrice
        ? PriceLabel::measure(priceLook(product, m_rates)).height()
        : small.height();
    textHeight += 6 + priceHeight;

    const int content = std::max(kThumb, textHeight);
    const int cardHeight = content + 2 * kPad;
    l.card = QRect(left, top, right - left + 1, cardHeight);
    l.height = (top - row.top()) + cardHeight + (last ? kMargin : kGap);

    const int centreY = l.card.center().y();
    l.thumb = QRect(left + kPad, centreY - kThumb / 2, kThumb, kThumb);
    l.chevron = QRect(right - kPad - kChevron + 1, centreY - kChevron / 2, kChevron, kChevron);

    int y = centreY - textHeight / 2;
    const int starRoom = product.isFeatured ? kStar + 6 : 0;
    const int nameWidth
        = std::min(textAdvance(nameFont(), product.name), std::max(1, textWidth - starRoom));
    l.name = QRect(textLeft, y, nameWidth, name.height());
    if (product.isFeatured) {
        l.star = QRect(l.name.right() + 7, y + (name.height() - kStar) / 2, kStar, kStar);
    }
    y += name.height();
    if (!l.description.isEmpty()) {
        y += 2;
        l.descriptionTop = QPoint(textLeft, y);
        y += int(l.description.size()) * small.lineSpacing();
    }
    l.priceTop = QPoint(textLeft, y + 6);
    return l;
}

QSize ProductCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int width = m_view ? m_view->viewport()->width() : option.rect.width();
    return { width, layoutFor(QRect(0, 0, std::max(width, 1), 1), index).height };
}

void ProductCardDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = static_cast<const ProductListModel *>(index.model());
    const Product &product = model->at(index.row());
    const Layout l = layoutFor(option.rect, index);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool focused = (option.state & QStyle::State_HasFocus) && m_view && m_view->hasFocus();
    paintCard(*painter, l.card, hovered, focused);

    // The thumbnail: the picture when it loaded, the name's letter otherwise.
    QPixmap picture;
    if (product.imageUrl && !product.imageUrl->isEmpty()) {
        auto &cache = NetworkImageCache::instance();
        if (cache.request(*product.imageUrl) == NetworkImageCache::State::ready) {
            picture = cache.covering(*product.imageUrl, l.thumb.size(), dpr);
        }
    }
    if (!picture.isNull()) {
        NetworkImage::paintRounded(*painter, l.thumb, picture, kThumbRadius);
    } else {
        paintLetterBox(*painter, l.thumb, product.name);
    }

    painter->setFont(nameFont());
    painter->setPen(AppTheme::textColor(AppTheme::TextRole::tileTitle));
    painter->drawText(l.name, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont()).elidedText(product.name, Qt::ElideRight, l.name.width()));
    if (!l.star.isEmpty()) {
        painter->drawPixmap(l.star, Icons::pixmap(u"star", C::warning, kStar, dpr));
    }

    if (!l.description.isEmpty()) {
        painter->setFont(smallFont());
        painter->setPen(AppTheme::textColor(AppTheme::TextRole::tileSubtitle));
        const QFontMetrics small(smallFont());
        int y = l.descriptionTop.y();
        for (const QString &line : l.description) {
            painter->drawText(QPoint(l.descriptionTop.x(), y + small.ascent()), line);
            y += small.lineSpacing();
        }
    }

    if (product.fromPrice) {
        PriceLabel::paint(*painter, l.priceTop, priceLook(product, m_rates));
    } else {
        painter->setFont(smallFont());
        painter->setPen(C::secondary);
        painter->drawText(QPoint(l.priceTop.x(), l.priceTop.y() + QFontMetrics(smallFont()).ascent()),
            planCountText(product));
    }

    painter->drawPixmap(l.chevron, Icons::pixmap(u"chevron_right", C::hint, kChevron, dpr));
    painter->restore();
}
