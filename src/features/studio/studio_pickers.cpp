#include "features/studio/studio_pickers.h"

#include "core/await_signal.h"
#include "features/studio/studio_form_parts.h"
#include "widgets/file_chooser.h"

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

/// The answer of a dialog that has finished with `result`, when it was accepted; the dialog
/// goes afterwards.
template <typename T>
std::optional<T> answerOf(const QPointer<QDialog> &dialog, int result, const T &answer)
{
    if (!dialog) {
        return std::nullopt;
    }
    dialog->deleteLater();
    return result == QDialog::Accepted ? std::optional<T>(answer) : std::nullopt;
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
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QDialog *dialog = pickerDialog(
        over, QStringLiteral("classDatePicker"), QStringLiteral("Pick date"), calendar);
    // A double click (or Enter) on a day takes it.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    const QPointer<QDialog> guard(dialog);
    const int result = co_await awaitDialog(dialog);
    // The calendar goes with its dialog.
    co_return answerOf(guard, result, guard ? calendar->selectedDate() : QDate());
}

QCoro::Task<std::optional<QTime>> pickTime(QWidget *over, std::optional<QTime> held)
{
    auto *edit = new QTimeEdit(held.value_or(QTime(10, 0)));
    edit->setObjectName(QStringLiteral("classTime"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    QDialog *dialog = pickerDialog(
        over, QStringLiteral("classTimePicker"), QStringLiteral("Pick time"), edit);
    const QPointer<QDialog> guard(dialog);
    const int result = co_await awaitDialog(dialog);
    co_return answerOf(guard, result, guard ? edit->time() : QTime());
}

QString videoFilter()
{
    return QStringLiteral("Video files (*.mp4 *.m4v *.mov *.webm *.mkv *.avi *.mpg *.mpeg *.3gp)");
}

QCoro::Task<std::optional<QString>> pickFile(
    QWidget *over, QString name, QString title, QString filter)
{
    QCoro::Task<QString> choosing = chooseLocalFile(over, title, filter, name);
    const QString path = co_await std::move(choosing);
    co_return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

} // namespace studio_pickers
