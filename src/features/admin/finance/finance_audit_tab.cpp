#include "features/admin/finance/finance_audit_tab.h"

#include "core/date_time.h"
#include "core/format.h"
#include "core/providers/provider_container.h"
#include "data/admin/finance/finance_extras_api.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_titled_card.h"
#include "features/admin/finance/finance_extras_ui.h"
#include "features/admin/finance/finance_loader.h"
#include "theme/theme_colors.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace finance_audit_tab {

QuibBadge *badgeOf(const AuditCheck &check)
{
    const QString count = QString::number(check.items.size());
    if (check.severity == u"problem") {
        return new QuibBadge(count + QStringLiteral(" to fix"), QuibAppearance::danger);
    }
    if (check.severity == u"warning") {
        return new QuibBadge(count + QStringLiteral(" to check"), QuibAppearance::warning);
    }
    return new QuibBadge(QStringLiteral("All good"), QuibAppearance::success);
}

QWidget *checkCard(const AuditCheck &check)
{
    QuibBadge *badge = badgeOf(check);
    badge->setObjectName(QStringLiteral("checkBadge"));
    const auto [inner, column] = adminTitledColumn(
        labels::styled(check.title, { 14, QFont::Bold, ThemeColors::onSurface }), badge, {}, 0);
    if (!check.items.empty()) {
        column->addSpacing(4);
        column->addWidget(finance_extras::sub(check.help, ThemeColors::secondary));
        column->addSpacing(6);
        for (const AuditCheck::Item &item : check.items) {
            QString line = QStringLiteral("• ") + item.label;
            if (item.detail) {
                line += QStringLiteral(" — ") + *item.detail;
            }
            QLabel *bullet = labels::styled(line, { 12, QFont::Normal, ThemeColors::body });
            bullet->setObjectName(QStringLiteral("checkItem"));
            column->addWidget(bullet);
            column->addSpacing(4);
        }
    }
    return new QuibCard(inner, 12);
}

QString whoAndWhen(const AuditActivity &row)
{
    QString text = row.who.value_or(QStringLiteral("System")) + QStringLiteral(" · ");
    if (row.at) {
        if (const std::optional<QDateTime> at = readIsoDateTime(*row.at)) {
            text += format::dateTime(*at, u"d MMM y HH:mm");
        }
    }
    return text;
}

QWidget *activityCard(const AuditActivity &row)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(labels::styled(row.what, { 14, QFont::DemiBold, ThemeColors::onSurface }));
    if (!row.detail.isEmpty()) {
        column->addWidget(finance_extras::sub(row.detail, ThemeColors::secondary));
    }
    QLabel *who = finance_extras::sub(whoAndWhen(row), ThemeColors::secondary);
    who->setObjectName(QStringLiteral("activityWho"));
    column->addWidget(who);
    return new QuibCard(inner, 12);
}

QWidget *auditBody(const FinanceAudit &audit, const std::optional<QString> &kind,
    std::function<void(const std::optional<QString> &)> pick)
{
    QVBoxLayout *layout = nullptr;
    QWidget *content = finance_extras::pageColumn(&layout);
    layout->addWidget(new QuibSectionLabel(QStringLiteral("Checks to fix")));
    layout->addSpacing(8);
    for (const AuditCheck &check : audit.checks) {
        layout->addWidget(checkCard(check));
        layout->addSpacing(8);
    }
    layout->addSpacing(16);
    layout->addWidget(new QuibSectionLabel(QStringLiteral("Who did what")));
    layout->addSpacing(8);
    const AdminFilterOptions options { { std::nullopt, QStringLiteral("All") },
        { QStringLiteral("added"), QStringLiteral("Added") },
        { QStringLiteral("changed"), QStringLiteral("Changed") },
        { QStringLiteral("removed"), QStringLiteral("Removed") } };
    auto *chips = new AdminFilterBar(options, kind, std::move(pick));
    chips->setObjectName(QStringLiteral("auditKinds"));
    chips->setWrapping(true);
    chips->setFlush(true);
    layout->addWidget(chips);
    layout->addSpacing(8);
    if (audit.activity.empty()) {
        layout->addWidget(
            finance_extras::sub(QStringLiteral("Nothing yet."), ThemeColors::secondary));
    }
    for (const AuditActivity &row : audit.activity) {
        layout->addWidget(activityCard(row));
        layout->addSpacing(8);
    }
    layout->addStretch(1);
    return new ScrollColumn(content);
}

} // namespace finance_audit_tab

FinanceAuditTab::FinanceAuditTab(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("financeAudit"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    showKind(std::nullopt);
}

void FinanceAuditTab::showKind(const std::optional<QString> &kind)
{
    using Loader = FinanceLoader<FinanceAudit>;
    QPointer<FinanceAuditTab> self(this);
    auto *loader = new Loader(
        [kind] { return providers().read(financeExtrasRepositoryProvider).audit(kind); },
        [self, kind](const FinanceAudit &audit, Loader &) {
            return finance_audit_tab::auditBody(
                audit, kind, [self](const std::optional<QString> &picked) {
                    if (self) {
                        self->showKind(picked);
                    }
                });
        });
    if (m_loader) {
        // Later: the tap comes from a chip inside the old loader.
        m_loader->hide();
        m_loader->deleteLater();
    }
    m_loader = loader;
    m_layout->addWidget(loader);
}
