#include "features/admin/admin_date_dialog.h"

#include "core/await_signal.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

AdminDateDialog::AdminDateDialog(QDate initial, QDate first, QDate last, QWidget *parent)
    : QDialog(parent), m_calendar(new QCalendarWidget(this))
{
    setWindowTitle(QStringLiteral("Select date"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_calendar->setObjectName(QStringLiteral("adminCalendar"));
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(clamp(initial, first, last));
    column->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Select"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    m_calendar->setFocus();
}

QDate AdminDateDialog::selectedDate() const
{
    return m_calendar->selectedDate();
}

QDate AdminDateDialog::clamp(QDate date, QDate first, QDate last)
{
    if (!date.isValid()) {
        date = QDate::currentDate();
    }
    if (first.isValid() && date < first) {
        return first;
    }
    if (last.isValid() && date > last) {
        return last;
    }
    return date;
}

QCoro::Task<std::optional<QDate>> pickAdminDate(QWidget *parent, QDate initial, QDate first,
                                                QDate last)
{
    QPointer<AdminDateDialog> dialog(
            new AdminDateDialog(initial, first, last, parent ? parent->window() : nullptr));
    const int result = co_await awaitDialog(dialog);
    if (!dialog) {
        co_return std::nullopt; // went with its window
    }
    const QDate picked = dialog->selectedDate();
    delete dialog.data();
    if (result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return picked;
}
