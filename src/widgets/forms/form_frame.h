#pragma once

#include "core/action_runner.h"
#include "widgets/forms/form_rules.h"
#include "widgets/quib/quib_button.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class FormField;
class QLabel;
class QVBoxLayout;

/// The shape every form shares: its fields one below the other, their rules checked only when
/// the form is submitted (by its button or Enter in a chosen field), a busy button that
/// withholds a second submission, an error slot, and one place for the server's refusals.
///
/// The screen puts what is around the form (headings, links) above and below it.
class FormFrame : public QWidget
{
    Q_OBJECT

public:
    /// Where a failed action (run()) shows: a short notice; the error slot, which takes the
    /// first message of the reply's first field with one; or under one field, which takes that
    /// field's own first message. Without such a message: the failure's message, there.
    struct Failures
    {
        /// fieldNotice: a short notice with the reply's first field message, else its message.
        enum class Where { notice, fieldNotice, errorSlot, underField };
        Where where = Where::notice;
        /// The key of the field, for underField.
        QString field;
        /// The area's words for a failure that is not the server's; empty: the runner's.
        QString otherText;
    };

    /// The error slot as a red box (the sign-in card's), or as red text under the fields.
    enum class ErrorStyle { box, text };

    /// How a submission that breaks a rule says so: under every field that breaks one; under
    /// the first such field only; or with the first broken rule's message as a short notice.
    enum class RuleFailures { eachField, firstField, notice };

    struct Options
    {
        QString submitLabel;
        QuibVariant submitVariant = QuibVariant::primary;
        /// An icon name for the button; empty for none.
        QString submitIcon;
        /// The fields in a card of their own, the button below it.
        bool fieldsInCard = false;
        /// Inside that card, around the fields.
        int cardPadding = 20;
        /// The owner places submitButton() itself (a bar under a scrolling page); the frame
        /// ends with its error slot.
        bool buttonApart = false;
        ErrorStyle errorStyle = ErrorStyle::box;
        Failures failures;
        RuleFailures ruleFailures = RuleFailures::eachField;
    };

    explicit FormFrame(Options options, QWidget *parent = nullptr);
    ~FormFrame() override;

    /// A one-line field named `key` (its object name too), below the earlier ones.
    FormField *addField(const QString &key, const QString &caption, QList<FieldRule> rules = {});
    /// A field of `minLines` to `maxLines` lines.
    FormField *addTextArea(const QString &key, const QString &caption, int minLines, int maxLines,
        QList<FieldRule> rules = {});
    /// Any other control (a drop-down, a switch, a picture) below the earlier fields; it has
    /// no rules of its own.
    void addWidget(QWidget *widget);
    /// A further full-width button under the submit button (placed by the owner, as the submit
    /// button is, with buttonApart); it is disabled while the form is busy.
    QuibButton *addButton(const QString &label, QuibVariant variant, const QString &icon,
        std::function<void()> onPressed);
    /// Null for a key the form does not have.
    [[nodiscard]] FormField *field(const QString &key) const;

    /// Enter in the one-line `field` submits the form.
    void submitOnEnter(FormField *field);
    /// What a submission does once every rule holds; never called while busy.
    void setOnSubmit(std::function<void()> onSubmit);
    /// As the button does: nothing while busy; else the rules, then the action when they hold.
    void submit();
    /// Checks the rules of every field not hidden, shows or clears each field's message, and
    /// tells whether all hold. A field shows the message of its first rule that fails; past
    /// the first failing field, only with RuleFailures::eachField.
    bool validate();
    void setRuleFailures(RuleFailures ruleFailures);
    /// Takes the keyboard focus away from the form's fields.
    void releaseFocus();

    /// Runs `work` as the form's action: busy meanwhile, and its failure where the options say.
    /// The failure shown there before is cleared as it starts.
    void run(actions::Work work);
    /// What run() gives the action runner, for an action that asks something first.
    [[nodiscard]] actions::Options actionOptions();

    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const;
    /// A locked form's buttons are disabled and it does not submit (an item that could not be
    /// loaded is not to be saved over).
    void setLocked(bool locked);
    [[nodiscard]] bool isLocked() const { return m_locked; }
    /// Shows `text` in the error slot; an empty text hides it.
    void setError(const QString &text);
    /// The text of the error slot; empty while it is hidden.
    [[nodiscard]] QString error() const;

    [[nodiscard]] QuibButton *submitButton() const { return m_submit; }
    /// Where setError() shows its text.
    [[nodiscard]] QWidget *errorSlot() const { return m_errorSlot; }

Q_SIGNALS:
    void busyChanged(bool busy);
    /// A failure of run() was shown; `fields` are the keys the reply found fault with, in its
    /// order (none for a failure without field errors).
    void failureShown(const QStringList &fields);

private:
    struct Entry
    {
        FormField *field;
        QList<FieldRule> rules;
    };

    FormField *add(FormField *field, const QString &key, QList<FieldRule> rules);
    void clearFailure();
    void showFailure(const QString &message, const ApiException *api);

    Options m_options;
    QList<Entry> m_fields;
    QVBoxLayout *m_fieldLayout = nullptr;
    QVBoxLayout *m_buttonLayout = nullptr;
    QWidget *m_errorSlot = nullptr;
    QLabel *m_errorText = nullptr;
    QuibButton *m_submit = nullptr;
    /// The further buttons with what they do.
    QList<std::pair<QuibButton *, std::function<void()>>> m_buttons;
    std::function<void()> m_onSubmit;
    bool m_locked = false;
};
