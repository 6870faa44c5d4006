/*
 * Lays a form out under a heading and closes the surrounding bottom sheet when a submission is
 * done. The opener awaits open(), whose result is the value that closeWith() passes on. A sheet is
 * given either setAnswer(), which closes at once, or setOnSave(), which closes after the awaited
 * save.
 */
#include "features/admin/admin_form_sheet.h"

#include "widgets/forms/form_field.h"
#include "widgets/forms/form_sheet.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QLineEdit>
#include <QTimer>

AdminFormSheet::AdminFormSheet(
    const QString &heading, const QString &headingName, FormFrame::Options options, QWidget *parent)
    : QWidget(parent)
    , m_form(new FormFrame(std::move(options)))
{
    form_sheet::layOut(this, heading, headingName, m_form);
}

AdminFormSheet::~AdminFormSheet() = default;

void AdminFormSheet::typeFirstIn(FormField *field)
{
    m_first = field;
}

void AdminFormSheet::setAnswer(std::function<QVariant()> answer)
{
    m_form->setOnSubmit([this, answer = std::move(answer)] { closeWith(this, answer()); });
}

void AdminFormSheet::setOnSave(actions::Work save, std::function<bool()> ready)
{
    m_form->setOnSubmit([this, save = std::move(save), ready = std::move(ready)] {
        // Asked before run(), so a submission that is not ready never turns the form busy.
        if (ready && !ready()) {
            return;
        }
        QPointer<AdminFormSheet> self(this);
        m_form->run([self, save]() -> QCoro::Task<> {
            co_await save();
            // A save that throws never gets here, so the sheet stays open. The guarded pointer
            // covers a sheet destroyed during the wait.
            closeWith(self);
        });
    });
}

void AdminFormSheet::closeWith(const QPointer<AdminFormSheet> &sheet, const QVariant &answer)
{
    if (sheet) {
        BottomSheet::closeSheetOf(sheet.data(), answer);
    }
}

QCoro::Task<QVariant> AdminFormSheet::open(QWidget *anywhere, AdminFormSheet *sheet)
{
    co_return co_await BottomSheet::open(anywhere, sheet);
}

void AdminFormSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once the sheet has placed the focus on its first control.
    if (m_first) {
        // The input is the timer's context object, so the call is dropped if the field is
        // destroyed first.
        QLineEdit *input = m_first->input();
        QTimer::singleShot(0, input, [input] { input->setFocus(Qt::PopupFocusReason); });
    }
}
