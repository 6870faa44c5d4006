#include "features/admin/users/admin_user_card_delegate.h"

#include "features/admin/admin_person_card.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

#include <QFontMetrics>
#include <QPainter>

namespace admin_user_card_delegate {

constexpr int kGap = 12;
constexpr int kLineGap = 2;

} // namespace admin_user_card_delegate

AdminUserCardDelegate::AdminUserCardDelegate(QObject *parent)
    : RecordCardDelegate<AdminUser>(Frame{.gap = 8, .padX = 16, .padY = 12}, parent)
{
}

QString AdminUserCardDelegate::initialOf(const QString &name)
{
    return admin_person_card::initialOf(name);
}

int AdminUserCardDelegate::recordHeight(const AdminUser &, int) const
{
    using namespace admin_user_card_delegate;
    const int lines = QFontMetrics(titleFont()).height() + kLineGap
            + QFontMetrics(smallFont()).height();
    return qMax(kAvatar, lines);
}

void AdminUserCardDelegate::paintRecord(QPainter &painter, const QRect &content,
                                        const AdminUser &user) const
{
    using namespace admin_user_card_delegate;
    using C = ThemeColors;
    const qreal dpr = pixelRatio(painter);

    QFont initialFont = titleFont(QFont::Bold);
    initialFont.setPixelSize(16);
    const QRect avatar = admin_person_card::paintAvatar(painter, content, user.name, initialFont);

    const int right = user.isSuspended()
            ? admin_person_card::paintEndBadge(painter, content, statusBadge(user.status, dpr))
            : content.right();

    const int left = avatar.right() + 1 + kGap;
    painter.setFont(titleFont(QFont::Bold));
    const QFontMetrics nameMetrics = painter.fontMetrics();
    const int linesHeight = nameMetrics.height() + kLineGap + QFontMetrics(smallFont()).height();
    const int top = content.center().y() - linesHeight / 2;

    QPixmap adminBadge;
    if (user.isAdmin) {
        adminBadge = widgetPicture(QStringLiteral("adminBadge"), dpr, [] {
            return std::make_unique<QuibBadge>(QStringLiteral("Admin"), QuibAppearance::info);
        });
    }
    admin_person_card::paintName(painter, QRect(left, top, right - left + 1, nameMetrics.height()),
                                 user.name, adminBadge);
    drawElided(painter,
               QRect(left, top + nameMetrics.height() + kLineGap, right - left + 1,
                     QFontMetrics(smallFont()).height()),
               smallFont(), C::secondary, user.email);
}
