/*
 * Stacks a form as one column (fields, a hidden error slot, the submit button, further buttons)
 * and controls when its actions may run. A press or Enter reaches submit(), which checks the rules
 * through validate() and only then calls the stored action. Work given to run() reports back
 * through the callbacks of actionOptions(), which switch the busy state and pass a failure to
 * showFailure(). The submit button itself holds the busy state, while the lock is a member of its
 * own; either one stops a submission. The options decide where broken rules and failures appear.
 */
#include "widgets/forms/form_frame.h"

#include "core/api_exception.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kFormFieldGap = 16;
constexpr int kFormButtonGap = 20;

QString formErrorBoxStyle()
{
    using C = ThemeColors;
    // The border colour is written as #AARRGGBB because name() without a format drops the alpha,
    // which would turn the faint 20 percent border into a solid one.
    return QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid %3; "
                          "border-radius: 8px; padding: 12px; font-size: 13px; }")
        .arg(C::dangerBackground.name(), C::dangerText.name(),
            C::withOpacity(C::error, 0.2).name(QColor::HexArgb));
}

} // namespace

FormFrame::FormFrame(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // It has no parent yet: either the card receives it, or the layout adopts it when it is added.
    auto *fields = new QWidget;
    m_fieldLayout = new QVBoxLayout(fields);
    m_fieldLayout->setContentsMargins(0, 0, 0, 0);
    m_fieldLayout->setSpacing(kFormFieldGap);
    if (m_options.fieldsInCard) {
        layout->addWidget(new QuibCard(fields, m_options.cardPadding, {}, false, this));
    } else {
        layout->addWidget(fields);
    }

    // The gap above the error text is a margin inside this slot, not spacing in the outer layout,
    // so hiding the slot removes the gap together with the text.
    m_errorSlot = new QWidget(this);
    auto *slotLayout = new QVBoxLayout(m_errorSlot);
    m_errorText = new QLabel(m_errorSlot);
    m_errorText->setObjectName(QStringLiteral("formError"));
    // A message can come from a server reply; without the fixed format QLabel would guess, and
    // could render text that looks like markup as rich text.
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    if (m_options.errorStyle == ErrorStyle::box) {
        slotLayout->setContentsMargins(0, 12, 0, 0);
        m_errorText->setStyleSheet(formErrorBoxStyle());
    } else {
        slotLayout->setContentsMargins(0, kFormFieldGap, 0, 0);
        quib::styleText(m_errorText, 13, QFont::Normal, ThemeColors::error);
    }
    slotLayout->addWidget(m_errorText);
    m_errorSlot->hide();
    layout->addWidget(m_errorSlot);

    m_submit = new QuibButton(
        m_options.submitLabel, [this] { submit(); }, m_options.submitVariant, m_options.submitIcon,
        false, true, this);
    m_submit->setObjectName(QStringLiteral("submit"));
    // With buttonApart the button is still a child of the form but sits in no layout here, so it
    // has no proper place until the owner gives it one.
    if (!m_options.buttonApart) {
        layout->addSpacing(kFormButtonGap);
        layout->addWidget(m_submit);
    }
    m_buttonLayout = new QVBoxLayout;
    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonLayout->setSpacing(0);
    layout->addLayout(m_buttonLayout);
}

FormFrame::~FormFrame() = default;

FormField *FormFrame::addField(const QString &key, const QString &caption, QList<FieldRule> rules)
{
    return add(new FormField(caption), key, std::move(rules));
}

FormField *FormFrame::addTextArea(
    const QString &key, const QString &caption, int minLines, int maxLines, QList<FieldRule> rules)
{
    return add(new FormField(caption, minLines, maxLines), key, std::move(rules));
}

// The object name is the only record of the key, so renaming a field later breaks field() and
// failures shown under it. When two fields share a key, field() finds the one added first.
FormField *FormFrame::add(FormField *field, const QString &key, QList<FieldRule> rules)
{
    field->setObjectName(key);
    m_fieldLayout->addWidget(field);
    m_fields.append({ field, std::move(rules) });
    return field;
}

