#pragma once

#include "features/admin/admin_date_dialog.h"
#include "features/admin/learning/learning_extras_list.h"

#include <optional>

class FormChoice;
class QLabel;
class QToolButton;
class QuibButton;

/// What the attendance tab asks for: a room (none: all) and a range of days (none: any).
struct AttendanceQuery
{
    std::optional<qint64> room;
    std::optional<AdminDateSpan> range;

    friend bool operator==(const AttendanceQuery &, const AttendanceQuery &) = default;
};

using AttendanceList = learning_extras::ListedPage<AttendancePage>;

/// The attendance tab's filters; each new tab starts without any.
extern const StateProvider<AttendanceQuery> adminAttendanceQueryProvider;
/// Page 1 of the sessions of the filters in adminAttendanceQueryProvider.
extern const FutureProvider<AttendanceList> adminAttendanceProvider;

/// "Attendance": the sessions of live classes with how many came, by room and by a range of
/// days, under the server's summary; a session opens its class. The filters and the pages
/// stay while another tab is shown.
class LearningAttendanceTab : public learning_extras::ExtrasListPage
{
    Q_OBJECT

public:
    explicit LearningAttendanceTab(QWidget *parent = nullptr);
    ~LearningAttendanceTab() override;

    using Row = learning_extras::Listed<AttendanceSession>;

    [[nodiscard]] std::optional<qint64> room() const;
    [[nodiscard]] std::optional<AdminDateSpan> range() const;
    /// The meta of the first page shown; null before one came.
    [[nodiscard]] const AttendancePage *firstPage() const;
    [[nodiscard]] FormChoice *roomChoice() const { return m_roomChoice; }
    [[nodiscard]] QLabel *summaryLine() const { return m_summary; }

    /// The days the range picker offers: 1 January five years back to `today`.
    [[nodiscard]] static AdminDateBounds rangeBounds(QDate today);
    /// What the range button reads: "Any dates", or "3 Mar - 9 Mar 2026".
    [[nodiscard]] static QString rangeText(const std::optional<AdminDateSpan> &range);

    /// Sets the range (none: any dates) and loads page 1 with it.
    void setRange(std::optional<AdminDateSpan> range);

private:
    void showFirst(const AttendancePage &first);
    void pickRange();
    /// The range on the header's button and its close button.
    void showRange();

    FormChoice *m_roomChoice;
    QuibButton *m_rangeButton;
    QToolButton *m_anyDates;
    QLabel *m_summary;
    ProviderSubscription m_queryWatch;
};
