#pragma once

#include "features/admin/admin_date_dialog.h"
#include "features/admin/learning/learning_extras_kit.h"

#include <QPointer>
#include <optional>

class QToolButton;
class QuibButton;

/// "Attendance": the sessions of live classes with how many came, by room and by a range of
/// days, under the server's summary; a session opens its class. The filters and the pages
/// stay while another tab is shown.
class LearningAttendanceTab : public learning_extras::ExtrasListTab
{
    Q_OBJECT

public:
    explicit LearningAttendanceTab(QWidget *parent = nullptr);
    ~LearningAttendanceTab() override;
    [[nodiscard]] std::optional<qint64> room() const { return m_room; }
    [[nodiscard]] std::optional<AdminDateSpan> range() const { return m_range; }

    /// The days the range picker offers: 1 January five years back to `today`.
    [[nodiscard]] static AdminDateBounds rangeBounds(QDate today);
    /// What the range button reads: "Any dates", or "3 Mar - 9 Mar 2026".
    [[nodiscard]] static QString rangeText(const std::optional<AdminDateSpan> &range);

    /// Sets the range (none: any dates) and loads page 1 with it.
    void setRange(std::optional<AdminDateSpan> range);

    using List = learning_extras::ExtrasList<AttendanceSession, AttendancePage>;
    [[nodiscard]] List *list() const { return m_list; }

private:
    QWidget *header(const List::Page *first);
    QWidget *row(const AttendanceSession &session);
    void pickRange();
    /// The range on the header's button and its close button, at once: a reload that fails
    /// leaves the header as it was.
    void showRange();

    std::optional<qint64> m_room;
    std::optional<AdminDateSpan> m_range;
    QPointer<QuibButton> m_rangeButton;
    QPointer<QToolButton> m_anyDates;
    List *m_list;
};
