#include "features/scholarships/scholarship_card_delegate.h"

#include "features/scholarships/scholarship_deadline_badge.h"
#include "features/scholarships/scholarship_list_model.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/card_list_view.h"
#include "widgets/text_advance.h"

#include <QListView>
#include <QPainter>

namespace {

using C = ThemeColors;

constexpr int kMargin = CardListView::kMargin;
constexpr int kGap = 12; // between cards
constexpr int kPad = 16; // inside a card
constexpr int kStar = 16;
constexpr int kDescriptionLines = 2;

QFont titleFont()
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

struct ScholarshipCardDelegate::Layout
{
    QRect card;
    QRect title;
    QRect star; // empty unless featured
    QRect country; // empty without a country
    QStringList description;
    QPoint descriptionTop;
    QRect badge;
    int height = 0;
};

ScholarshipCardDelegate::ScholarshipCardDelegate(QListView *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

QPixmap ScholarshipCardDelegate::badge(const Scholarship &scholarship, qreal dpr) const
{
    const QString key = QString::number(dpr) + QLatin1Char('|')
            + QString::number(int(ScholarshipDeadlineBadge::appearanceFor(scholarship)))
            + QLatin1Char('|') + ScholarshipDeadlineBadge::textFor(scholarship);
    const auto it = m_badges.constFind(key);
    if (it != m_badges.constEnd()) {
        return *it;
    }
    ScholarshipDeadlineBadge widget(scholarship);
    const QPixmap pixmap = CardListView::render(widget, dpr);
    m_badges.insert(key, pixmap);
    return pixmap;
}

ScholarshipCardDelegate::Layout ScholarshipCardDelegate::layoutFor(
        const QRect &row, const QModelIndex &index) const
{
    const auto *model = static_cast<const ScholarshipListModel *>(index.model());
    const Scholarship &scholarship = model->at(index.row());
    const bool first = index.row() == 0;
    const bool last = index.row() == model->rowCount() - 1;
    const QFontMetrics title(titleFont());
    const QFontMetrics small(smallFont());

    Layout l;
    const int top = row.top() + (first ? kMargin : 0);
    const int left = row.left() + kMargin + kPad;
    const int right = row.right() - kMargin - kPad;
    const int width = std::max(1, right - left + 1);

    int y = top + kPad;
    const int starRoom = scholarship.isFeatured ? kStar + 6 : 0;
    const int titleWidth =
            std::min(textAdvance(titleFont(), scholarship.title), std::max(1, width - starRoom));
    l.title = QRect(left, y, titleWidth, title.height());
    if (scholarship.isFeatured) {
        l.star = QRect(l.title.right() + 7, y + (title.height() - kStar) / 2, kStar, kStar);
    }
    y += title.height();
    if (scholarship.country) {
        y += 2;
        l.country = QRect(left, y, width, small.height());
        y += small.height();
    }
    if (scholarship.shortDescription && !scholarship.shortDescription->isEmpty()) {
        l.description = CardListView::wrappedLines(*scholarship.shortDescription, smallFont(),
                                                   width, kDescriptionLines);
        y += 4;
        l.descriptionTop = QPoint(left, y);
        y += int(l.description.size()) * small.lineSpacing();
    }
    y += 8;
    const QSize badgeSize = badge(scholarship, 1.0).deviceIndependentSize().toSize();
    l.badge = QRect(QPoint(left, y), badgeSize);
    y += badgeSize.height() + kPad;

    l.card = QRect(row.left() + kMargin, top, row.width() - 2 * kMargin, y - top);
    l.height = (top - row.top()) + l.card.height() + (last ? kMargin : kGap);
    return l;
}

QSize ScholarshipCardDelegate::sizeHint(const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const int width = m_view ? m_view->viewport()->width() : option.rect.width();
    return {width, layoutFor(QRect(0, 0, std::max(width, 1), 1), index).height};
}

void ScholarshipCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const auto *model = static_cast<const ScholarshipListModel *>(index.model());
    const Scholarship &scholarship = model->at(index.row());
    const Layout l = layoutFor(option.rect, index);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool focused = (option.state & QStyle::State_HasFocus) && m_view && m_view->hasFocus();
    CardListView::paintCard(*painter, l.card, hovered, focused);

    painter->setFont(titleFont());
    painter->setPen(AppTheme::textColor(AppTheme::TextRole::tileTitle));
    painter->drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(titleFont()).elidedText(scholarship.title, Qt::ElideRight,
                                                           l.title.width()));
    if (!l.star.isEmpty()) {
        painter->drawPixmap(l.star, Icons::pixmap(u"star", C::warning, kStar, dpr));
    }

    const QFontMetrics small(smallFont());
    painter->setFont(smallFont());
    painter->setPen(AppTheme::textColor(AppTheme::TextRole::tileSubtitle));
    if (!l.country.isEmpty()) {
        painter->drawText(l.country, Qt::AlignLeft | Qt::AlignVCenter,
                          small.elidedText(*scholarship.country, Qt::ElideRight,
                                           l.country.width()));
    }
    int y = l.descriptionTop.y();
    for (const QString &line : l.description) {
        painter->drawText(QPoint(l.descriptionTop.x(), y + small.ascent()), line);
        y += small.lineSpacing();
    }

    painter->drawPixmap(l.badge.topLeft(), badge(scholarship, dpr));
    painter->restore();
}
