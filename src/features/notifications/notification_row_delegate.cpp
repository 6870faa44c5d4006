#include "features/notifications/notification_row_delegate.h"

#include "features/notifications/notification_list_model.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QFontMetrics>
#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace {

using C = ThemeColors;

constexpr int kPadH = 16;
constexpr int kPadV = 12;
constexpr int kAvatar = 40;
constexpr int kAvatarIcon = 20;
constexpr int kGap = 16;
constexpr int kDot = 8;
constexpr int kLineGap = 2;
constexpr int kDivider = 1;
// A one-line row is as tall as a two-line one, so rows with and without a time line up.
constexpr int kMinHeight = 72;

QFont titleFont(bool unread)
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    font.setWeight(unread ? QFont::DemiBold : QFont::Normal);
    return font;
}

QFont subtitleFont()
{
    return AppTheme::textFont(AppTheme::TextRole::tileSubtitle);
}

constexpr int kTitleFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

} // namespace

struct NotificationRowDelegate::Layout
{
    QRect divider;
    QRect avatar;
    QRect title;
    QRect subtitle; // empty without a time
    QRect dot; // empty for a read notification
    int height = 0;
};

NotificationRowDelegate::NotificationRowDelegate(QListView *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

NotificationRowDelegate::Layout NotificationRowDelegate::layoutFor(
    const QRect &row, const QModelIndex &index) const
{
    using R = NotificationListModel::Role;
    const bool unread = !index.data(R::ReadRole).toBool();
    const QVariant createdAgo = index.data(R::CreatedAgoRole);

    Layout l;
    const int top = row.top() + (index.row() > 0 ? kDivider : 0);
    if (index.row() > 0) {
        l.divider = QRect(row.left(), row.top(), row.width(), kDivider);
    }
    const int textLeft = row.left() + kPadH + kAvatar + kGap;
    int textRight = row.right() - kPadH;
    if (unread) {
        textRight -= kDot + kGap;
    }
    const int textWidth = std::max(1, textRight - textLeft + 1);

    const QFontMetrics title(titleFont(unread));
    const int titleHeight = title
                                .boundingRect(QRect(0, 0, textWidth, 1 << 20), kTitleFlags,
                                    index.data(R::MessageRole).toString())
                                .height();
    int textHeight = std::max(titleHeight, title.height());
    int subtitleHeight = 0;
    if (createdAgo.isValid()) {
        subtitleHeight = QFontMetrics(subtitleFont()).height();
        textHeight += kLineGap + subtitleHeight;
    }
    const int content = std::max(kAvatar, textHeight);
    const int inner = std::max(kMinHeight, content + 2 * kPadV);
    l.height = inner + (top - row.top());

    const int centreY = top + inner / 2;
    l.avatar = QRect(row.left() + kPadH, centreY - kAvatar / 2, kAvatar, kAvatar);
    const int textTop = centreY - textHeight / 2;
    l.title = QRect(textLeft, textTop, textWidth, std::max(titleHeight, title.height()));
    if (createdAgo.isValid()) {
        l.subtitle = QRect(textLeft, l.title.bottom() + 1 + kLineGap, textWidth, subtitleHeight);
    }
    if (unread) {
        l.dot = QRect(row.right() - kPadH - kDot + 1, centreY - kDot / 2, kDot, kDot);
    }
    return l;
}

QSize NotificationRowDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The list lays rows out to its own width; the option's rect is not set for size hints.
    const int width = m_view ? m_view->viewport()->width() : option.rect.width();
    return {width, layoutFor(QRect(0, 0, std::max(width, 1), 1), index).height};
}

void NotificationRowDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    using R = NotificationListModel::Role;
    const Layout l = layoutFor(option.rect, index);
    const bool unread = !index.data(R::ReadRole).toBool();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (!l.divider.isEmpty()) {
        painter->fillRect(l.divider, C::outlineVariant);
    }
    QRect body = option.rect;
    body.setTop(option.rect.top() + (l.divider.isEmpty() ? 0 : kDivider));
    if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(body, C::withOpacity(C::onSurface, 0.04));
    }
    if ((option.state & QStyle::State_HasFocus) && m_view && m_view->hasFocus()) {
        painter->fillRect(body, C::withOpacity(C::primary, 0.06));
        painter->setPen(QPen(C::focus, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(body.adjusted(1, 1, -1, -1));
    }

    painter->setPen(Qt::NoPen);
    painter->setBrush(unread ? C::primaryContainer : C::surfaceContainerHighest);
    painter->drawEllipse(l.avatar);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = Icons::pixmap(
        index.data(R::IconRole).toString(), C::onSurface, kAvatarIcon, dpr);
    const QRect iconRect(0, 0, kAvatarIcon, kAvatarIcon);
    painter->drawPixmap(iconRect.translated(l.avatar.center() - iconRect.center()), icon);

    painter->setFont(titleFont(unread));
    painter->setPen(AppTheme::textColor(AppTheme::TextRole::tileTitle));
    painter->drawText(l.title, kTitleFlags, index.data(R::MessageRole).toString());

    if (!l.subtitle.isEmpty()) {
        painter->setFont(subtitleFont());
        painter->setPen(AppTheme::textColor(AppTheme::TextRole::tileSubtitle));
        const QFontMetrics metrics(subtitleFont());
        painter->drawText(l.subtitle, Qt::AlignLeft | Qt::AlignTop,
            metrics.elidedText(index.data(R::CreatedAgoRole).toString(), Qt::ElideRight,
                l.subtitle.width()));
    }

    if (!l.dot.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(C::primary);
        painter->drawEllipse(l.dot);
    }
    painter->restore();
}