void FormFrame::addWidget(QWidget *widget)
{
    m_fieldLayout->addWidget(widget);
}

QuibButton *FormFrame::addButton(
    const QString &label, QuibVariant variant, const QString &icon, std::function<void()> onPressed)
{
    // The state is checked again at the press, because a button's handler is not always withdrawn:
    // one added while the form is busy starts with its action in place.
    std::function<void()> action = [this, onPressed = std::move(onPressed)] {
        if (!isBusy() && !m_locked) {
            onPressed();
        }
    };
    auto *button = new QuibButton(
        label, m_locked ? std::function<void()>() : action, variant, icon, false, true, this);
    // The button was given a copy, so the original can move into the list, from which setBusy()
    // and setLocked() restore it.
    m_buttons.append({ button, std::move(action) });
    if (!m_options.buttonApart) {
        m_buttonLayout->addSpacing(12);
        m_buttonLayout->addWidget(button);
    }
    return button;
}

FormField *FormFrame::field(const QString &key) const
{
    for (const Entry &entry : m_fields) {
        if (entry.field->objectName() == key) {
            return entry.field;
        }
    }
    return nullptr;
}

void FormFrame::submitOnEnter(FormField *field)
{
    // The field must have a one-line input. The assertion is compiled out of release builds, so
    // callers have to keep to this themselves.
    Q_ASSERT_X(field->input(), "FormFrame::submitOnEnter", "Enter makes a new line there");
    connect(field->input(), &QLineEdit::returnPressed, this, &FormFrame::submit);
}

void FormFrame::setOnSubmit(std::function<void()> onSubmit)
{
    m_onSubmit = std::move(onSubmit);
}

// validate() stands last in the condition because it changes the messages on the fields, which a
// refused press must leave alone. Nothing here makes the form busy; the stored action does that
// through run() or setBusy(). Without a stored action the rules are still checked and shown.
void FormFrame::submit()
{
    // The messages of the submission before stay while its action runs.
    if (isBusy() || m_locked || !validate()) {
        return;
    }
    if (m_onSubmit) {
        m_onSubmit();
    }
}

bool FormFrame::validate()
{
    using Failures = RuleFailures;
    bool valid = true;
    for (const Entry &entry : std::as_const(m_fields)) {
        // isHidden() asks about the field itself, not its ancestors, so a form can be validated
        // while the page around it is not showing. A skipped field cannot make the form invalid
        // and keeps the message it had.
        if (entry.field->isHidden()) {
            continue;
        }
        const QString text = entry.field->text();
        const auto failed = std::find_if(entry.rules.cbegin(), entry.rules.cend(),
            [&](const FieldRule &rule) { return !rule.holds(text); });
        // Suppose the second and third of three fields break a rule. With eachField both get a
        // message; with firstField the second gets one and the third is cleared; with notice both
        // are cleared and a single notice shows the second field's message.
        const bool told = !valid && m_options.ruleFailures != Failures::eachField;
        if (failed == entry.rules.cend() || told) {
            entry.field->clearError();
            continue;
        }
        valid = false;
        if (m_options.ruleFailures == Failures::notice) {
            entry.field->clearError();
            showNotice(this, failed->message);
        } else {
            entry.field->setError(failed->message);
        }
    }
    return valid;
}

void FormFrame::setRuleFailures(RuleFailures ruleFailures)
{
    // Messages already shown stay as they are until the next validate().
    m_options.ruleFailures = ruleFailures;
}

void FormFrame::releaseFocus()
{
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        focused->clearFocus();
    }
}

void FormFrame::run(actions::Work work)
{
    actions::run(this, std::move(work), actionOptions());
}

