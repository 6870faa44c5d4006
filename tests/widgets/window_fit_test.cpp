/*
 * Checks that windows, sheets and dialogs fit the space they get: the first window on its screen,
 * and prompts inside the window they belong to. The screen tests pass rectangles to a plain
 * function and compare the result. The others start a coroutine that opens a prompt and waits for
 * its answer, measure the widgets while it is open, then close it. The coroutine reports its end
 * by setting the test's local `done` through a reference, so a test waits for that flag before its
 * locals go.
 */
#include "features/admin/admin_common.h"
#include "features/profile/account_dialog.h"
#include "support/test_registry.h"
#include "widgets/pages/window_fit.h"
#include "widgets/prompts/await_dialog.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/prompt_dialog.h"
#include "widgets/prompts/update_prompt.h"
#include "widgets/quib/quib_button.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace window_fit_test {

enum class Sheet { withFooter, confirmation, shortConfirmation, reason };
// `openDialog` handles promptDialog itself and leaves the other two to `makeDialog`.
enum class Dialog { updatePrompt, accountDialog, promptDialog };

QString longText()
{
    // 64 characters repeated 40 times give 2,560, enough to overflow the small windows used below.
    return QStringLiteral("Amina will not be able to sign in until an admin lets her back. ")
        .repeated(40);
}

/// A body far taller than any window, with a button row as the footer.
QCoro::Task<> openLongSheet(QWidget *window, bool &done)
{
    auto *body = new QLabel(longText());
    // Without wrapping, the text would be one very wide line instead of a tall body.
    body->setWordWrap(true);
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    auto *confirm = new QuibButton(
        QStringLiteral("Suspend"), [footer] { BottomSheet::closeSheetOf(footer, true); });
    // The sheet test finds the confirm button by this name for every kind of sheet, so this
    // hand-made footer has to use it too.
    confirm->setObjectName(QStringLiteral("promptConfirm"));
    row->addWidget(confirm);
    co_await BottomSheet::open(window, body, footer);
    // Reached when the sheet has closed. `done` belongs to the caller and must outlive this
    // coroutine.
    done = true;
}

// Opens the sheet of the given kind and sets `done` once it is closed, whatever the answer was.
QCoro::Task<> ask(QWidget *window, Sheet kind, bool &done)
{
    switch (kind) {
    case Sheet::withFooter:
        co_await openLongSheet(window, done);
        // Returns early because `openLongSheet` has already set `done`.
        co_return;
    case Sheet::confirmation:
    case Sheet::shortConfirmation: {
        const QString message = kind == Sheet::confirmation
            ? longText()
            : QStringLiteral("Amina Mushi will not be able to sign in.");
        co_await confirmAdminAction(window, QStringLiteral("Suspend"), message,
            QStringLiteral("Suspend user?"), QuibVariant::danger);
        break;
    }
    case Sheet::reason: {
        // The hint is long as well as the message, so both texts compete with the buttons for
        // height.
        const ReasonPrompt prompt { .hint = longText() };
        co_await promptReason(window, QStringLiteral("Reject"), longText(), prompt);
        break;
    }
    }
    done = true;
}

// Whatever is not updatePrompt becomes an AccountDialog, so promptDialog must not be passed here.
QDialog *makeDialog(Dialog kind, QWidget *window)
{
    if (kind == Dialog::updatePrompt) {
        const UpdateOffer offer { .version = QStringLiteral("1.4.0"),
            .url = QUrl(QStringLiteral("https://example.org/get")) };
        return UpdatePrompt::create(offer, window);
    }
    auto *dialog = new AccountDialog(QStringLiteral("Delete account?"), longText(), window);
    dialog->setButtons(QStringLiteral("Cancel"), QStringLiteral("Delete"));
    return dialog;
}

/// Opens a dialog of `kind` over `window` and waits for its answer.
QCoro::Task<> openDialog(Dialog kind, QWidget *window, bool &done)
{
    if (kind == Dialog::promptDialog) {
        prompts::Question question { .title = QStringLiteral("Archive account?"),
            .message = longText(),
            .confirmLabel = QStringLiteral("Archive"),
            .variant = QuibVariant::danger };
        // This call opens its own dialog and waits for it, so there is no dialog to hand to
        // `awaitDialog` as in the other branch.
        co_await prompts::confirm(window, std::move(question));
    } else {
        co_await awaitDialog(makeDialog(kind, window));
    }
    done = true;
}

// `message` is taken by value, so the coroutine owns its copy while it is suspended.
QCoro::Task<> confirmWith(QWidget *window, QString message, bool &done)
{
    prompts::Question question { .title = QStringLiteral("Apply 2 schema change(s)?"),
        .message = message,
        .confirmLabel = QStringLiteral("Apply") };
    co_await prompts::confirm(window, std::move(question));
    done = true;
}

