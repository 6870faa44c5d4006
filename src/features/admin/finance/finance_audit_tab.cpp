/*
 * Builds the audit page from one loaded FinanceAudit: check cards on top, then the kind chips,
 * then the activity cards. The chosen kind sits in one optional that the tab and its body builder
 * share. A chip calls showKind(), which writes the kind there and then watches the provider of
 * that kind. When its data comes, the builder reads the same optional and hands it to the new chip
 * bar, so the chips agree with the rows under them.
 */
#include "features/admin/finance/finance_audit_tab.h"

#include "core/date_time.h"
#include "core/format.h"
#include "core/providers/provider_container.h"
#include "data/admin/finance/finance_extras_repository.h"
#include "features/admin/admin_card_column.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/finance/finance_texts.h"
#include "theme/theme_colors.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace finance_audit_tab {

// The severity, not the number of items, picks the wording: "problem" with 3 items reads "3 to
// fix", "warning" with 2 reads "2 to check", and every other severity text falls to "All good"
// without a count.
admin_person_card::Badge badgeOf(const AuditCheck &check)
{
    using admin_person_card::Badge;
    const QString count = QString::number(check.items.size());
    if (check.severity == u"problem") {
        return Badge::of(count + QStringLiteral(" to fix"), QuibAppearance::danger);
    }
    if (check.severity == u"warning") {
        return Badge::of(count + QStringLiteral(" to check"), QuibAppearance::warning);
    }
    return Badge::of(QStringLiteral("All good"), QuibAppearance::success);
}

AdminCardDelegate<AuditCheck>::Shape checkShape()
{
    using admin_person_card::Line;
    return { .title = [](const AuditCheck &check) { return check.title; },
        .cornerBadge = [](const AuditCheck &check) -> std::optional<admin_person_card::Badge> {
            return badgeOf(check);
        },
        .subtitle =
            [](const AuditCheck &check) {
                QList<Line> lines;
                if (check.items.empty()) {
                    return lines;
                }
                lines.append({ check.help, ThemeColors::secondary });
                for (const AuditCheck::Item &item : check.items) {
                    // A label "Rent" with the detail "no receipt" becomes "• Rent — no receipt";
                    // without a detail the line ends after the label.
                    QString line = QStringLiteral("• ") + item.label;
                    if (item.detail) {
                        line += QStringLiteral(" — ") + *item.detail;
                    }
                    lines.append({ line, ThemeColors::body });
                }
                return lines;
            } };
}

// A row without a name is put down to "System". The time is added only when the row has one and
// readIsoDateTime() can read it, so an unreadable text is never shown raw.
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

AdminCardDelegate<AuditActivity>::Shape activityShape()
{
    using admin_person_card::Line;
    return { .title = [](const AuditActivity &row) { return row.what; },
        .subtitle =
            [](const AuditActivity &row) {
                QList<Line> lines;
                if (!row.detail.isEmpty()) {
                    lines.append({ row.detail, ThemeColors::secondary });
                }
                // This line is added whether or not there is a detail, so a card has one line
                // under its title or two.
                lines.append({ whoAndWhen(row), ThemeColors::secondary });
                return lines;
            } };
}

QWidget *auditBody(const FinanceAudit &audit, const std::optional<QString> &kind,
    std::function<void(const std::optional<QString> &)> pick)
{
    QVBoxLayout *layout = nullptr;
    QWidget *content = ScrollColumn::contentColumn(&layout);
    layout->addWidget(new QuibSectionLabel(QStringLiteral("Checks to fix")));
    layout->addSpacing(8);
    auto *checks = new AdminCardColumn<AuditCheck>(audit.checks,
        new AdminCardDelegate<AuditCheck>(
            checkShape(), AdminCardDelegate<AuditCheck>::columnFrame()),
        [](const AuditCheck &check) { return check.title; });
    checks->setObjectName(QStringLiteral("auditChecks"));
    checks->setAccessibleName(QStringLiteral("Checks to fix"));
    layout->addWidget(checks);
    layout->addSpacing(16);
    layout->addWidget(new QuibSectionLabel(QStringLiteral("Who did what")));
    layout->addSpacing(8);
    // "All" carries no kind at all, the same value the tab starts with, so a fresh tab matches
    // this first chip.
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
    // The note comes in addition to the column below, which is built even without rows; its object
    // name can be found either way.
    if (audit.activity.empty()) {
        layout->addWidget(
            labels::text(QStringLiteral("Nothing yet."), AppTheme::TextRole::bodySmall));
    }
    auto *activity = new AdminCardColumn<AuditActivity>(audit.activity,
        new AdminCardDelegate<AuditActivity>(
            activityShape(), AdminCardDelegate<AuditActivity>::columnFrame()),
        [](const AuditActivity &row) { return row.what; });
    activity->setObjectName(QStringLiteral("auditActivity"));
    activity->setAccessibleName(QStringLiteral("Who did what"));
    layout->addWidget(activity);
    // The stretch takes the height left over, so a short audit stays at the top.
    layout->addStretch(1);
    return new ScrollColumn(content);
}

} // namespace finance_audit_tab

// The optional has to exist before the private constructor runs: the base class is initialised
// ahead of m_kind, and the builder given to the base already needs it.
FinanceAuditTab::FinanceAuditTab(QWidget *parent)
    : FinanceAuditTab(std::make_shared<std::optional<QString>>(), parent)
{ }

// The builder captures its own copy of the shared pointer. That copy is made while the base is
// initialised, before `kind` is moved into m_kind, so both point at the same optional.
FinanceAuditTab::FinanceAuditTab(std::shared_ptr<std::optional<QString>> kind, QWidget *parent)
    : AsyncValueView<FinanceAudit>(
        financeAuditProvider(QString()),
        [this, kind](const FinanceAudit &audit) {
            // The kind is read each time a body is built, not when the builder is made, so one
            // builder serves every kind.
            return finance_audit_tab::auditBody(
                audit, *kind, [this](const std::optional<QString> &picked) { showKind(picked); });
        },
        refreshOf(financeAuditProvider(QString())), parent)
    , m_kind(std::move(kind))
{
    setObjectName(QStringLiteral("financeAudit"));
    setErrorLook(finance_texts::errorLook());
    setSpinnerOnReload(true);
}

// The kind is stored before the watch starts, since a body built from the new data reads it from
// there.
void FinanceAuditTab::showKind(const std::optional<QString> &kind)
{
    *m_kind = kind;
    // No kind becomes an empty text, the same argument the constructor passes, so going back to
    // "All" asks for the audit the tab opened with.
    const AsyncProvider<FinanceAudit> provider = financeAuditProvider(kind.value_or(QString()));
    // The kind shown already loads again; another one loads as it is first watched.
    providers().invalidate(provider);
    // The refresh is passed anew with the provider; the one from the constructor belongs to the
    // audit without a kind.
    watch(provider, refreshOf(provider));
}
