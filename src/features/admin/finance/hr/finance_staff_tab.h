#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/finance/finance_hr.h"
#include "widgets/pages/page_scaffold.h"

#include <optional>

class AsyncValueViewBase;
class FloatingActionButton;
template <typename T> class AsyncValueView;

/// The "Staff" tab: head count and salary base, a search the server runs on Enter, and one
/// card per staff member. Its floating button adds a member while a directory is shown.
class FinanceStaffTab : public PageScaffold
{
    Q_OBJECT

public:
    explicit FinanceStaffTab(QWidget *parent = nullptr);

    [[nodiscard]] const QString &search() const { return m_search; }
    /// Reads the directory for the trimmed `text`; the empty text is the whole directory.
    void searchFor(const QString &text);
    [[nodiscard]] AsyncValueViewBase *view() const;
    [[nodiscard]] QWidget *addButton() const { return m_add; }

private:
    QWidget *body(const StaffDirectory &directory);

    QString m_search;
    /// The directory the add page starts from: the newest one shown.
    std::optional<StaffDirectory> m_directory;
    AsyncValueView<StaffDirectory> *m_view;
    QWidget *m_add = nullptr;
};

/// A staff member's card: the status at the name's end, who they are and how they are paid.
[[nodiscard]] AdminCardDelegate<StaffRow>::Shape staffShape();
