#pragma once

#include "widgets/quib/quib_button.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class ApiException;
class FormField;

/// The one way the client asks something: a yes/no question, or a question answered with a
/// text on one line or several. It opens as a window-modal dialog or as a sheet rising from the
/// window's bottom edge, takes the focus while open and gives it back when it closes.
///
///     // Yes or no, red for what cannot be undone:
///     prompts::Question question{.title = tr("Archive account?"), .message = ...,
///                                .confirmLabel = tr("Archive"), .variant = QuibVariant::danger};
///     if (!co_await prompts::confirm(this, question) || !self) co_return;
///
///     // A text sent at once: a refused one opens the prompt again holding what was typed.
///     prompts::TextQuestion edit{.title = tr("Edit message"), .initial = body,
///                                .multiLine = true, .minLines = 1, .maxLines = 5};
///     co_await prompts::askAndSend(self, edit, [=](QString text) { return api->edit(id, text); });
namespace prompts {

/// How a prompt shows.
enum class Shape { dialog, sheet };

/// A yes/no question.
struct Question
{
    QString title;
    /// Under the heading; none when empty.
    QString message;
    QString confirmLabel;
    /// The confirm button's colours (danger: red).
    QuibVariant variant = QuibVariant::primary;
    Shape shape = Shape::dialog;
    /// The other button, which answers no.
    QString cancelLabel = QStringLiteral("Cancel");
};

/// A question answered with a text.
struct TextQuestion
{
    QString title;
    /// Under the heading; none when empty.
    QString message;
    /// The field's text at first.
    QString initial;
    /// Shown in the empty field.
    QString hint;
    /// The field's caption; none when empty.
    QString label;
    /// Asks an on-screen keyboard for digits (the field still takes any text).
    bool numeric = false;
    /// Several lines (growing from minLines to maxLines, then scrolling) or one, where Enter
    /// confirms.
    bool multiLine = false;
    int minLines = 3;
    int maxLines = 5;
    QString confirmLabel = QStringLiteral("Save");
    QuibVariant variant = QuibVariant::primary;
    /// An answer empty after trimming keeps the prompt open, without a word.
    bool required = false;
    /// askAndSend(): an empty answer is sent too; otherwise it ends the prompt, sending nothing.
    bool sendsEmpty = false;
    /// A one-line field takes only what this regular expression matches in full; empty for
    /// any text.
    QString allowed;
    /// Judges the trimmed answer: one it refuses keeps the prompt open, without a word.
    std::function<bool(const QString &)> accepts;
    Shape shape = Shape::dialog;
    /// askAndSend(): the text goes as typed, blanks around it kept (emptiness still counts
    /// without them).
    bool sendsAsTyped = false;
    /// The field's width in the dialog shape; 0 for the dialog's own.
    int fieldWidth = 0;
    /// askAndSend(): the notice for a refusal; unset, the exception's message.
    std::function<QString(const ApiException &)> refusalText;
};

/// True only when the confirm button closed the prompt; "Cancel" and dismissing give false.
QCoro::Task<bool> confirm(QWidget *context, Question question);

/// A choice between two answers: true for the confirm button, false for the other one,
/// nothing when dismissed.
QCoro::Task<std::optional<bool>> decide(QWidget *context, Question question);

/// A question answered in `input` (a calendar, a time field), which the prompt takes and shows
/// under the message, focused: true only for the confirm button or confirmFrom(). Read `input`
/// (through a QPointer) right after: it goes with the prompt.
QCoro::Task<bool> askWith(QWidget *context, Question question, QWidget *input);
/// Closes the prompt holding `inside` as its confirm button would (a day double-clicked).
void confirmFrom(QWidget *inside);

/// The text with the blanks around it removed (inner spaces and line breaks stay), or nothing
/// when cancelled or dismissed.
QCoro::Task<std::optional<QString>> askText(QWidget *context, TextQuestion question);

/// Asks, then runs `send` with the trimmed answer. While the server refuses it (an
/// ApiException), its message shows as a notice and the prompt opens again holding the text as
/// typed. Ends with the text sent, or nothing once cancelled or when `context` has gone. Other
/// failures leave through the returned task.
QCoro::Task<std::optional<QString>> askAndSend(
    QWidget *context, TextQuestion question, std::function<QCoro::Task<>(QString)> send);

} // namespace prompts

/// The dialog shape of a prompt: its heading, message and field (scrolling when the window is
/// too low) above its buttons in a window-modal dialog. Found by tests; made only by the
/// prompts above.
class PromptDialog : public QDialog
{
    Q_OBJECT

public:
    PromptDialog(QWidget *content, QWidget *buttons, QWidget *parent);
};