// Both callbacks hold a bare pointer to the form, so they must not be called after it is
// destroyed.
actions::Options FormFrame::actionOptions()
{
    return { .setBusy =
                 [this](bool busy) {
                     setBusy(busy);
                     // Only the start clears the old failure. An action that first asks the user
                     // something therefore leaves it readable until the work really begins.
                     if (busy) {
                         clearFailure();
                     }
                 },
        .onError
        = [this](const QString &message, const ApiException *api) { showFailure(message, api); } };
}

void FormFrame::setBusy(bool busy)
{
    // Repeated calls with the same state end here, so busyChanged is emitted only for a real
    // change.
    if (busy == m_submit->isBusy()) {
        return;
    }
    m_submit->setBusy(busy);
    // One action at a time: the other buttons wait with the submit button.
    for (const auto &[button, action] : std::as_const(m_buttons)) {
        // An empty function disables the button. The lock is considered too, or the end of an
        // action would enable the buttons of a locked form.
        button->setOnPressed(busy || m_locked ? std::function<void()>() : action);
    }
    // Emitted last, so that listeners find isBusy() and the buttons already in the new state.
    Q_EMIT busyChanged(busy);
}

// Unlocking during an action gives the further buttons their handlers back early; the check inside
// each handler still ignores a press until the form is idle.
void FormFrame::setLocked(bool locked)
{
    m_locked = locked;
    // Locked buttons would promise a save that cannot happen, so they fade.
    const auto lock = [locked](QuibButton *button, const std::function<void()> &action) {
        button->setOnPressed(locked ? std::function<void()>() : action);
        setFaded(button, locked);
    };
    lock(m_submit, [this] { submit(); });
    for (const auto &[button, action] : std::as_const(m_buttons)) {
        lock(button, action);
    }
}

bool FormFrame::isBusy() const
{
    return m_submit->isBusy();
}

void FormFrame::setError(const QString &text)
{
    m_errorText->setText(text);
    m_errorSlot->setVisible(!text.isEmpty());
}

QString FormFrame::error() const
{
    // Because isHidden() ignores ancestors, a message set before the form is on screen is reported
    // as well.
    return m_errorSlot->isHidden() ? QString() : m_errorText->text();
}

// Has to match showFailure(): it clears the one place the options name. Notices leave nothing in
// the form to clear, and that includes the notice used when the named field does not exist.
void FormFrame::clearFailure()
{
    switch (m_options.failures.where) {
    case Failures::Where::notice:
    case Failures::Where::fieldNotice:
        break;
    case Failures::Where::errorSlot:
        setError(QString());
        break;
    case Failures::Where::underField:
        if (FormField *target = field(m_options.failures.field)) {
            target->clearError();
        }
        break;
    }
}

void FormFrame::showFailure(const QString &runnerText, const ApiException *api)
{
    // The area's own words replace only failures without an ApiException. With otherText "Could
    // not save", a null `api` gives "Could not save", while a server refusal keeps the runner's
    // text.
    const QString message
        = api || m_options.failures.otherText.isEmpty() ? runnerText : m_options.failures.otherText;
    const auto fieldMessage
        = [&](const QString &fromReply) { return fromReply.isEmpty() ? message : fromReply; };
    switch (m_options.failures.where) {
    case Failures::Where::notice:
        showNotice(this, message);
        break;
    case Failures::Where::fieldNotice:
        showNotice(this, fieldMessage(api ? api->firstFieldError() : QString()));
        break;
    case Failures::Where::errorSlot:
        setError(fieldMessage(api ? api->firstFieldError() : QString()));
        break;
    case Failures::Where::underField:
        if (FormField *target = field(m_options.failures.field)) {
            // Only this field's own message is taken from the reply; a refusal about another field
            // shows the general message here.
            target->setError(
                fieldMessage(api ? api->firstError(m_options.failures.field) : QString()));
        } else {
            showNotice(this, message);
        }
        break;
    }
    QStringList fields;
    if (api && api->errors()) {
        for (const auto &[key, messages] : *api->errors()) {
            fields.append(key);
        }
    }
    // Emitted after the message is in place, and also with an empty list, so a listener hears of
    // every failure shown.
    Q_EMIT failureShown(fields);
}
