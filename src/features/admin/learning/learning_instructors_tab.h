#pragma once

#include "core/json_fwd.h"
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

private:
    QWidget *header(const learning_extras::ExtrasList::Page *first);
    QWidget *row(const Json &instructor, const AdminPagedReload &reload);
    void grant();
    void remove(qint64 id, const AdminPagedReload &reload);
};
