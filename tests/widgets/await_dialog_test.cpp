/*
 * Checks that the task from awaitDialog() ends with the dialog's result code, and with Rejected
 * when the dialog is destroyed before it has one.
 */
#include "support/run_task.h"
#include "support/test_registry.h"
#include "widgets/prompts/await_dialog.h"

#include <QDialog>
#include <QTest>

class AwaitDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogEndsWithItsResultOrRejected_data()
    {
        QTest::addColumn<int>("answer"); // -1: the dialog is deleted unanswered
        QTest::addColumn<int>("expected");

        QTest::newRow("accepted") << int(QDialog::Accepted) << int(QDialog::Accepted);
        QTest::newRow("rejected") << int(QDialog::Rejected) << int(QDialog::Rejected);
        QTest::newRow("own code") << 5 << 5;
        QTest::newRow("deleted unanswered") << -1 << int(QDialog::Rejected);
    }

    void dialogEndsWithItsResultOrRejected()
    {
        QFETCH(int, answer);
        QFETCH(int, expected);

        QWidget window;
        auto *dialog = new QDialog(&window);
        auto result = awaitDialog(dialog);
        QVERIFY(dialog->isVisible());
        // No done() is called here, so the deletion alone has to end the task; otherwise runTask()
        // would have nothing to return.
        if (answer < 0) {
            delete dialog;
        } else {
            dialog->done(answer);
            delete dialog; // deleted at once, as callers often do
        }
        // The dialog is gone by now, so the code, 5 for instance, must have been taken over before
        // the deletion.
        QCOMPARE(runTask(std::move(result)), expected);
    }
};

ZELQA_TEST(AwaitDialogTest);
#include "await_dialog_test.moc"
