#pragma once

#include "models/finance_money.h"

class QWidget;

/// The "Audit" tab: the checks that need fixing and who did what, narrowed by kind. A chip
/// loads the audit again with its kind.
[[nodiscard]] QWidget *makeFinanceAuditTab();

namespace finance_audit_tab {

/// The tab's content; `pick` is called with a chip's kind (none for "All").
[[nodiscard]] QWidget *auditBody(const FinanceAudit &audit, const std::optional<QString> &kind,
    std::function<void(const std::optional<QString> &)> pick);

} // namespace finance_audit_tab
