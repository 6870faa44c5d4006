#include "features/research_tools/tool_card_delegate.h"

#include "features/research_tools/tool_list_model.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/card_list_view.h"

#include <QListView>
#include <QPainter>

namespace {

using C = ThemeColors;

constexpr int kMargin = CardListView::kMargin;
constexpr int kGap = 12; // between cards
constexpr int kPad = 14; // inside a card
constexpr int kSquare = 46;
constexpr int kSquareRadius = 10;
constexpr int kFlask = 24;
constexpr int kColumnGap = 14;
constexpr int kChevron = 20;
constexpr int kDescriptionLines = 2;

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

} // namespace

struct ToolCardDelegate::Layout
{
    QRect card;
    QRect square;
    QRect chevron;
    QRect name;
    QStringList description;
    QPoint descriptionTop;
    QPoint priceTop;
    int height = 0;
};

ToolCardDelegate::ToolCardDelegate(QListView *view, const CurrencyRates &rates)
    : QStyledItemDelegate(view), m_view(view), m_rates(rates)
{
}

void ToolCardDelegate::setRates(const CurrencyRates &rates)
{
    m_rates = rates;
    if (m_view) {
        m_view->viewport()->update();
    }
}

PriceLabel::Look ToolCardDelegate::priceLook(const Tool &tool, const CurrencyRates &rates)
{
    return {tool.price, rates, {}, 13, 11.5};
}

ToolCardDelegate::Layout ToolCardDelegate::layoutFor(const QRect &row,
                                                     const QModelIndex &index) const
{
    const auto *model = static_cast<const ToolListModel *>(index.model());
    const Tool &tool = model->at(index.row());
    const bool first = index.row() == 0;
    const bool last = index.row() == model->rowCount() - 1;

    Layout l;
    const int top = row.top() + (first ? kMargin : 0);
    const int left = row.left() + kMargin;
    const int right = row.right() - kMargin;
    const int textLeft = left + kPad + kSquare + kColumnGap;
    const int textRight = right - kPad - kChevron - 8;
    const int textWidth = std::max(1, textRight - textLeft + 1);

    const QFontMetrics name(nameFont());
    const QFontMetrics small(smallFont());
    int textHeight = name.height();
    if (tool.shortDescription && !tool.shortDescription->isEmpty()) {
        l.description = CardListView::wrappedLines(*tool.shortDescription, smallFont(), textWidth,
                                                   kDescriptionLines);
        textHeight += 2 + int(l.description.size()) * small.lineSpacing();
    }
    textHeight += 6 + PriceLabel::measure(priceLook(tool, m_rates)).height();

    const int cardHeight = std::max(kSquare, textHeight) + 2 * kPad;
    l.card = QRect(left, top, right - left + 1, cardHeight);
    l.height = (top - row.top()) + cardHeight + (last ? kMargin : kGap);

    const int centreY = l.card.center().y();
    l.square = QRect(left + kPad, centreY - kSquare / 2, kSquare, kSquare);
    l.chevron = QRect(right - kPad - kChevron + 1, centreY - kChevron / 2, kChevron, kChevron);

    int y = centreY - textHeight / 2;
    l.name = QRect(textLeft, y, textWidth, name.height());
    y += name.height();
    if (!l.description.isEmpty()) {
        y += 2;
        l.descriptionTop = QPoint(textLeft, y);
        y += int(l.description.size()) * small.lineSpacing();
    }
    l.priceTop = QPoint(textLeft, y + 6);
    return l;
}

QSize ToolCardDelegate::sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const int width = m_view ? m_view->viewport()->width() : option.rect.width();
    return {width, layoutFor(QRect(0, 0, std::max(width, 1), 1), index).height};
}

void ToolCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const auto *model = static_cast<const ToolListModel *>(index.model());
    const Tool &tool = model->at(index.row());
    const Layout l = layoutFor(option.rect, index);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool focused = (option.state & QStyle::State_HasFocus) && m_view && m_view->hasFocus();
    CardListView::paintCard(*painter, l.card, hovered, focused);

    painter->setPen(Qt::NoPen);
    painter->setBrush(C::withOpacity(C::primary, 0.1));
    painter->drawRoundedRect(l.square, kSquareRadius, kSquareRadius);
    const QRect flask(l.square.center() - QPoint(kFlask / 2 - 1, kFlask / 2 - 1),
                      QSize(kFlask, kFlask));
    painter->drawPixmap(flask, Icons::pixmap(u"science", C::primary, kFlask, dpr));

    painter->setFont(nameFont());
    painter->setPen(AppTheme::textColor(AppTheme::TextRole::tileTitle));
    painter->drawText(l.name, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont()).elidedText(tool.name, Qt::ElideRight,
                                                          l.name.width()));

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

    PriceLabel::paint(*painter, l.priceTop, priceLook(tool, m_rates));
    painter->drawPixmap(l.chevron, Icons::pixmap(u"chevron_right", C::hint, kChevron, dpr));
    painter->restore();
}
