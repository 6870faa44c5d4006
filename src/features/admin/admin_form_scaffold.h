#pragma once

#include "core/action_runner.h"
#include "widgets/form_frame.h"
#include "widgets/page_scaffold.h"
#include "widgets/prompt_dialog.h"

#include <QCoro/QCoroTask>
#include <functional>

class FormField;
class LabeledInput;
class QToolButton;

/// What the delete button of an admin form asks and does.
struct AdminDeletion
{
    /// The prompt's heading ("Delete plan?").
    QString title;
    /// Under the heading of a yes/no prompt.
    QString message;
    QString confirmLabel = QStringLiteral("Delete");
    /// Asks for a required reason (promptReason) instead of yes or no.
    bool askReason = false;
    /// How a yes/no prompt shows: a sheet, or a dialog where the screen asks with one.
    prompts::Shape shape = prompts::Shape::sheet;
    /// Runs once confirmed, with the form busy; `reason` is empty without askReason.
    std::function<QCoro::Task<>(QString reason)> work;
};

/// The page of an admin create or edit form: the title bar (with a red delete button when the
/// form deletes), the fields in one card on a scrolling page, and the submit button in a bar
/// fixed under it. It is a FormFrame in the console's look: the fields' rules are checked when
/// the form is submitted, the save runs busy (the submit and delete buttons withhold a second
/// one), and a failure shows where the frame's failure option says, the fields keeping what
/// was typed.
class AdminFormScaffold : public PageScaffold
{
    Q_OBJECT

public:
    AdminFormScaffold(const QString &title, const QString &submitLabel,
                      FormFrame::Failures failures = {}, QWidget *parent = nullptr);
    ~AdminFormScaffold() override;

    [[nodiscard]] FormFrame &form() const { return *m_form; }

    /// A one-line text field, with an optional help line under it.
    FormField *addField(const QString &key, const QString &caption, QList<FieldRule> rules = {},
                        const QString &help = {});
    /// A text field of `minLines` to `maxLines` lines.
    FormField *addTextArea(const QString &key, const QString &caption, int minLines,
                           int maxLines, QList<FieldRule> rules = {}, const QString &help = {});
    /// Any other control under a caption (a StatusDropdown, a box that opens a date picker).
    LabeledInput *addInput(const QString &label, QWidget *field, const QString &help = {});
    /// A block of its own (a FeaturedSwitch, an ImageUploadField).
    void addWidget(QWidget *widget);

    /// What a submission does once every rule holds, run busy.
    void setOnSave(actions::Work save);
    /// Shows the delete button, which asks as `deletion` says and then runs its work busy.
    void setOnDelete(AdminDeletion deletion);
    /// Asks, then deletes: what the delete button does.
    void deleteRecord();

    [[nodiscard]] bool isBusy() const;
    /// Null until setOnDelete().
    [[nodiscard]] QToolButton *deleteButton() const { return m_delete; }

private:
    FormFrame *m_form;
    actions::Work m_save;
    AdminDeletion m_deletion;
    QToolButton *m_delete = nullptr;
};
