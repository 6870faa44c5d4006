/*
 * Lets the admin pick one day or a first and last day from a calendar; the constructor used
 * decides which. In range mode a chosen day goes through choose(), which changes m_span, and
 * showSpan() then derives the label, the marked days and the state of the Select button from it.
 * The pick functions create the dialog over the parent's window, and ask() awaits it, reads the
 * choice and deletes it.
 */
#include "features/admin/admin_date_dialog.h"

#include "core/format.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/await_dialog.h"
#include "widgets/text/labels.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace admin_date_dialog {

/// "3 Mar - 9 Mar 2026", as the range buttons read.
QString spanText(const AdminDateSpan &span)
{
    // A span fills in order, so a missing start is tested first. With only 3 Mar 2026 chosen the
    // text is "3 Mar 2026 - pick the last day".
    if (!span.start.isValid()) {
        return QStringLiteral("Pick the first day");
    }
    if (!span.end.isValid()) {
        return format::date(span.start, u"d MMM y") + QStringLiteral(" - pick the last day");
    }
    return adminSpanText(span);
}

/// Runs `dialog` and takes what it holds before it goes; nothing when cancelled or gone.
template <typename T, typename Read>
QCoro::Task<std::optional<T>> ask(QPointer<AdminDateDialog> dialog, Read read)
{
    const int result = co_await awaitDialog(dialog);
    if (!dialog) {
        co_return std::nullopt; // went with its window
    }
    // The choice lives in the dialog, so it is copied out before the delete and simply dropped
    // when the dialog was cancelled.
    const T picked = read(*dialog);
    delete dialog.data();
    if (result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return picked;
}

} // namespace admin_date_dialog

QString adminSpanText(const AdminDateSpan &span)
{
    return format::date(span.start, u"d MMM") + QStringLiteral(" - ")
        + format::date(span.end, u"d MMM y");
}

AdminDateDialog::AdminDateDialog(QDate initial, QDate first, QDate last, QWidget *parent)
    : QDialog(parent)
{
    build(first, last, initial);
    // A double click or Enter on a day accepts it at once, without the Select button.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
}

AdminDateDialog::AdminDateDialog(
    std::optional<AdminDateSpan> initial, AdminDateBounds bounds, QWidget *parent)
    : QDialog(parent)
    , m_rangeMode(true)
{
    // A span with only one valid day is ignored. Otherwise each end is moved inside the bounds: 20
    // Feb to 10 Mar within 1 to 31 Mar becomes 1 to 10 Mar.
    if (initial && initial->start.isValid() && initial->end.isValid()) {
        m_span = { clamp(initial->start, bounds.first, bounds.last),
            clamp(initial->end, bounds.first, bounds.last) };
    }
    // Without an initial span the start is an invalid date, which clamp() turns into today.
    // build() must run before the lines below, which use the layout and calendar it makes.
    build(bounds.first, bounds.last, m_span.start);
    setWindowTitle(QStringLiteral("Select range"));
    m_spanLabel = labels::styled({}, { 15, QFont::Medium, ThemeColors::onSurface });
    m_spanLabel->setObjectName(QStringLiteral("adminDateSpan"));
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_spanLabel);
    connect(m_calendar, &QCalendarWidget::clicked, this, &AdminDateDialog::choose);
    // Enter on a day chooses it; the second click of a double click was chosen already.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate day) {
        // Without this test, a double click on a day that just became the start would choose it
        // again and end the range on that same day.
        if (day != m_lastChosen) {
            choose(day);
        }
    });
    showSpan();
}

void AdminDateDialog::build(QDate first, QDate last, QDate shown)
{
    m_calendar = new QCalendarWidget(this);
    setWindowTitle(QStringLiteral("Select date"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_calendar->setObjectName(QStringLiteral("adminCalendar"));
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(clamp(shown, first, last));
    column->addWidget(m_calendar);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_select = buttons->button(QDialogButtonBox::Ok);
    m_select->setText(QStringLiteral("Select"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    m_calendar->setFocus();
}

QDate AdminDateDialog::selectedDate() const
{
    return m_calendar->selectedDate();
}

void AdminDateDialog::choose(QDate day)
{
    if (!m_rangeMode || !day.isValid()) {
        return;
    }
    m_lastChosen = day;
    // A day starts a new span when there is none, when the last one is complete, or when it lies
    // before the start. Clicking 10 then 15 gives 10 to 15; 12 then starts over, 8 starts over
    // again, and a second click on 8 gives a range of one day.
    if (!m_span.start.isValid() || m_span.end.isValid() || day < m_span.start) {
        m_span = { day, QDate() };
    } else {
        m_span.end = day;
    }
    showSpan();
}

void AdminDateDialog::showSpan()
{
    m_spanLabel->setText(admin_date_dialog::spanText(m_span));
    // Select stays off until both days are set, so the button cannot confirm half a range.
    m_select->setEnabled(m_span.start.isValid() && m_span.end.isValid());
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat()); // the marks of the range before
    if (!m_span.start.isValid()) {
        return;
    }
    QTextCharFormat marked;
    marked.setBackground(ThemeColors::withOpacity(ThemeColors::primary, 0.18));
    // While the last day is missing, the loop marks the first day alone.
    const QDate end = m_span.end.isValid() ? m_span.end : m_span.start;
    for (QDate day = m_span.start; day <= end; day = day.addDays(1)) {
        m_calendar->setDateTextFormat(day, marked);
    }
}

QDate AdminDateDialog::clamp(QDate date, QDate first, QDate last)
{
    // An invalid date becomes today before the bounds are applied, so today is moved inside them
    // too. An invalid bound leaves its side open.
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

QCoro::Task<std::optional<QDate>> pickAdminDate(
    QWidget *parent, QDate initial, QDate first, QDate last)
{
    // The window owns the dialog and may destroy it during the wait, which the QPointer reveals to
    // ask(). Without a parent, only the delete in ask() frees it.
    QPointer<AdminDateDialog> dialog(
        new AdminDateDialog(initial, first, last, parent ? parent->window() : nullptr));
    const auto read = [](const AdminDateDialog &shown) { return shown.selectedDate(); };
    co_return co_await admin_date_dialog::ask<QDate>(dialog, read);
}

QCoro::Task<std::optional<AdminDateSpan>> pickAdminDateSpan(
    QWidget *parent, std::optional<AdminDateSpan> initial, AdminDateBounds bounds)
{
    QPointer<AdminDateDialog> dialog(
        new AdminDateDialog(initial, bounds, parent ? parent->window() : nullptr));
    const auto read = [](const AdminDateDialog &shown) { return shown.selectedSpan(); };
    co_return co_await admin_date_dialog::ask<AdminDateSpan>(dialog, read);
}
