#pragma once

#include "features/admin/learning/learning_extras_list.h"

#include <variant>

class AdminSearchField;
class SegmentedSwitch;

/// What the progress tab asks for: the view ("learners" or "courses") and its search.
struct ProgressQuery
{
    QString view = QStringLiteral("learners");
    QString search;

    friend bool operator==(const ProgressQuery &, const ProgressQuery &) = default;
};

/// A row of either view.
using ProgressRow = std::variant<LearnerRow, CourseProgressRow>;
using ProgressPage = AdminList<ProgressRow>;
using ProgressList = learning_extras::ListedPage<ProgressPage>;

/// The progress tab's view and search; each new tab starts on the learners, unsearched.
extern const StateProvider<ProgressQuery> adminProgressQueryProvider;
/// Page 1 of the view and search in adminProgressQueryProvider.
extern const FutureProvider<ProgressList> adminProgressProvider;

/// "Progress": how far members have come, by learner or by course, each view searched on
/// Enter; a learner opens their own progress. Switching the view starts afresh: empty search,
/// page 1. The view, its search and its pages stay while another tab is shown.
class LearningProgressTab : public learning_extras::ExtrasListPage
{
    Q_OBJECT

public:
    explicit LearningProgressTab(QWidget *parent = nullptr);
    ~LearningProgressTab() override;

    using Row = learning_extras::Listed<ProgressRow>;

    /// "learners" or "courses".
    [[nodiscard]] QString progressView() const;
    [[nodiscard]] SegmentedSwitch *viewSwitch() const { return m_switch; }
    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }
    /// The meta of the first page shown; null before one came.
    [[nodiscard]] const ProgressPage *firstPage() const;

    /// Shows `view` afresh: empty search, page 1.
    void showView(const QString &view);

private:
    SegmentedSwitch *m_switch;
    AdminSearchField *m_search;
    ProviderSubscription m_queryWatch;
};
