#include "features/studio/studio_pickers.h"

#include "core/await_signal.h"
#include "features/studio/studio_form_parts.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace studio_pickers {

namespace {

/// A dialog holding `input` above OK and Cancel.
QDialog *pickerDialog(QWidget *over, const QString &name, const QString &title, QWidget *input)
{
    auto *dialog = new QDialog(over ? over->window() : nullptr);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);
    input->setParent(dialog);
    layout->addWidget(input);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

/// Opens `dialog` and ends with `read()` of it when accepted; the dialog goes afterwards.
template <typename T, typename Read>
QCoro::Task<std::optional<T>> answerOf(QDialog *dialog, Read read)
{
    const QPointer<QDialog> guard(dialog);
    const int result = co_await awaitDialog(dialog);
    std::optional<T> answer;
    if (guard) {
        if (result == QDialog::Accepted) {
            answer = read();
        }
        guard->deleteLater();
    }
    co_return answer;
}

} // namespace

QCoro::Task<std::optional<QDate>> pickDate(QWidget *over, std::optional<QDate> held)
{
    const QDateTime now = QDateTime::currentDateTime();
    const studio_form::DateRange range = studio_form::classDates(now);
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("classDate"));
    calendar->setDateRange(range.first, range.last);
    calendar->setSelectedDate(studio_form::pickerStart(held, range, now.date()));
    calendar->setGridVisible(false);
    QDialog *dialog = pickerDialog(
        over, QStringLiteral("classDatePicker"), QStringLiteral("Pick date"), calendar);
    // A double click (or Enter) on a day takes it.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    const QPointer<QCalendarWidget> input(calendar);
    co_return co_await answerOf<QDate>(
        dialog, [input] { return input ? input->selectedDate() : QDate(); });
}

QCoro::Task<std::optional<QTime>> pickTime(QWidget *over, std::optional<QTime> held)
{
    auto *edit = new QTimeEdit(held.value_or(QTime(10, 0)));
    edit->setObjectName(QStringLiteral("classTime"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    QDialog *dialog = pickerDialog(
        over, QStringLiteral("classTimePicker"), QStringLiteral("Pick time"), edit);
    const QPointer<QTimeEdit> input(edit);
    co_return co_await answerOf<QTime>(dialog, [input] { return input ? input->time() : QTime(); });
}

} // namespace studio_pickers
