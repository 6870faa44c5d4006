#pragma once

#include "core/action_runner.h"
#include "widgets/forms/form_frame.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class FormField;

/// The sheet variant of an admin form: the same FormFrame (rules checked on submit, a busy
/// button, failures where its options say, the fields keeping what was typed) in a bottom
/// sheet under a heading. A submission either answers the opener (closeWith()) or, given a
/// save, sends busy and closes only once the server took it.
class AdminFormSheet : public QWidget
{
    Q_OBJECT

public:
    /// The heading is named `headingName` for the tests and screen readers.
    AdminFormSheet(const QString &heading, const QString &headingName, FormFrame::Options options,
        QWidget *parent = nullptr);
    ~AdminFormSheet() override;

    [[nodiscard]] FormFrame &form() const { return *m_form; }

    /// Typing starts in `field` once the sheet is shown (the sheet itself gives the focus to
    /// its first control).
    void typeFirstIn(FormField *field);
    /// What a submission does once every rule holds: closes the sheet with `answer()`.
    void setAnswer(std::function<QVariant()> answer);
    /// What a submission does once every rule holds: `save`, run busy; a save that went through
    /// closes the sheet with true, a refusal leaves it open with what was typed. While `ready`
    /// (when given) says there is nothing to send yet, a submission does nothing.
    void setOnSave(actions::Work save, std::function<bool()> ready = {});
    /// Closes the sheet `sheet` is in with `answer`; a sheet that is gone (null) is left alone.
    static void closeWith(const QPointer<AdminFormSheet> &sheet, const QVariant &answer = true);

    /// Opens `sheet` over `anywhere`'s window; ends with its answer, null when dismissed.
    [[nodiscard]] static QCoro::Task<QVariant> open(QWidget *anywhere, AdminFormSheet *sheet);

protected:
    void showEvent(QShowEvent *event) override;

private:
    FormFrame *m_form;
    QPointer<FormField> m_first;
};