/// `widget`'s area on the screen.
QRect globalRect(const QWidget *widget)
{
    // Screen coordinates let widgets with different parents be compared directly.
    return { widget->mapToGlobal(QPoint(0, 0)), widget->size() };
}

} // namespace window_fit_test

// The enums are used as data columns, which pass through QVariant. The names are qualified because
// the macro must stand outside the namespace.
Q_DECLARE_METATYPE(window_fit_test::Sheet)
Q_DECLARE_METATYPE(window_fit_test::Dialog)

using namespace window_fit_test;

class WindowFitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstWindowFitsTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");

        // The expected size is the designed 1280x820, cut to the available width and to the
        // available height less 40. Here 1080 - 40 = 1040 leaves room for 820; on 1366x768 the
        // height becomes 768 - 40 = 728.
        QTest::newRow("1920x1080: as designed") << QRect(0, 0, 1920, 1080) << QSize(1280, 820);
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << QSize(1280, 728);
        QTest::newRow("1280x800") << QRect(0, 0, 1280, 800) << QSize(1280, 760);
        // Both sides shrink: the width to 1024 and the height to 600 - 40 = 560, which is also the
        // least height allowed.
        QTest::newRow("1024x600") << QRect(0, 0, 1024, 600) << QSize(1024, 560);
        // The area starts at (1920, 28), so a result that ignored the screen's own offset would
        // fail. The height is 740 - 40 = 700.
        QTest::newRow("second screen under a panel")
            << QRect(1920, 28, 1366, 740) << QSize(1280, 700);
    }

    void firstWindowFitsTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, size);

        const QRect area
            = window_fit::firstWindowGeometry(available, QSize(1280, 820), QSize(360, 560));
        QCOMPARE(area.size(), size);
        // With its title bar above it, on the screen and centred there.
        QVERIFY(available.contains(area.adjusted(0, -window_fit::kTitleBar, 0, 0)));
        QCOMPARE(area.center().x(), available.center().x());
    }

    void firstWindowNeverShrinksBelowItsLeast()
    {
        const QRect available(0, 0, 800, 480);
        const QRect area = window_fit::firstWindowGeometry(available, { 1280, 820 }, { 360, 560 });
        // The width follows the screen down to 800, but the height stops at the least 560 although
        // only 480 is available. The window then runs off the bottom, not the top.
        QCOMPARE(area.size(), QSize(800, 560));
        QCOMPARE(area.topLeft(), QPoint(0, window_fit::kTitleBar)); // its title bar stays reachable
    }

    void sheetKeepsItsButtonsWholeAndInsideItsWindow_data()
    {
        QTest::addColumn<Sheet>("kind");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("sheet with a footer, taller than its window") << Sheet::withFooter << true;
        QTest::newRow("long confirmation") << Sheet::confirmation << true;
        QTest::newRow("long reason") << Sheet::reason << true;
        // The counter-case: a text that fits must not get a scroll range.
        QTest::newRow("short confirmation") << Sheet::shortConfirmation << false;
    }

    void sheetKeepsItsButtonsWholeAndInsideItsWindow()
    {
        QFETCH(Sheet, kind);
        QFETCH(bool, scrolls);
        QWidget window;
        window.resize(480, 360);
        window.show();
        bool done = false;
        // The coroutine runs at once up to its first wait, so the sheet can be looked up straight
        // after this call.
        auto running = ask(&window, kind, done);
        BottomSheet *sheet = window.findChild<BottomSheet *>();
        QVERIFY(sheet);
        // Polls until the panel rests on the window's bottom edge; measured earlier, it could
        // still be on its way up.
        QTRY_COMPARE(sheet->panel()->geometry().bottom(), window.rect().bottom()); // risen

        QVERIFY(window.rect().contains(sheet->panel()->geometry()));
        auto *confirm = sheet->findChild<QuibButton *>(QStringLiteral("promptConfirm"));
        QVERIFY(confirm && confirm->isVisible());
        // The button sits deep inside the sheet, so its place is mapped to the window's
        // coordinates before the two are compared.
        const QRect button(confirm->mapTo(&window, QPoint(0, 0)), confirm->size());
        QVERIFY2(window.rect().contains(button), "the buttons stay inside the window");
        QCOMPARE(confirm->height(), QuibButton::kMinHeight); // never squeezed
        QVERIFY(!sheet->body()->isAncestorOf(confirm)); // they do not scroll away
        // A scroll bar's maximum is above zero when the content is taller than the part that
        // shows.
        QCOMPARE(sheet->body()->verticalScrollBar()->maximum() > 0, scrolls);
        QVERIFY(sheet->body()->height() > 0);

        // Closes the sheet without pressing a button, which lets `ask` go on and set `done`.
        sheet->closeWith();
        QTRY_VERIFY(done);
    }

    void sheetTakesTheKeyboardAndGivesItBack()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        layout->addWidget(field);
        window.resize(480, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The field must hold the focus before the sheet opens, or there would be nothing to give
        // back at the end.
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);

        bool done = false;
        auto running = openLongSheet(&window, done);
        BottomSheet *sheet = window.findChild<BottomSheet *>();
        QVERIFY(sheet);
        QTRY_VERIFY(
            QApplication::focusWidget() && sheet->isAncestorOf(QApplication::focusWidget()));
        // Sent to whichever widget inside the sheet has the focus, so Escape has to work from
        // there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(done);
        QTRY_COMPARE(QApplication::focusWidget(), field);
    }

    void dialogStaysInsideItsWindow_data()
    {
        QTest::addColumn<Dialog>("kind");
        QTest::newRow("update prompt over the sign-in") << Dialog::updatePrompt;
        QTest::newRow("account dialog with a long text") << Dialog::accountDialog;
        QTest::newRow("prompt with a long text") << Dialog::promptDialog;
    }

    void dialogStaysInsideItsWindow()
    {
        QFETCH(Dialog, kind);
        QWidget window;
        // Small on purpose: at 420x230 the dialogs cannot show their whole text and have to
        // scroll.
        window.setGeometry(100, 100, 420, 230);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool done = false;
        auto running = openDialog(kind, &window, done);
        QDialog *dialog = nullptr;
        // The lookup is repeated on each try because the dialog may appear later; the assignment
        // keeps the one found for the checks below.
        QTRY_VERIFY((dialog = window.findChild<QDialog *>()) && dialog->isVisible());

        // Both rectangles are in screen coordinates, since the window and the dialog are each
        // top-level.
        const QRect inside = window.geometry();
        QVERIFY2(inside.contains(dialog->geometry()), "the dialog stays over its window");
        auto *body = dialog->findChild<QScrollArea *>(QStringLiteral("scrollingBody"));
        QVERIFY(body);
        QVERIFY(body->verticalScrollBar()->maximum() > 0);
        int answers = 0; // the two buttons, outside the scrolling part and inside the dialog
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            // Leaves out hidden buttons, those in the scrolling body and those that belong to a
            // scroll bar, so that just the answer buttons are counted.
            if (button->isVisibleTo(dialog) && !body->isAncestorOf(button)
                && !qobject_cast<QScrollBar *>(button->parentWidget())) {
                QVERIFY2(
                    dialog->geometry().contains(globalRect(button)), qPrintable(button->text()));
                ++answers;
            }
        }
        // An answer button that slipped into the scrolling body would be skipped above and make
        // this count too low.
        QCOMPARE(answers, 2);
        // Ends the wait in `openDialog`, which then sets `done`.
        dialog->reject();
        QTRY_VERIFY(done);
    }

    void dialogTextWrapsInsideWhatShows_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("message");
        QTest::newRow("room for all of it")
            << QSize(1000, 700)
            << QStringLiteral("This runs pending .sql migrations against the live database. "
                              "Changes are designed to be safe and idempotent.");
        // Here the vertical scroll bar may take width from the text, which is where a line could
        // be cut off.
        QTest::newRow("scrolling in a low, narrow window") << QSize(420, 230) << longText();
    }

    // The message wraps within the dialog's visible width, none of it cut off at the right.
    void dialogTextWrapsInsideWhatShows()
    {
        QFETCH(QSize, window);
        QFETCH(QString, message);
        QWidget owner;
        owner.setGeometry(QRect(QPoint(100, 100), window));
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        bool done = false;
        auto running = confirmWith(&owner, message, done);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = owner.findChild<QDialog *>()) && dialog->isVisible());
        auto *body = dialog->findChild<QScrollArea *>(QStringLiteral("scrollingBody"));
        auto *text = dialog->findChild<QLabel *>(QStringLiteral("promptMessage"));
        QVERIFY(body && text);

        // How far a widget's right edge lies beyond the visible part: an edge at 520 against 500
        // gives 20, and zero or less means nothing is cut. The viewport is measured, not the
        // scroll area, because a scroll bar can cover part of the latter.
        const auto cutAt = [body](const QWidget *widget) {
            return globalRect(widget).right() - globalRect(body->viewport()).right();
        };
        // Retried because the layout may still be settling after the dialog appears; the message
        // gives both widths if it never fits.
        QTRY_VERIFY2(cutAt(body->widget()) <= 0,
            qPrintable(QStringLiteral("content %1 wide in %2")
                           .arg(body->widget()->width())
                           .arg(body->viewport()->width())));
        QVERIFY(cutAt(text) <= 0);
        // Keeps the text from passing by wrapping in a dialog squeezed too narrow; even the 420
        // wide window has to give it 400.
        QVERIFY(dialog->width() >= 400);
        dialog->reject();
        QTRY_VERIFY(done);
    }
};

ZELQA_TEST(WindowFitTest);
#include "window_fit_test.moc"
