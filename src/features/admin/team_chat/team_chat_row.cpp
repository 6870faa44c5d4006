/*
 * Draws one chat's summary by hand: an icon on a disc, two lines of text, and a time and unread
 * pill at the end. The row keeps its own copy of the chat and does not change it, so its height
 * and accessible texts are set once, in the constructor. paintEvent() works from the right edge
 * inwards: it measures the time and the pill first and gives the name and preview what is left,
 * cut with an ellipsis.
 */
#include "features/admin/team_chat/team_chat_row.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/count_pill.h"
#include "widgets/text/text_advance.h"

#include <QPainter>

namespace team_chat_row {

constexpr int kGap = 12;
constexpr int kLineGap = 3;

QFont nameFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    font.setWeight(QFont::Bold);
    return font;
}

QFont lineFont()
{
    return AppTheme::textFont(AppTheme::TextRole::tileSubtitle);
}

} // namespace team_chat_row

TeamChatRow::TeamChatRow(TeamChat chat, QWidget *parent)
    : QWidget(parent)
    , m_chat(std::move(chat))
{
    setAccessibleName(m_chat.name);
    setAccessibleDescription(preview());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QString TeamChatRow::preview() const
{
    return m_chat.lastMessage.value_or(QStringLiteral("No messages yet"));
}

QString TeamChatRow::unreadText() const
{
    return m_chat.unread > 0 ? QString::number(m_chat.unread) : QString();
}

QSize TeamChatRow::sizeHint() const
{
    using namespace team_chat_row;
    const int lines
        = QFontMetrics(nameFont()).height() + kLineGap + QFontMetrics(lineFont()).height();
    return { 320, std::max(kAvatar, lines) };
}

QSize TeamChatRow::minimumSizeHint() const
{
    return { kAvatar * 3, sizeHint().height() };
}

void TeamChatRow::paintEvent(QPaintEvent *)
{
    using namespace team_chat_row;
    using C = ThemeColors;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const QRect avatar(0, (height() - kAvatar) / 2, kAvatar, kAvatar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(C::chipSelected);
    painter.drawEllipse(avatar);
    // An inset of 9 on each side leaves 22 of the 40, the size the icon is asked for.
    Icons::icon(m_chat.isDirect ? u"person" : u"groups", C::navSelected, 22)
        .paint(&painter, avatar.adjusted(9, 9, -9, -9));

    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics lineMetrics(lineFont());
    const int top = (height() - nameMetrics.height() - kLineGap - lineMetrics.height()) / 2;
    const QRect first(0, top, width(), nameMetrics.height());
    const QRect second(0, first.bottom() + 1 + kLineGap, width(), lineMetrics.height());

    int right = width() - 1;
    int end = 0;
    if (m_chat.lastAt) {
        end = textAdvance(lineFont(), *m_chat.lastAt);
        painter.setFont(lineFont());
        painter.setPen(C::secondary);
        painter.drawText(QRect(right - end + 1, first.top(), end, first.height()),
            Qt::AlignRight | Qt::AlignVCenter, *m_chat.lastAt);
    }
    if (const QString pill = unreadText(); !pill.isEmpty()) {
        // The time and the pill share one column at the end, as wide as the wider of the two, so
        // both lines of text stop at the same place.
        end = std::max(end, count_pill::paint(painter, right, second.center().y(), pill).width());
    }
    if (end > 0) {
        right -= end + kGap;
    }

    const int left = avatar.right() + 1 + kGap;
    // Both end pixels count, hence the 1. At width 320 with a time 50 wide and no wider pill,
    // right falls from 319 to 257, left is 52 and 206 remain; a row too narrow gets 0 instead of a
    // negative width.
    const int room = std::max(0, right - left + 1);
    painter.setFont(nameFont());
    painter.setPen(C::onSurface);
    painter.drawText(QRect(left, first.top(), room, first.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(m_chat.name, Qt::ElideRight, room));
    painter.setFont(lineFont());
    painter.setPen(C::secondary);
    painter.drawText(QRect(left, second.top(), room, second.height()),
        Qt::AlignLeft | Qt::AlignVCenter, lineMetrics.elidedText(preview(), Qt::ElideRight, room));
}
