#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/finance/finance_money.h"
#include "widgets/async_value_view.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

/// The "Audit" tab: the checks that need fixing and who did what, narrowed by kind. A chip,
/// the chosen one too, loads the audit again with its kind, the spinner over the whole tab.
class FinanceAuditTab : public AsyncValueView<FinanceAudit>
{
public:
    explicit FinanceAuditTab(QWidget *parent = nullptr);

private:
    FinanceAuditTab(std::shared_ptr<std::optional<QString>> kind, QWidget *parent);
    /// Loads the audit narrowed to `kind` (every kind without one) in place of what is shown.
    void showKind(const std::optional<QString> &kind);

    /// The kind chosen; shared with the body's builder.
    std::shared_ptr<std::optional<QString>> m_kind;
};

namespace finance_audit_tab {

/// A check's card: its badge by severity, and under it the help and the items only when
/// there are items.
[[nodiscard]] AdminCardDelegate<AuditCheck>::Shape checkShape();
/// An activity's card: what happened, its detail, and who and when.
[[nodiscard]] AdminCardDelegate<AuditActivity>::Shape activityShape();

/// The tab's content; `pick` is called with a chip's kind (none for "All").
[[nodiscard]] QWidget *auditBody(const FinanceAudit &audit, const std::optional<QString> &kind,
    std::function<void(const std::optional<QString> &)> pick);

} // namespace finance_audit_tab
