#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDialog>
#include <optional>

class QCalendarWidget;
class QLabel;
class QPushButton;

/// The days a date picker offers, both included.
struct AdminDateBounds
{
    QDate first;
    QDate last;
};

/// A range of days picked at once, both included.
struct AdminDateSpan
{
    QDate start;
    QDate end;

    friend bool operator==(const AdminDateSpan &, const AdminDateSpan &) = default;
};

/// A whole range as the range buttons read it: "3 Mar - 9 Mar 2026".
[[nodiscard]] QString adminSpanText(const AdminDateSpan &span);

/// The date picker of the admin forms: a calendar that offers the days from `first` to `last`
/// and opens on `initial`, brought into that range when it lies outside (a stored date older
/// than the range still opens the picker). A double click or "Select" takes the day shown.
///
/// In range mode the first day chosen starts the range and the next one ends it (a day before
/// the start starts it again, the start chosen twice is a range of one day); the days between
/// are marked, and "Select" takes the range once it has both ends.
class AdminDateDialog : public QDialog
{
    Q_OBJECT

public:
    AdminDateDialog(QDate initial, QDate first, QDate last, QWidget *parent = nullptr);
    /// Range mode, showing `initial` when given.
    AdminDateDialog(
        std::optional<AdminDateSpan> initial, AdminDateBounds bounds, QWidget *parent = nullptr);

    [[nodiscard]] QDate selectedDate() const;
    /// Range mode: the range chosen so far; an invalid end while only the start is.
    [[nodiscard]] AdminDateSpan selectedSpan() const { return m_span; }
    [[nodiscard]] QCalendarWidget *calendar() const { return m_calendar; }
    [[nodiscard]] QPushButton *selectButton() const { return m_select; }
    /// Range mode: what the range reads ("Pick the first day", "3 Mar - 9 Mar 2026").
    [[nodiscard]] QLabel *spanLabel() const { return m_spanLabel; }

    /// Range mode: what a click on `day` does.
    void choose(QDate day);

    /// `date` brought into first..last; an invalid date gives today, brought in.
    [[nodiscard]] static QDate clamp(QDate date, QDate first, QDate last);

private:
    void build(QDate first, QDate last, QDate shown);
    void showSpan();

    QCalendarWidget *m_calendar = nullptr;
    QPushButton *m_select = nullptr;
    QLabel *m_spanLabel = nullptr;
    bool m_rangeMode = false;
    AdminDateSpan m_span;
    QDate m_lastChosen;
};

/// Asks for a day with AdminDateDialog over `parent`'s window; nothing when cancelled.
QCoro::Task<std::optional<QDate>> pickAdminDate(
    QWidget *parent, QDate initial, QDate first, QDate last);
/// Asks for a range of days; nothing when cancelled.
QCoro::Task<std::optional<AdminDateSpan>> pickAdminDateSpan(
    QWidget *parent, std::optional<AdminDateSpan> initial, AdminDateBounds bounds);
