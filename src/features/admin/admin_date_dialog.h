#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDialog>
#include <optional>

class QCalendarWidget;

/// The date picker of the admin forms: a calendar that offers the days from `first` to `last`
/// and opens on `initial`, brought into that range when it lies outside (a stored date older
/// than the range still opens the picker). A double click or "Select" takes the day shown.
class AdminDateDialog : public QDialog
{
    Q_OBJECT

public:
    AdminDateDialog(QDate initial, QDate first, QDate last, QWidget *parent = nullptr);

    [[nodiscard]] QDate selectedDate() const;
    [[nodiscard]] QCalendarWidget *calendar() const { return m_calendar; }

    /// `date` brought into first..last; an invalid date gives today, brought in.
    [[nodiscard]] static QDate clamp(QDate date, QDate first, QDate last);

private:
    QCalendarWidget *m_calendar;
};

/// Asks for a day with AdminDateDialog over `parent`'s window; nothing when cancelled.
QCoro::Task<std::optional<QDate>> pickAdminDate(QWidget *parent, QDate initial, QDate first,
                                                QDate last);
