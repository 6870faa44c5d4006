#include "features/admin/team/team_member_card_delegate.h"

#include "features/admin/admin_person_card.h"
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
    return qMax(admin_person_card::kAvatar, lines);
}

void TeamMemberCardDelegate::paintRecord(
    QPainter &painter, const QRect &content, const TeamMember &member) const
{
    using namespace team_member_card_delegate;
    using C = ThemeColors;
    const qreal dpr = pixelRatio(painter);

    QFont initialFont = titleFont(QFont::Bold);
    initialFont.setPixelSize(16);
    const QRect avatar = admin_person_card::paintAvatar(painter, content, member.name, initialFont);

    const QuibAppearance roleLook
        = member.isSuperAdmin ? QuibAppearance::info : QuibAppearance::neutral;
    const int right = member.roleLabel.isEmpty()
        ? content.right()
        : admin_person_card::paintEndBadge(painter, content,
            widgetPicture(QStringLiteral("role|%1|%2").arg(int(roleLook)).arg(member.roleLabel),
                dpr, [&] { return std::make_unique<QuibBadge>(member.roleLabel, roleLook); }));

    const int left = avatar.right() + 1 + kGap;
    const QFontMetrics small(smallFont());
    painter.setFont(titleFont(QFont::Bold));
    const QFontMetrics nameMetrics = painter.fontMetrics();
    const int linesHeight = nameMetrics.height() + 2 * (kLineGap + small.height());
    int y = content.center().y() - linesHeight / 2;

    QPixmap you;
    if (member.isSelf) {
        you = widgetPicture(QStringLiteral("teamYou"), dpr, [] {
            return std::make_unique<QuibBadge>(QStringLiteral("You"), QuibAppearance::neutral);
        });
    }
    admin_person_card::paintName(
        painter, QRect(left, y, right - left + 1, nameMetrics.height()), member.name, you);
    y += nameMetrics.height() + kLineGap;
    const int width = right - left + 1;
    drawElided(
        painter, QRect(left, y, width, small.height()), smallFont(), C::secondary, member.email);
    y += small.height() + kLineGap;
    drawElided(
        painter, QRect(left, y, width, small.height()), smallFont(), C::hint, accessLine(member));
}
