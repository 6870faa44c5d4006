#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/finance/finance_money.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

/// The "Audit" tab: the checks that need fixing and who did what, narrowed by kind. A chip
/// loads the audit again with its kind.
class FinanceAuditTab : public QWidget
{
    Q_OBJECT

public:
    explicit FinanceAuditTab(QWidget *parent = nullptr);

private:
    /// A fresh loader for `kind` in place of the one shown.
    void showKind(const std::optional<QString> &kind);

    QVBoxLayout *m_layout;
    QPointer<QWidget> m_loader;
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
