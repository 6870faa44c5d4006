/*
 * Asks questions in a modal dialog or a bottom sheet and hands the answer back through a
 * coroutine. Each asking function builds a panel, adds the buttons and awaits open(), which shows
 * the panel and restores the focus afterwards. The buttons call finish(), which searches upwards
 * from the content for the sheet or dialog to close, so they need not know the shape. The answer
 * travels as a QVariant whose type tells the cases apart: a bool for a button, a QString for typed
 * text, an invalid one for no answer.
 */
#include "widgets/prompts/prompt_dialog.h"

#include "core/api_exception.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/pages/window_fit.h"
#include "widgets/prompts/await_dialog.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/notice.h"
#include "widgets/text/labels.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace prompt_dialog {

constexpr int kDialogWidth = 400;

/// The answer a prompt closed with: true for yes, the typed text, or null for no answer.
const char *const kAnswer = "promptAnswer";

PromptDialog *dialogOf(QWidget *widget)
{
    for (QWidget *at = widget; at; at = at->parentWidget()) {
        if (auto *dialog = qobject_cast<PromptDialog *>(at)) {
            return dialog;
        }
    }
    return nullptr;
}

/// Closes the prompt holding `content`, whichever shape it has.
void finish(QWidget *content, const QVariant &answer)
{
    // The sheet is tried first; false means no open sheet holds the content, so it is looked for
    // in a dialog.
    if (BottomSheet::closeSheetOf(content, answer)) {
        return;
    }
    if (PromptDialog *dialog = dialogOf(content)) {
        // Stored before the dialog closes, because open() reads it afterwards. Escape closes the
        // dialog without passing here, which leaves the property unset and the answer invalid.
        dialog->setProperty(kAnswer, answer);
        // A false answer is valid too, so the second button of decide() ends in accept(); open()
        // goes by the property and not by the dialog's result code.
        if (answer.isValid()) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    }
}

// The content and the button row have no parent until open() hands them to the sheet or the
// dialog, which owns them from then on.
struct Panel
{
    /// Heading, message and field: what scrolls when the window is too low for it.
    QWidget *content;
    // Kept so that a caller can add its field under the heading and message.
    QVBoxLayout *column;
    /// The buttons, which stay in view.
    QWidget *buttons = nullptr;
};

Panel panel(const QString &title, const QString &message, prompts::Shape shape)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);
    if (shape == prompts::Shape::sheet) {
        // No bottom margin in either shape: the button row brings its own space above the buttons.
        column->setContentsMargins(20, 0, 20, 0);
    } else {
        column->setContentsMargins(24, 24, 24, 0);
    }
    QLabel *heading
        = labels::styled(title, { 18, QFont::ExtraBold, ThemeColors::onSurface }, content);
    heading->setObjectName(QStringLiteral("promptTitle"));
    column->addWidget(heading);
    if (!message.isEmpty()) {
        QLabel *text
            = labels::styled(message, { 13, QFont::Normal, ThemeColors::secondary }, content);
        text->setObjectName(QStringLiteral("promptMessage"));
        column->addSpacing(8);
        column->addWidget(text);
    }
    return { content, column };
}

/// "Cancel" and the confirm button: side by side and equally wide in a sheet, at the right
/// end in a dialog.
void addButtons(Panel &panel, prompts::Shape shape, QuibButton *confirm,
    const QString &cancelLabel = QStringLiteral("Cancel"), const QVariant &cancelAnswer = {})
{
    QWidget *content = panel.content;
    const bool sheet = shape == prompts::Shape::sheet;
    // The prompt does not exist yet, so the button keeps only the content pointer and finish()
    // finds the prompt at the click. The default cancelAnswer is an invalid QVariant, which makes
    // "Cancel" the same as dismissing.
    auto *cancel = new QuibButton(
        cancelLabel, [content, cancelAnswer] { finish(content, cancelAnswer); },
        QuibVariant::secondary, {}, false, sheet);
    cancel->setObjectName(QStringLiteral("promptCancel"));
    confirm->setObjectName(QStringLiteral("promptConfirm"));
    confirm->setExpand(sheet);
    panel.buttons = new QWidget;
    panel.buttons->setObjectName(QStringLiteral("promptButtons"));
    auto *row = new QHBoxLayout(panel.buttons);
    if (sheet) {
        // Clear of the window's lower edge (and of an on-screen keyboard, where there is one).
        row->setContentsMargins(20, 20, 20, 16);
    } else {
        row->setContentsMargins(24, 20, 24, 20);
    }
    row->setSpacing(sheet ? 12 : 8);
    if (!sheet) {
        row->addStretch(1);
    }
    row->addWidget(cancel, sheet ? 1 : 0);
    row->addWidget(confirm, sheet ? 1 : 0);
}

