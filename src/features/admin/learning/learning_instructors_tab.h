#pragma once

#include "features/admin/learning/learning_extras_kit.h"

class PersonSearchSheet;

/// "Instructors": the members who may teach, searched on Enter, with what each has made;
/// admins the server lets manage give access to a member they find and take it away with a
/// reason. The search and the pages stay while another tab is shown.
class LearningInstructorsTab : public learning_extras::ExtrasListTab
{
    Q_OBJECT

public:
    explicit LearningInstructorsTab(QWidget *parent = nullptr);
    ~LearningInstructorsTab() override;

    /// The member search the grant opens: active members not yet instructors.
    [[nodiscard]] static PersonSearchSheet *candidatePicker();

    using List = learning_extras::ExtrasList<InstructorRow, InstructorsPage>;
    [[nodiscard]] List *list() const { return m_list; }

private:
    QWidget *header(const List::Page *first);
    QWidget *row(const InstructorRow &instructor, const AdminPagedReload &reload);
    void grant();
    void remove(qint64 id, const AdminPagedReload &reload);

    List *m_list;
};
