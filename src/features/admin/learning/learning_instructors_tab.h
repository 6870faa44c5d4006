#pragma once

#include "features/admin/admin_person_card.h"
#include "features/admin/learning/learning_extras_list.h"

class AdminSearchField;
class PersonSearchSheet;
class QuibButton;

using InstructorsList = learning_extras::ListedPage<InstructorsPage>;

/// The instructors tab's search; each new tab starts unsearched.
extern const StateProvider<QString> adminInstructorSearchProvider;
/// Page 1 of the instructors of the search in adminInstructorSearchProvider.
extern const FutureProvider<InstructorsList> adminInstructorsProvider;

/// "Instructors": the members who may teach, searched on Enter, with what each has made;
/// admins the server lets manage give access to a member they find and take it away with a
/// reason. The search and the pages stay while another tab is shown.
class LearningInstructorsTab : public learning_extras::ExtrasListPage
{
    Q_OBJECT

public:
    explicit LearningInstructorsTab(QWidget *parent = nullptr);
    ~LearningInstructorsTab() override;

    using Row = learning_extras::Listed<InstructorRow>;

    /// The member search the grant opens: active members not yet instructors.
    [[nodiscard]] static PersonSearchSheet *candidatePicker();

    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }
    [[nodiscard]] QuibButton *grantButton() const { return m_grant; }
    /// The meta of the first page shown; null before one came.
    [[nodiscard]] const InstructorsPage *firstPage() const;
    /// Where `row`'s card puts its parts in the list (its "Remove" button).
    [[nodiscard]] admin_person_card::Layout rowLayout(int row) const;

private:
    [[nodiscard]] bool canManage() const;
    void grant();
    void remove(qint64 id);

    AdminSearchField *m_search;
    QuibButton *m_grant;
    AdminCardDelegate<Row> *m_delegate;
};
