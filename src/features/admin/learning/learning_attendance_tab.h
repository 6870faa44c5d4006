#pragma once

#include "core/json_fwd.h"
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

private:
    QWidget *header(const learning_extras::ExtrasList::Page *first);
    QWidget *row(const Json &session);
    void pickRange();
    /// The range on the header's button and its close button, at once: a reload that fails
    /// leaves the header as it was.
    void showRange();

    std::optional<qint64> m_room;
    std::optional<AdminDateSpan> m_range;
    QPointer<QuibButton> m_rangeButton;
    QPointer<QToolButton> m_anyDates;
};