/// Shows `content` in the shape asked for, focusing `focus` once it is up, and ends with its
/// answer. The focus goes back where it was when the prompt closes.
QCoro::Task<QVariant> open(
    QWidget *context, Panel shown, prompts::Shape shape, QPointer<QWidget> focus, QString notice)
{
    // Noted before the prompt opens and moves the focus. Both pointers are guarded because either
    // widget may be deleted while the answer is awaited.
    const QPointer<QWidget> before = QApplication::focusWidget();
    const QPointer<QWidget> owner = context;
    QVariant answer;
    if (shape == prompts::Shape::sheet) {
        // A QCoro::Task runs from the call on, not from the co_await, so the focus and the notice
        // can be set between the two.
        auto closed = BottomSheet::open(context, shown.content, shown.buttons); // up at once
        if (focus) {
            focus->setFocus(Qt::PopupFocusReason);
        }
        if (!notice.isEmpty() && owner) {
            showNotice(owner, notice); // after the sheet, which would hide it
        }
        answer = co_await std::move(closed);
    } else {
        QPointer<PromptDialog> dialog
            = new PromptDialog(shown.content, shown.buttons, context ? context->window() : nullptr);
        auto closed = awaitDialog(dialog); // opens it
        if (focus) {
            focus->setFocus(Qt::PopupFocusReason);
        }
        if (!notice.isEmpty() && owner) {
            showNotice(owner, notice);
        }
        co_await std::move(closed);
        // If the parent window went meanwhile, the dialog is null and the answer stays invalid, as
        // when dismissed. Otherwise deleteLater() waits for the event loop, which leaves the
        // caller of askWith() time to read its input first.
        if (dialog) {
            answer = dialog->property(kAnswer);
            dialog->deleteLater();
        }
    }
    if (before) {
        // The window is activated first, since a widget has the keyboard only while its window is
        // the active one.
        before->activateWindow();
        before->setFocus(Qt::OtherFocusReason);
    }
    co_return answer;
}

/// The text as typed (blanks kept), or nothing.
QCoro::Task<std::optional<QString>> askTyped(
    QWidget *context, prompts::TextQuestion question, QString notice)
{
    Panel shown = panel(question.title, question.message, question.shape);
    QWidget *content = shown.content;
    auto *field = question.multiLine
        ? new FormField(question.label, question.minLines, question.maxLines, content)
        : new FormField(question.label, content);
    field->setObjectName(QStringLiteral("promptField"));
    if (question.label.isEmpty()) {
        field->captionLabel()->hide();
    }
    if (question.numeric) {
        field->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    field->setText(question.initial);
    // A screen reader needs a name even when the caption is hidden, so the title stands in for an
    // empty label.
    field->editor()->setAccessibleName(question.label.isEmpty() ? question.title : question.label);
    if (question.shape == prompts::Shape::dialog) {
        if (question.fieldWidth > 0) {
            field->setFixedWidth(question.fieldWidth);
        } else {
            // The dialog's width less the content's side margins of 24 each: 400 - 48 = 352.
            field->setMinimumWidth(kDialogWidth - 48);
        }
    }
    shown.column->addSpacing(16);
    shown.column->addWidget(field);

    const bool required = question.required;
    const auto accepts = question.accepts;
    // Shared by the button and the Enter key, so both apply the same checks. These see the trimmed
    // text while the answer keeps the blanks: " 42 " is judged as "42" but handed on as " 42 ",
    // and the callers trim it where they need to.
    const auto confirm = [content, field, required, accepts] {
        const QString typed = field->text();
        if (required && typed.trimmed().isEmpty()) {
            return; // stays open, without a word: the empty field says it
        }
        if (accepts && !accepts(typed.trimmed())) {
            return;
        }
        finish(content, typed);
    };
    addButtons(
        shown, question.shape, new QuibButton(question.confirmLabel, confirm, question.variant));
    // A null input() means the field has several lines; Enter is then not connected to confirm and
    // only the button is.
    if (QLineEdit *line = field->input()) {
        line->setPlaceholderText(question.hint);
        if (!question.allowed.isEmpty()) {
            // The validator refuses keystrokes that cannot lead to a match, and QLineEdit holds
            // back returnPressed until the text matches in full.
            line->setValidator(
                new QRegularExpressionValidator(QRegularExpression(question.allowed), line));
        }
        line->setCursorPosition(int(line->text().size()));
        QObject::connect(line, &QLineEdit::returnPressed, content, confirm);
    } else {
        field->textArea()->setPlaceholderText(question.hint);
        field->textArea()->moveCursor(QTextCursor::End);
    }

    const QPointer<QWidget> focus = field->editor();
    const QVariant answer = co_await open(context, shown, question.shape, focus, std::move(notice));
    // The type is tested, not the text: confirming an empty field gives an empty QString, which is
    // an answer, while cancelling gives an invalid QVariant.
    if (answer.typeId() == QMetaType::QString) {
        co_return answer.toString();
    }
    co_return std::nullopt;
}

} // namespace prompt_dialog

