/*
 * Paints support conversations as two-line cards. recordHeight gives the height and paintRecord
 * the drawing; both work from the same fonts and line gap, so a change to one has to be made in
 * the other. Painting goes from the end inwards: the time and the unread pill fix the width of the
 * end column, and the name, the dot and the preview share what is left.
 */
#include "features/admin/conversations/conversation_card_delegate.h"

#include "features/notifications/notification_bell.h"
#include "theme/theme_colors.h"
#include "widgets/count_pill.h"
#include "widgets/text_advance.h"

#include <QFontMetrics>
#include <QPainter>

namespace conversation_card_delegate {

constexpr int kGap = 12;
constexpr int kLineGap = 4;

} // namespace conversation_card_delegate

ConversationCardDelegate::ConversationCardDelegate(QObject *parent)
    : RecordCardDelegate<AdminConversation>(Frame{.gap = 8, .padX = 16, .padY = 12}, parent)
{
}

QString ConversationCardDelegate::previewOf(const AdminConversation &conversation)
{
    if (!conversation.lastMessage) {
        return conversation.userEmail;
    }
    return conversation.lastFromAdmin ? QStringLiteral("You: ") + *conversation.lastMessage
                                      : *conversation.lastMessage;
}

QString ConversationCardDelegate::unreadText(qint64 unread)
{
    // Shares the bell's rule, so the pill and the notification bell shorten large counts alike.
    return NotificationBell::badgeText(unread);
}

// Neither the record nor the width counts, so all cards are equally high: fonts 20 and 16 high
// give 20 + 4 + 16 = 40, just what the two line rectangles in paintRecord fill.
int ConversationCardDelegate::recordHeight(const AdminConversation &, int) const
{
    using namespace conversation_card_delegate;
    return QFontMetrics(titleFont()).height() + kLineGap + QFontMetrics(smallFont()).height();
}

void ConversationCardDelegate::paintRecord(QPainter &painter, const QRect &content,
                                           const AdminConversation &conversation) const
{
    using namespace conversation_card_delegate;
    using C = ThemeColors;
    const bool unread = conversation.unread > 0;
    const int titleHeight = QFontMetrics(titleFont()).height();
    const QRect firstLine(content.left(), content.top(), content.width(), titleHeight);
    const QRect secondLine(content.left(), firstLine.bottom() + 1 + kLineGap, content.width(),
                           QFontMetrics(smallFont()).height());

    // The end column: the time over the pill.
    int right = content.right();
    int endWidth = 0;
    const QFont timeFont = smallFont();
    if (conversation.updatedAgo) {
        endWidth = textAdvance(timeFont, *conversation.updatedAgo);
    }
    const QString pill = unreadText(conversation.unread);
    const int pillWidth = pill.isEmpty() ? 0 : count_pill::width(pill);
    // The wider of time and pill sets the column; with neither it stays 0 and both lines keep the
    // full width.
    endWidth = std::max(endWidth, pillWidth);
    if (conversation.updatedAgo) {
        drawElided(painter, QRect(right - endWidth + 1, firstLine.top(), endWidth, titleHeight),
                   timeFont, C::secondary, *conversation.updatedAgo, Qt::AlignRight);
    }
    if (!pill.isEmpty()) {
        count_pill::paint(painter, right, secondLine.center().y(), pill);
    }
    if (endWidth > 0) {
        right -= endWidth + kGap;
    }

    // The name, cut to leave room for the dot after it.
    painter.setFont(titleFont(QFont::Bold));
    const QFontMetrics nameMetrics = painter.fontMetrics();
    // QRect's right edge is inclusive, hence the + 1. With a content 300 wide from 0 and an end
    // column of 50, right is 299 - 62 = 237 and the name gets 237 + 1 - 8 - 8 = 222; the dot then
    // ends at 237 at the latest. The floor of 0 keeps a narrow card from a negative width.
    const int nameRoom = std::max(0, right - content.left() + 1 - kDot - 8);
    const QString name =
            nameMetrics.elidedText(conversation.userName, Qt::ElideRight, nameRoom);
    painter.setPen(C::onSurface);
    painter.drawText(QRect(firstLine.left(), firstLine.top(), nameRoom, titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, name);
    // Placed by the width of the elided name, so the dot follows the text and not the end of its
    // room.
    const QRect dot(firstLine.left() + nameMetrics.horizontalAdvance(name) + 8,
                    firstLine.center().y() - kDot / 2 + 1, kDot, kDot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(conversation.online ? C::online : C::outline);
    painter.drawEllipse(dot);

    QFont previewFont = smallFont();
    if (unread) {
        previewFont.setWeight(QFont::DemiBold);
    }
    drawElided(painter,
               QRect(secondLine.left(), secondLine.top(), right - content.left() + 1,
                     secondLine.height()),
               previewFont, unread ? C::onSurface : C::secondary, previewOf(conversation));
}
