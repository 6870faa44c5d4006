/*
 * Opens each admin prompt in a bottom sheet, ends it the way a user would, and checks what the
 * awaiting code gets back. A data row picks the prompt, the text typed and the way out. The
 * coroutine `ask` runs the prompt and writes its answer into an `Outcome` that the test body
 * holds, while the body finds the sheet under the window and acts on it. The `Outcome` has to
 * outlive the coroutine, so every prompt is brought to an end before a passing test returns.
 */
#include "features/admin/admin_common.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QPlainTextEdit>
#include <QTest>

namespace admin_prompts_test {

// `reason` and `optionalReason` open the same prompt and differ in whether an answer is required.
enum class Kind { confirm, reason, optionalReason, adminText };
enum class Press { confirm, cancel, dismiss };

/// What a prompt ended with: nothing yet (invalid), a bool, a text, or "no answer" (null text).
struct Outcome
{
    // Kept apart from `value`, so that a prompt that is still open can be told from one that has
    // ended.
    bool done = false;
    QVariant value;
};

// Holds `outcome` by reference across the await, so the caller's object must live until `done` is
// set. The variant reaches the confirm and reason prompts; `promptAdminText` takes none.
QCoro::Task<> ask(QWidget *window, Kind kind, QuibVariant variant, Outcome &outcome)
{
    switch (kind) {
    case Kind::confirm:
        outcome.value = co_await confirmAdminAction(window, QStringLiteral("Suspend"),
            QStringLiteral("Amina will not be able to "
                           "sign in."),
            QStringLiteral("Suspend user?"), variant);
        break;
    case Kind::reason:
    case Kind::optionalReason: {
        const ReasonPrompt prompt { .required = kind == Kind::reason, .variant = variant };
        const std::optional<QString> text = co_await promptReason(
            window, QStringLiteral("Reject"), QStringLiteral("Reject payment?"), prompt);
        // An empty text is a valid answer, so a prompt left without one is stored as the marker
        // "<nothing>" to keep the two apart.
        outcome.value = text ? QVariant(*text) : QVariant(QStringLiteral("<nothing>"));
        break;
    }
    case Kind::adminText: {
        const std::optional<QString> text
            = co_await promptAdminText(window, QStringLiteral("Pay to 555 123"));
        outcome.value = text ? QVariant(*text) : QVariant(QStringLiteral("<nothing>"));
        break;
    }
    }
    // Set after the value, so whoever sees `done` can read the answer.
    outcome.done = true;
}

// Searches the whole tree below the sheet by object name; the result is null if nothing matches.
QuibButton *button(BottomSheet *sheet, const char *name)
{
    return sheet->findChild<QuibButton *>(QLatin1String(name));
}

} // namespace admin_prompts_test

// QtTest keeps column values by metatype, so these types must be declared before `addColumn` and
// `QFETCH` use them, and at global scope, outside the namespace.
Q_DECLARE_METATYPE(admin_prompts_test::Kind)
Q_DECLARE_METATYPE(admin_prompts_test::Press)
Q_DECLARE_METATYPE(QuibVariant)
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace admin_prompts_test;

class AdminPromptsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void promptsEndWithWhatWasChosen_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QuibVariant>("variant");
        QTest::addColumn<std::optional<QString>>("typed"); // nothing: leave the field as it is
        QTest::addColumn<Press>("press");
        QTest::addColumn<QVariant>("expected"); // invalid: the sheet stays open
        QTest::addColumn<QuibVariant>("confirmColour");

        const QVariant nothing(QStringLiteral("<nothing>"));
        const std::optional<QString> asIs;
        QTest::newRow("confirm: yes") << Kind::confirm << QuibVariant::danger << asIs
                                      << Press::confirm << QVariant(true) << QuibVariant::danger;
        QTest::newRow("confirm: cancel")
            << Kind::confirm << QuibVariant::success << asIs << Press::cancel << QVariant(false)
            << QuibVariant::success;
        // A confirm prompt asked for with `primary` shows a `success` button, whereas the reason
        // rows below keep `primary` as it is.
        QTest::newRow("confirm: dismissed is no")
            << Kind::confirm << QuibVariant::primary << asIs << Press::dismiss << QVariant(false)
            << QuibVariant::success;
        QTest::newRow("reason: trimmed")
            << Kind::reason << QuibVariant::danger
            << std::optional<QString>(QStringLiteral("  Blurred  ")) << Press::confirm
            << QVariant(QStringLiteral("Blurred")) << QuibVariant::danger;
        // The text is blank once trimmed and this reason is required, so pressing confirm must not
        // end the prompt; the invalid QVariant says so.
        QTest::newRow("reason: blanks refused")
            << Kind::reason << QuibVariant::primary
            << std::optional<QString>(QStringLiteral("  \n ")) << Press::confirm << QVariant()
            << QuibVariant::primary;
        // Only the ends are trimmed: the outer line breaks go, while the inner break and the
        // double spaces stay.
        QTest::newRow("reason: line breaks kept")
            << Kind::reason << QuibVariant::danger
            << std::optional<QString>(QStringLiteral("\nFirst line\n  second  line\n"))
            << Press::confirm << QVariant(QStringLiteral("First line\n  second  line"))
            << QuibVariant::danger;
        QTest::newRow("reason: cancel")
            << Kind::reason << QuibVariant::danger << std::optional<QString>(QStringLiteral("Late"))
            << Press::cancel << nothing << QuibVariant::danger;
        QTest::newRow("reason: dismissed")
            << Kind::reason << QuibVariant::danger << std::optional<QString>(QStringLiteral("Late"))
            << Press::dismiss << nothing << QuibVariant::danger;
        // The optional is set but holds an empty string, so the field is really written to. The
        // answer is then an empty text and not "<nothing>".
        QTest::newRow("optional reason: empty goes ahead")
            << Kind::optionalReason << QuibVariant::primary << std::optional<QString>(QString())
            << Press::confirm << QVariant(QString()) << QuibVariant::primary;
        QTest::newRow("optional reason: cancel")
            << Kind::optionalReason << QuibVariant::primary << asIs << Press::cancel << nothing
            << QuibVariant::primary;
        // Nothing is typed, so the answer is the text that `ask` passed in to start with.
        QTest::newRow("instructions: kept")
            << Kind::adminText << QuibVariant::primary << asIs << Press::confirm
            << QVariant(QStringLiteral("Pay to 555 123")) << QuibVariant::primary;
        // Three blanks trim to an empty text, which this prompt accepts, unlike a required reason.
        QTest::newRow("instructions: emptied")
            << Kind::adminText << QuibVariant::primary
            << std::optional<QString>(QStringLiteral("   ")) << Press::confirm
            << QVariant(QString()) << QuibVariant::primary;
        QTest::newRow("instructions: dismissed")
            << Kind::adminText << QuibVariant::primary
            << std::optional<QString>(QStringLiteral("New")) << Press::dismiss << nothing
            << QuibVariant::primary;
    }

    void promptsEndWithWhatWasChosen()
    {
        QFETCH(Kind, kind);
        QFETCH(QuibVariant, variant);
        QFETCH(std::optional<QString>, typed);
        QFETCH(Press, press);
        QFETCH(QVariant, expected);
        QFETCH(QuibVariant, confirmColour);

        QWidget window;
        window.resize(800, 600);
        window.show();
        Outcome outcome;
        // A QCoro task runs at once up to its first suspension, so the sheet can be looked up on
        // the next line without turning the event loop.
        auto running = ask(&window, kind, variant, outcome);
        auto *sheet = window.findChild<BottomSheet *>();
        QVERIFY(sheet);
        QCOMPARE(button(sheet, "promptConfirm")->variant(), confirmColour);
        // A sheet without this field skips the block, and `typed` is then ignored.
        if (auto *field = sheet->findChild<FormField *>(QStringLiteral("promptField"))) {
            QCOMPARE(window.focusWidget(), field->textArea()); // typing goes there at once
            if (typed) {
                field->setText(*typed);
            }
        }
        switch (press) {
        case Press::confirm:
            QTest::mouseClick(button(sheet, "promptConfirm"), Qt::LeftButton);
            break;
        case Press::cancel:
            QTest::mouseClick(button(sheet, "promptCancel"), Qt::LeftButton);
            break;
        case Press::dismiss:
            sheet->closeWith(); // as dragging it down or a click outside does
            break;
        }
        if (!expected.isValid()) {
            // Gives pending events a turn, so a prompt that ended by mistake would have the chance
            // to set `done` before the check.
            QTest::qWait(0);
            QVERIFY(!outcome.done);
            QVERIFY(BottomSheet::of(sheet->content())); // still open, the button still there
            QVERIFY(button(sheet, "promptConfirm")->hasAction());
            // The coroutine still refers to `outcome`, so it is made to finish before the locals
            // go out of scope.
            sheet->closeWith();
            QTRY_VERIFY(outcome.done);
            return;
        }
        // The coroutine may resume from the event loop, which this macro keeps running while it
        // waits.
        QTRY_VERIFY(outcome.done);
        QCOMPARE(outcome.value, expected);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included after it.
ZELQA_TEST(AdminPromptsTest);
#include "admin_prompts_test.moc"
