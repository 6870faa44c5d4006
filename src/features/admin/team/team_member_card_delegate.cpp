#include "features/admin/team/team_member_card_delegate.h"

#include "features/admin/users/admin_user_card_delegate.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

#include <QFontMetrics>
#include <QPainter>

namespace team_member_card_delegate {

constexpr int kGap = 12;
constexpr int kLineGap = 2;

} // namespace team_member_card_delegate

TeamMemberCardDelegate::TeamMemberCardDelegate(QObject *parent)
    : RecordCardDelegate<TeamMember>(Frame { .gap = 8, .padX = 16, .padY = 12 }, parent)
{ }

QString TeamMemberCardDelegate::accessLine(const TeamMember &member)
{
    if (member.isSuperAdmin) {
        return QStringLiteral("Super admin · full access");
    }
    return QString::number(member.permissions.size()) + QStringLiteral(" permissions");
}

int TeamMemberCardDelegate::recordHeight(const TeamMember &, int) const
{
    using team_member_card_delegate::kLineGap;
    const int lines
        = QFontMetrics(titleFont()).height() + 2 * (kLineGap + QFontMetrics(smallFont()).height());
    return qMax(kAvatar, lines);
}

void TeamMemberCardDelegate::paintRecord(
    QPainter &painter, const QRect &content, const TeamMember &member) const
{
    using namespace team_member_card_delegate;
    using C = ThemeColors;
    const qreal dpr = pixelRatio(painter);

    const QRect avatar(content.left(), content.center().y() - kAvatar / 2, kAvatar, kAvatar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(C::chipSelected);
    painter.drawEllipse(avatar);
    QFont initialFont = titleFont(QFont::Bold);
    initialFont.setPixelSize(16);
    painter.setFont(initialFont);
    painter.setPen(C::navSelected);
    painter.drawText(avatar, Qt::AlignCenter, AdminUserCardDelegate::initialOf(member.name));

    const QuibAppearance roleLook
        = member.isSuperAdmin ? QuibAppearance::info : QuibAppearance::neutral;
    const QPixmap role
        = widgetPicture(QStringLiteral("role|%1|%2").arg(int(roleLook)).arg(member.roleLabel), dpr,
            [&] { return std::make_unique<QuibBadge>(member.roleLabel, roleLook); });
    int right = content.right();
    if (!member.roleLabel.isEmpty()) {
        const QSize size = role.deviceIndependentSize().toSize();
        right -= size.width();
        painter.drawPixmap(QPoint(right + 1, content.center().y() - size.height() / 2), role);
        right -= kGap;
    }

    const int left = avatar.right() + 1 + kGap;
    const QFontMetrics small(smallFont());
    painter.setFont(titleFont(QFont::Bold));
    const QFontMetrics nameMetrics = painter.fontMetrics();
    const int linesHeight = nameMetrics.height() + 2 * (kLineGap + small.height());
    int y = content.center().y() - linesHeight / 2;

    QPixmap you;
    int room = right - left + 1;
    if (member.isSelf) {
        you = widgetPicture(QStringLiteral("teamYou"), dpr, [] {
            return std::make_unique<QuibBadge>(QStringLiteral("You"), QuibAppearance::neutral);
        });
        room -= int(you.deviceIndependentSize().width()) + 8;
    }
    const QString name = nameMetrics.elidedText(member.name, Qt::ElideRight, qMax(0, room));
    const QRect nameArea(left, y, qMax(0, room), nameMetrics.height());
    painter.setPen(C::onSurface);
    painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (!you.isNull()) {
        const int badgeHeight = int(you.deviceIndependentSize().height());
        painter.drawPixmap(QPoint(left + nameMetrics.horizontalAdvance(name) + 8,
                               nameArea.center().y() - badgeHeight / 2 + 1),
            you);
    }
    y += nameMetrics.height() + kLineGap;
    const int width = right - left + 1;
    drawElided(
        painter, QRect(left, y, width, small.height()), smallFont(), C::secondary, member.email);
    y += small.height() + kLineGap;
    drawElided(
        painter, QRect(left, y, width, small.height()), smallFont(), C::hint, accessLine(member));
}
