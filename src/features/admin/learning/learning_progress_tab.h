#pragma once

#include "features/admin/learning/learning_extras_kit.h"

class QVBoxLayout;
class SegmentedSwitch;

/// "Progress": how far members have come, by learner or by course, each view searched on
/// Enter; a learner opens their own progress. Switching the view starts a fresh list; the
/// view, its search and its pages stay while another tab is shown.
class LearningProgressTab : public learning_extras::ExtrasListTab
{
    Q_OBJECT

public:
    explicit LearningProgressTab(QWidget *parent = nullptr);
    ~LearningProgressTab() override;

    /// "learners" or "courses".
    [[nodiscard]] QString view() const { return m_view; }
    [[nodiscard]] SegmentedSwitch *viewSwitch() const { return m_switch; }

    /// Shows `view` in a new list: empty search, page 1.
    void showView(const QString &view);

    /// The list of the view shown.
    [[nodiscard]] AdminPagedListBase *list() const { return pagedList(); }

private:
    /// A list of `view`, made the tab's list.
    AdminPagedListBase *makeList(const QString &view);

    QString m_view = QStringLiteral("learners");
    SegmentedSwitch *m_switch;
    QVBoxLayout *m_column;
};