PromptDialog::PromptDialog(QWidget *content, QWidget *buttons, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("promptDialog"));
    setWindowModality(Qt::WindowModal);
    // Relies on the object name panel() gives the heading; the two must stay the same.
    if (auto *heading = content->findChild<QLabel *>(QStringLiteral("promptTitle"))) {
        setWindowTitle(heading->text());
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    content->setMinimumWidth(prompt_dialog::kDialogWidth);
    // Only the text scrolls when the window is too low for all of it.
    layout->addWidget(new window_fit::ScrollingBody(content, this), 1);
    buttons->setParent(this);
    layout->addWidget(buttons);
}

namespace prompts {

QCoro::Task<bool> confirm(QWidget *context, Question question)
{
    namespace here = prompt_dialog;
    here::Panel shown = here::panel(question.title, question.message, question.shape);
    QWidget *content = shown.content;
    here::addButtons(shown, question.shape,
        new QuibButton(
            question.confirmLabel, [content] { here::finish(content, true); }, question.variant));
    // Not on the confirm button: a stray Enter must not delete anything.
    const QPointer<QWidget> focus
        = shown.buttons->findChild<QuibButton *>(QStringLiteral("promptCancel"));
    const QVariant answer = co_await here::open(context, shown, question.shape, focus, QString());
    // "Cancel" and dismissing both arrive as an invalid QVariant, which fails the type check and
    // gives false.
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}

QCoro::Task<std::optional<bool>> decide(QWidget *context, Question question)
{
    namespace here = prompt_dialog;
    here::Panel shown = here::panel(question.title, question.message, question.shape);
    QWidget *content = shown.content;
    // The false passed as cancelAnswer is what sets the second button apart from dismissing, which
    // still gives an invalid answer and so nothing.
    here::addButtons(shown, question.shape,
        new QuibButton(
            question.confirmLabel, [content] { here::finish(content, true); }, question.variant),
        question.cancelLabel, false);
    const QPointer<QWidget> focus
        = shown.buttons->findChild<QuibButton *>(QStringLiteral("promptConfirm"));
    const QVariant answer = co_await here::open(context, shown, question.shape, focus, QString());
    if (answer.typeId() != QMetaType::Bool) {
        co_return std::nullopt;
    }
    co_return answer.toBool();
}

QCoro::Task<bool> askWith(QWidget *context, Question question, QWidget *input)
{
    namespace here = prompt_dialog;
    here::Panel shown = here::panel(question.title, question.message, question.shape);
    QWidget *content = shown.content;
    // From here the input belongs to the content and is deleted with the prompt.
    input->setParent(content);
    if (question.shape == Shape::dialog) {
        // The dialog is as wide as what it holds asks for.
        input->setMinimumWidth(qMax(here::kDialogWidth - 48, input->minimumSizeHint().width()));
    }
    shown.column->addSpacing(16);
    shown.column->addWidget(input);
    here::addButtons(shown, question.shape,
        new QuibButton(
            question.confirmLabel, [content] { here::finish(content, true); }, question.variant),
        question.cancelLabel);
    const QPointer<QWidget> focus = input;
    const QVariant answer = co_await here::open(context, shown, question.shape, focus, QString());
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}

void confirmFrom(QWidget *inside)
{
    // The answer is a bool, as confirm(), decide() and askWith() expect. A text prompt looks for a
    // QString and would take it as no answer.
    prompt_dialog::finish(inside, true);
}

QCoro::Task<std::optional<QString>> askText(QWidget *context, TextQuestion question)
{
    const std::optional<QString> typed
        = co_await prompt_dialog::askTyped(context, std::move(question), QString());
    if (!typed) {
        co_return std::nullopt;
    }
    // Confirming blanks gives an empty string, not nothing, unless the question is marked as
    // required.
    co_return typed->trimmed();
}

QCoro::Task<std::optional<QString>> askAndSend(
    QWidget *context, TextQuestion question, std::function<QCoro::Task<>(QString)> send)
{
    const QPointer<QWidget> owner = context;
    QString refusal;
    // Each round is one prompt. The refusal is empty in the first, so no notice shows; later
    // rounds carry the last refusal into the new prompt.
    while (owner) {
        const std::optional<QString> typed
            = co_await prompt_dialog::askTyped(owner, question, refusal);
        if (!typed || !owner) {
            co_return std::nullopt;
        }
        // Asked again, it holds the text as it was typed.
        question.initial = *typed;
        const QString trimmed = typed->trimmed();
        if (trimmed.isEmpty() && !question.sendsEmpty) {
            co_return std::nullopt;
        }
        // With " hi " typed, "hi" is sent, or " hi " when sendsAsTyped is set; this same text is
        // what the task ends with.
        const QString text = question.sendsAsTyped ? *typed : trimmed;
        bool refused = false;
        try {
            co_await send(text);
        } catch (const ApiException &error) {
            // C++ allows no co_await inside a catch handler, so the handler only notes the refusal
            // and the loop asks again.
            refused = true;
            refusal = question.refusalText ? question.refusalText(error) : error.message();
        }
        if (!refused) {
            co_return text;
        }
        // A page taken from view meanwhile (an expired sign-in closes them all) asks no more.
        if (!owner || !owner->isVisible()) {
            co_return std::nullopt;
        }
    }
    co_return std::nullopt;
}

} // namespace prompts
