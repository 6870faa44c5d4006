#include "features/admin/accounts/vault_account_card_delegate.h"

#include "theme/theme_colors.h"

#include <QFontMetrics>
#include <QPainter>

namespace vault_account_card_delegate {

constexpr int kGap = 12;
constexpr int kLineGap = 2;

} // namespace vault_account_card_delegate

VaultAccountCardDelegate::VaultAccountCardDelegate(QObject *parent)
    : RecordCardDelegate<VaultAccount>(Frame { .gap = 8, .padX = 16, .padY = 14 }, parent)
{ }

QString VaultAccountCardDelegate::productLine(const VaultAccount &account)
{
    return account.hasCredentials ? account.product
                                  : account.product + QStringLiteral(" · no credentials");
}

int VaultAccountCardDelegate::recordHeight(const VaultAccount &, int) const
{
    using vault_account_card_delegate::kLineGap;
    return QFontMetrics(titleFont()).height() + kLineGap + QFontMetrics(smallFont()).height();
}

void VaultAccountCardDelegate::paintRecord(
    QPainter &painter, const QRect &content, const VaultAccount &account) const
{
    using namespace vault_account_card_delegate;
    const QPixmap badge = statusBadge(account.status, pixelRatio(painter));
    const QSize badgeSize = badge.deviceIndependentSize().toSize();
    painter.drawPixmap(QPoint(content.right() - badgeSize.width() + 1,
                           content.center().y() - badgeSize.height() / 2),
        badge);

    const int textWidth = qMax(1, content.width() - badgeSize.width() - kGap);
    const int nameHeight = QFontMetrics(titleFont()).height();
    drawElided(painter, QRect(content.left(), content.top(), textWidth, nameHeight), titleFont(),
        ThemeColors::onSurface, account.name);
    drawElided(painter,
        QRect(content.left(), content.top() + nameHeight + kLineGap, textWidth,
            QFontMetrics(smallFont()).height()),
        smallFont(), ThemeColors::secondary, productLine(account));
}
