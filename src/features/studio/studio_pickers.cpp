/*
 * Asks for a date, a time or a local file in dialogs that are awaited as coroutines. The date and
 * time pickers each build a Qt editor, hand it to prompts::askWith() and read the value from the
 * editor once the dialog is confirmed. An empty optional means that nothing was picked.
 */
#include "features/studio/studio_pickers.h"

#include "features/studio/studio_form_parts.h"
#include "widgets/forms/file_chooser.h"
#include "widgets/prompts/prompt_dialog.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QPointer>
#include <QTimeEdit>

namespace studio_pickers {

namespace {

prompts::Question pickerQuestion(const QString &title)
{
    return { .title = title, .confirmLabel = QStringLiteral("OK") };
}

} // namespace

QCoro::Task<std::optional<QDate>> pickDate(QWidget *over, std::optional<QDate> held)
{
    // The clock is read once, so the range and today's date agree even when midnight passes in
    // between.
    const QDateTime now = QDateTime::currentDateTime();
    const studio_form::DateRange range = studio_form::classDates(now);
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("classDate"));
    calendar->setDateRange(range.first, range.last);
    calendar->setSelectedDate(studio_form::pickerStart(held, range, now.date()));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // A double click (or Enter) on a day takes it.
    QObject::connect(calendar, &QCalendarWidget::activated, calendar,
        [calendar] { prompts::confirmFrom(calendar); });
    // The calendar may be gone when the await resumes. The guard turns null then, and the result
    // is nothing instead of a read through a dangling pointer.
    const QPointer<QCalendarWidget> guard(calendar);
    const prompts::Question question = pickerQuestion(QStringLiteral("Pick date"));
    const bool picked = co_await prompts::askWith(over, question, calendar);
    if (!picked || !guard) {
        co_return std::nullopt;
    }
    co_return guard->selectedDate();
}

QCoro::Task<std::optional<QTime>> pickTime(QWidget *over, std::optional<QTime> held)
{
    auto *edit = new QTimeEdit(held.value_or(QTime(10, 0)));
    edit->setObjectName(QStringLiteral("classTime"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    const QPointer<QTimeEdit> guard(edit);
    const prompts::Question question = pickerQuestion(QStringLiteral("Pick time"));
    const bool picked = co_await prompts::askWith(over, question, edit);
    if (!picked || !guard) {
        co_return std::nullopt;
    }
    co_return guard->time();
}

QString videoFilter()
{
    // Qt matches file names against the patterns in the brackets, which are separated by spaces; a
    // further format needs its pattern there.
    return QStringLiteral("Video files (*.mp4 *.m4v *.mov *.webm *.mkv *.avi *.mpg *.mpeg *.3gp)");
}

// The strings are taken by value so that the coroutine owns them while the dialog is open;
// references could outlive the caller's temporaries.
QCoro::Task<std::optional<QString>> pickFile(
    QWidget *over, QString name, QString title, QString filter)
{
    QCoro::Task<QString> choosing = chooseLocalFile(over, title, filter, name);
    const QString path = co_await std::move(choosing);
    co_return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

} // namespace studio_pickers
