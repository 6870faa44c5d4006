#include "features/admin/users/admin_user_detail_screen.h"

#include "data/admin_api.h"
#include "features/admin/admin_common.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/labels.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace admin_user_detail_screen {

constexpr int kMaxWidth = 900;

/// A card of one line: `text` and a status badge at its end.
QuibCard *statusLine(const QString &text, const QString &status, QWidget *parent)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(labels::styled(text, {14, QFont::Medium, ThemeColors::onSurface}, row), 1);
    layout->addWidget(new QuibStatusBadge(status, row), 0, Qt::AlignVCenter);
    return new QuibCard(row, QMargins(16, 12, 16, 12), {}, false, parent);
}

void addSection(QVBoxLayout *column, const QString &label, QWidget *parent)
{
    column->addSpacing(20);
    column->addWidget(new QuibSectionLabel(label, parent));
    column->addSpacing(8);
}

} // namespace admin_user_detail_screen

AdminUserDetailScreen::AdminUserDetailScreen(qint64 userId, QWidget *parent)
    : PageScaffold(QStringLiteral("User"), parent), m_userId(userId)
{
    m_view = watchAsync(
            this, adminUserProvider(userId), [this](const AdminUser &user) { return build(user); },
            refreshOf(adminUserProvider(userId)));
    showRecordView(*this, m_view);
}

QWidget *AdminUserDetailScreen::build(const AdminUser &user)
{
    using namespace admin_user_detail_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *facts = new QWidget;
    auto *rows = new QVBoxLayout(facts);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QString role = user.role.value_or(user.isAdmin ? QStringLiteral("Admin")
                                                         : QStringLiteral("Member"));
    rows->addWidget(new AdminRow(QStringLiteral("Name"), user.name));
    rows->addWidget(new AdminRow(QStringLiteral("Email"), user.email));
    rows->addWidget(new AdminRow(QStringLiteral("Role"), role));
    rows->addWidget(
            new AdminRow(QStringLiteral("Status"), QString(), new QuibStatusBadge(user.status)));
    rows->addWidget(new AdminRow(QStringLiteral("Orders"), QString::number(user.ordersCount)));
    rows->addWidget(new AdminRow(QStringLiteral("Active subs"),
                                 QString::number(user.activeSubscriptionsCount)));
    auto *card = new QuibCard(facts, 16, {}, false, content);
    card->setObjectName(QStringLiteral("userFacts"));
    column->addWidget(card);

    if (!user.subscriptions.empty()) {
        addSection(column, QStringLiteral("Subscriptions"), content);
        for (const AdminUserSubscription &subscription : user.subscriptions) {
            const QString text = subscription.endsAt
                    ? subscription.product + QStringLiteral(" · ends ") + *subscription.endsAt
                    : subscription.product;
            QuibCard *line = statusLine(text, subscription.status, content);
            line->setObjectName(QStringLiteral("subscription"));
            column->addWidget(line);
        }
    }
    if (!user.orders.empty()) {
        addSection(column, QStringLiteral("Recent orders"), content);
        for (const AdminOrder &order : user.orders) {
            QuibCard *line = statusLine(order.title + QStringLiteral(" · ") + order.orderNumber,
                                        order.status, content);
            line->setObjectName(QStringLiteral("order"));
            column->addWidget(line);
        }
    }

    m_statusButton = nullptr;
    if (!user.isAdmin) {
        const bool suspended = user.isSuspended();
        column->addSpacing(20);
        m_statusButton = new QuibButton(
                suspended ? QStringLiteral("Reactivate user") : QStringLiteral("Suspend user"),
                [this, user] { toggleStatus(user); },
                suspended ? QuibVariant::success : QuibVariant::danger,
                suspended ? QStringLiteral("lock_open") : QStringLiteral("block"), m_busy, true,
                content);
        m_statusButton->setObjectName(QStringLiteral("toggleStatus"));
        column->addWidget(m_statusButton);
    }
    return new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins);
}

void AdminUserDetailScreen::toggleStatus(const AdminUser &user)
{
    if (m_busy) {
        return;
    }
    const bool suspended = user.isSuspended();
    const AdminConfirm confirm = suspended
            ? AdminConfirm{.title = QStringLiteral("Reactivate user?"),
                           .message = user.name + QStringLiteral(" will be able to sign in again."),
                           .confirmLabel = QStringLiteral("Reactivate"),
                           .variant = QuibVariant::success}
            : AdminConfirm{.title = QStringLiteral("Suspend user?"),
                           .message = user.name + QStringLiteral(" will not be able to sign in."),
                           .confirmLabel = QStringLiteral("Suspend"),
                           .variant = QuibVariant::danger};
    ProviderContainer *container = &providers();
    QPointer<AdminUserDetailScreen> self(this);
    runConfirmed(
            this, confirm,
            [self, container, id = m_userId,
             status = suspended ? QStringLiteral("active")
                                : QStringLiteral("suspended")]() -> QCoro::Task<> {
                co_await container->read(adminRepositoryProvider).setUserStatus(id, status);
                // Both reload even when this page has gone meanwhile.
                container->invalidate(adminUserProvider(id));
                container->invalidate(adminUsersProvider);
                if (self) {
                    showNotice(self, QStringLiteral("User updated."));
                }
            },
            {.setBusy = [this](bool busy) { setBusy(busy); }});
}

void AdminUserDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    if (m_statusButton) {
        m_statusButton->setBusy(busy);
    }
}
