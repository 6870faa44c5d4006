/*
 * Drives the prompts through real widgets and checks what their coroutines return: a yes/no
 * question, a choice with two answers, a prompt around a caller's input, and a text prompt that
 * sends and reopens when refused. A test starts a named coroutine that stores its result in an
 * optional, waits for the prompt to open over the window, acts on it by mouse, key or call, then
 * waits for the optional to fill. The event loop has to run between those steps, so the checks
 * retry. Widgets are found by object name, so those names must match the prompts' own.
 */
#include "core/api_exception.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/prompt_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace prompt_dialog_test {

enum class Press { confirm, cancel, escape };

/// The prompt open over `window`, either shape, or null.
QWidget *openPrompt(QWidget &window)
{
    // A sheet that is closing can still be a child of the window, so it is skipped; otherwise
    // waiting for the prompt to go, or for a second one, would see the old sheet.
    for (auto *sheet : window.findChildren<BottomSheet *>()) {
        if (!sheet->isClosing()) {
            return sheet;
        }
    }
    // Dialogs are judged by visibility instead, so one that is hidden but not yet deleted does not
    // count as open.
    for (auto *dialog : window.findChildren<PromptDialog *>()) {
        if (dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

QuibButton *button(QWidget *prompt, const char *name)
{
    // Gives null when the prompt has no such button. Callers use the result at once, so they wait
    // for the prompt first.
    return prompt->findChild<QuibButton *>(QLatin1String(name));
}

bool noticeShown(QWidget &window, const QString &text)
{
    // Compares the full text, so other notices in the window do not count.
    for (QLabel *label : window.findChildren<QLabel *>(QStringLiteral("noticeText"))) {
        if (label->text() == text) {
            return true;
        }
    }
    return false;
}

} // namespace prompt_dialog_test

// The test tables carry these types inside QVariant. The macro has to stand at global scope, so it
// comes after the helper namespace is closed and names Press in full.
Q_DECLARE_METATYPE(prompt_dialog_test::Press)
Q_DECLARE_METATYPE(prompts::Shape)
Q_DECLARE_METATYPE(QuibVariant)

using namespace prompt_dialog_test;

class PromptDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void yesOnlyFromTheConfirmButton_data()
    {
        QTest::addColumn<prompts::Shape>("shape");
        QTest::addColumn<QuibVariant>("variant");
        QTest::addColumn<Press>("press");
        QTest::addColumn<bool>("yes");

        // Both shapes are confirmed once in the danger style. Cancelling and Escape must both give
        // a plain false, not a missing answer.
        QTest::newRow("dialog, danger: yes")
            << prompts::Shape::dialog << QuibVariant::danger << Press::confirm << true;
        QTest::newRow("dialog: cancel")
            << prompts::Shape::dialog << QuibVariant::primary << Press::cancel << false;
        QTest::newRow("dialog: escape")
            << prompts::Shape::dialog << QuibVariant::danger << Press::escape << false;
        QTest::newRow("sheet, danger: yes")
            << prompts::Shape::sheet << QuibVariant::danger << Press::confirm << true;
        QTest::newRow("sheet: escape")
            << prompts::Shape::sheet << QuibVariant::primary << Press::escape << false;
    }

    // The danger style reaches the button; the focus starts on "Cancel" and goes back after.
    void yesOnlyFromTheConfirmButton()
    {
        QFETCH(prompts::Shape, shape);
        QFETCH(QuibVariant, variant);
        QFETCH(Press, press);
        QFETCH(bool, yes);

        QWidget window;
        auto *before = new QLineEdit(&window);
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window, so the focus steps below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();

        std::optional<bool> answer;
        const prompts::Question question { .title = QStringLiteral("Archive account?"),
            .message = QStringLiteral("It will no longer be used."),
            .confirmLabel = QStringLiteral("Archive"),
            .variant = variant,
            .shape = shape };
        // Named: the coroutine reads its captures through the closure, which must outlive it.
        const auto ask
            = [&]() -> QCoro::Task<> { answer = co_await prompts::confirm(&window, question); };
        // A QCoro task starts at the call and runs until it first suspends, so the question is
        // already under way here and the test goes on while the coroutine waits for the answer.
        auto asking = ask();
        QTRY_VERIFY(openPrompt(window));
        QWidget *prompt = openPrompt(window);
        QCOMPARE(button(prompt, "promptConfirm")->variant(), variant);
        QTRY_VERIFY(button(prompt, "promptCancel")->hasFocus());
        switch (press) {
        case Press::confirm:
            QTest::mouseClick(button(prompt, "promptConfirm"), Qt::LeftButton);
            break;
        case Press::cancel:
            QTest::mouseClick(button(prompt, "promptCancel"), Qt::LeftButton);
            break;
        case Press::escape:
            // Escape goes to the focused widget, which is the Cancel button as just checked, and
            // has to reach the prompt from there.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        }
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, yes);
        QTRY_VERIFY(!openPrompt(window));
        // The line edit had the focus before the prompt opened and must get it back, or a keyboard
        // user would lose their place.
        QTRY_VERIFY(before->hasFocus());
    }

    // Both buttons answer (the other one no), dismissing answers nothing.
    void aChoiceHasTwoAnswersOrNone_data()
    {
        QTest::addColumn<prompts::Shape>("shape");
        QTest::addColumn<Press>("press");
        QTest::addColumn<QVariant>("answer"); // null: no answer

        QTest::newRow("dialog: confirm")
            << prompts::Shape::dialog << Press::confirm << QVariant(true);
        QTest::newRow("dialog: the other")
            << prompts::Shape::dialog << Press::cancel << QVariant(false);
        // An invalid QVariant marks the dismissed prompt, because false already means the other
        // button.
        QTest::newRow("dialog: escape") << prompts::Shape::dialog << Press::escape << QVariant();
        QTest::newRow("sheet: the other")
            << prompts::Shape::sheet << Press::cancel << QVariant(false);
        QTest::newRow("sheet: escape") << prompts::Shape::sheet << Press::escape << QVariant();
    }

    void aChoiceHasTwoAnswersOrNone()
    {
        QFETCH(prompts::Shape, shape);
        QFETCH(Press, press);
        QFETCH(QVariant, answer);

        QWidget window;
        window.resize(800, 600);
        window.show();
        // The outer optional says whether the call has returned, the inner one whether a button
        // was chosen. After Escape the outer holds a value and the inner is empty.
        std::optional<std::optional<bool>> chosen;
        const prompts::Question question { .title = QStringLiteral("Who can watch it?"),
            .message = QStringLiteral("Share it with the learners who can see this "
                                      "class, or keep it for room staff only."),
            .confirmLabel = QStringLiteral("Everyone"),
            .shape = shape,
            .cancelLabel = QStringLiteral("Staff only") };
        const auto ask
            = [&]() -> QCoro::Task<> { chosen = co_await prompts::decide(&window, question); };
        auto asking = ask();
        QTRY_VERIFY(openPrompt(window));
        QWidget *prompt = openPrompt(window);
        QCOMPARE(button(prompt, "promptCancel")->text(), QStringLiteral("Staff only"));
        if (shape == prompts::Shape::dialog) {
            // Wrapped text does not make the dialog narrower than its content.
            QWidget *message = prompt->findChild<QLabel *>(QStringLiteral("promptMessage"));
            // Compares the message's parent with the widget around it: the inner one may not be
            // wider than the outer. Retried because sizes can settle after the prompt has opened.
            QTRY_VERIFY(message->parentWidget()->parentWidget()->width()
                >= message->parentWidget()->width());
        }
        switch (press) {
        case Press::confirm:
            QTest::mouseClick(button(prompt, "promptConfirm"), Qt::LeftButton);
            break;
        case Press::cancel:
            QTest::mouseClick(button(prompt, "promptCancel"), Qt::LeftButton);
            break;
        case Press::escape:
            // Nothing in this test has waited for the focus yet, and the key click needs a widget
            // to go to.
            QTRY_VERIFY(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        }
        QTRY_VERIFY(chosen.has_value());
        // Checked in two steps: first that an answer is present exactly when the row expects one,
        // then its value, because reading an empty optional is undefined.
        QCOMPARE(chosen->has_value(), answer.isValid());
        if (answer.isValid()) {
            QCOMPARE(**chosen, answer.toBool());
        }
        QTRY_VERIFY(!openPrompt(window));
    }

    // A prompt around an input of its own: yes from its button or from within the input.
    void anInputConfirmsFromWithin_data()
    {
        QTest::addColumn<Press>("press");
        QTest::addColumn<bool>("fromInput");
        QTest::addColumn<bool>("yes");

        QTest::newRow("confirm button") << Press::confirm << false << true;
        // The press column plays no part in this row: fromInput selects the call instead of a
        // click.
        QTest::newRow("from the input") << Press::confirm << true << true;
        QTest::newRow("cancel") << Press::cancel << false << false;
    }

    void anInputConfirmsFromWithin()
    {
        QFETCH(Press, press);
        QFETCH(bool, fromInput);
        QFETCH(bool, yes);

        QWidget window;
        window.resize(800, 600);
        window.show();
        // Created without a parent; the prompt takes it in, as the lookup below the prompt shows.
        auto *input = new QLineEdit;
        input->setObjectName(QStringLiteral("ownInput"));
        std::optional<bool> answer;
        const prompts::Question question { .title = QStringLiteral("Pick time"),
            .confirmLabel = QStringLiteral("OK") };
        const auto ask = [&]() -> QCoro::Task<> {
            answer = co_await prompts::askWith(&window, question, input);
        };
        auto asking = ask();
        QTRY_VERIFY(openPrompt(window));
        QWidget *prompt = openPrompt(window);
        QCOMPARE(prompt->findChild<QLineEdit *>(QStringLiteral("ownInput")), input);
        // Here the caller's input starts with the focus, unlike the plain question, where Cancel
        // has it.
        QTRY_VERIFY(input->hasFocus());
        if (fromInput) {
            // Gets nothing but the input, so the prompt to confirm has to be found from where the
            // input sits.
            prompts::confirmFrom(input);
        } else {
            QTest::mouseClick(
                button(prompt, press == Press::confirm ? "promptConfirm" : "promptCancel"),
                Qt::LeftButton);
        }
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, yes);
        QTRY_VERIFY(!openPrompt(window));
    }

    void refusedTextOpensAgainHoldingIt_data()
    {
        QTest::addColumn<prompts::Shape>("shape");
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<bool>("cancelAfter"); // cancel the prompt that opens again

        QTest::newRow("dialog, several lines") << prompts::Shape::dialog << true << false;
        QTest::newRow("dialog, one line") << prompts::Shape::dialog << false << false;
        QTest::newRow("sheet, then cancelled") << prompts::Shape::sheet << true << true;
    }

    void refusedTextOpensAgainHoldingIt()
    {
        QFETCH(prompts::Shape, shape);
        QFETCH(bool, multiLine);
        QFETCH(bool, cancelAfter);

        QWidget window;
        window.resize(800, 600);
        window.show();
        QStringList sent;
        // Empty while the call still runs. Once it has ended, the inner optional is empty when the
        // user gave up and otherwise holds the text that was accepted.
        std::optional<std::optional<QString>> ended;
        const prompts::TextQuestion question { .title = QStringLiteral("Edit message"),
            .initial = QStringLiteral("Old"),
            .multiLine = multiLine,
            .minLines = 1,
            .maxLines = 5,
            .shape = shape };
        // Plays the server's part: the first text is refused with a 422 and later ones are
        // accepted. Recording the text before throwing makes refused attempts count too.
        auto send = [&sent](QString text) -> QCoro::Task<> {
            sent << text;
            if (sent.size() == 1) {
                throw ApiException(QStringLiteral("Too long."), 422);
            }
            co_return;
        };
        const auto ask = [&]() -> QCoro::Task<> {
            ended = co_await prompts::askAndSend(&window, question, send);
        };
        auto asking = ask();

        // The blanks at both ends separate two expectations: what is sent is trimmed, what the
        // reopened prompt shows is not. The line break inside the longer text survives in both.
        const QString typed = multiLine ? QStringLiteral("  New\ntext ") : QStringLiteral(" New ");
        QTRY_VERIFY(openPrompt(window));
        // Kept to tell the first prompt's field from the one that opens later; after the click
        // only its address is compared.
        auto *field = openPrompt(window)->findChild<FormField *>(QStringLiteral("promptField"));
        QCOMPARE(field->text(), QStringLiteral("Old"));
        QCOMPARE(bool(field->textArea()), multiLine);
        QTRY_COMPARE(QApplication::focusWidget(), field->editor());
        field->setText(typed);
        QTest::mouseClick(button(openPrompt(window), "promptConfirm"), Qt::LeftButton);

        // Refused: the message shows and the prompt is back with the text as typed.
        QTRY_COMPARE(sent.size(), 1);
        QCOMPARE(sent.front(), typed.trimmed());
        QTRY_VERIFY(noticeShown(window, QStringLiteral("Too long.")));
        // Looks the prompt up anew on each try and allows for none, as there may be a moment
        // without one between the first and the second.
        const auto fieldShown = [&window]() -> FormField * {
            QWidget *prompt = openPrompt(window);
            return prompt ? prompt->findChild<FormField *>(QStringLiteral("promptField")) : nullptr;
        };
        QTRY_VERIFY(fieldShown() && fieldShown() != field);
        FormField *again = fieldShown();
        QCOMPARE(again->text(), typed);
        // The refusal does not end the call: the same coroutine goes on with the second prompt.
        QVERIFY(!ended);

        // Giving up after a refusal ends with an empty result and sends nothing more, so the count
        // stays at 1.
        if (cancelAfter) {
            QTest::mouseClick(button(openPrompt(window), "promptCancel"), Qt::LeftButton);
            QTRY_VERIFY(ended);
            QCOMPARE(*ended, std::nullopt);
            QCOMPARE(sent.size(), 1);
            return;
        }
        QTest::mouseClick(button(openPrompt(window), "promptConfirm"), Qt::LeftButton);
        QTRY_VERIFY(ended);
        // The result is the trimmed text, although the field still showed it with its blanks.
        QCOMPARE(*ended, std::optional(typed.trimmed()));
        QCOMPARE(sent, QStringList({ typed.trimmed(), typed.trimmed() }));
        QTRY_VERIFY(!openPrompt(window));
    }

    // Refused after its page left the screen (an expired sign-in), the prompt does not return.
    void aPageGoneFromViewIsNotAskedAgain()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto *page = new QWidget(&window);
        page->show();
        std::optional<std::optional<QString>> ended;
        const prompts::TextQuestion question { .title = QStringLiteral("New chapter") };
        // The page is hidden before the throw, so by the time askAndSend sees the failure the
        // widget it was asked over is already out of view.
        auto send = [page](QString) -> QCoro::Task<> {
            page->hide();
            throw ApiException(QStringLiteral("Unauthenticated."), 401);
            // Not reached, but a co_return makes the lambda a coroutine, so the exception travels
            // in the task to the co_await instead of leaving the call directly.
            co_return;
        };
        const auto ask = [&]() -> QCoro::Task<> {
            ended = co_await prompts::askAndSend(page, question, send);
        };
        auto asking = ask();
        QTRY_VERIFY(openPrompt(window));
        // The prompt was asked over the page, not the window; it is found wherever it sits below
        // the window, since findChildren searches the whole tree.
        openPrompt(window)
            ->findChild<FormField *>(QStringLiteral("promptField"))
            ->setText(QStringLiteral("Results"));
        QTest::mouseClick(button(openPrompt(window), "promptConfirm"), Qt::LeftButton);
        QTRY_VERIFY(ended);
        // The call ends as if cancelled, without throwing, and the refusal's text does not appear
        // as a notice.
        QCOMPARE(*ended, std::nullopt);
        QTRY_VERIFY(!openPrompt(window));
        QVERIFY(!noticeShown(window, QStringLiteral("Unauthenticated.")));
    }
};

ZELQA_TEST(PromptDialogTest);
#include "prompt_dialog_test.moc"
