/*
 * Tests the pieces admin forms are built from: the optional date button, the drop-downs, the range
 * dialog and the scaffold's submit button. Most cases are tables whose rows give the stored or
 * clicked input and the text and value expected back. A date picker opens as a child dialog of the
 * widget that asked, so openedPicker() waits for it and the test then accepts or rejects it. The
 * form choice and the date button keep one rule in common: a stored value they cannot present
 * normally is still sent back unchanged until the user chooses otherwise.
 */
#include "features/admin/accounts/vault_product_picker.h"
#include "features/admin/admin_form_kit.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_button.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace admin_form_kit_test {

const AdminDateBounds kBounds { QDate(2020, 1, 1), QDate(2100, 1, 1) };
const QDate kRuleDay(2030, 6, 15);

/// The picker the field opened, once it is up.
AdminDateDialog *openedPicker(QWidget *over)
{
    AdminDateDialog *dialog = nullptr;
    // QTRY_VERIFY leaves the enclosing function with a plain return when it fails, which does not
    // fit a function that returns a pointer. The lambda takes that return, so after a timeout the
    // pointer is still null and the callers check it.
    [&] { QTRY_VERIFY((dialog = over->findChild<AdminDateDialog *>())); }();
    return dialog;
}

QStringList entries(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    return texts;
}

} // namespace admin_form_kit_test

using namespace admin_form_kit_test;

class AdminFormKitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dateButtonSendsBackWhatItCannotRead_data()
    {
        QTest::addColumn<QString>("stored"); // null: no day stored
        QTest::addColumn<QString>("answer"); // "": not opened; "cancel"; else the day picked
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QDate>("opensOn");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent"); // null: JSON null

        // This is a null QString, not an empty one, and the test body asks isNull() to tell them
        // apart. The "" in the answer column is merely empty, and there isEmpty() is asked.
        const QString none;
        QTest::newRow("nothing stored") << none << "" << false << QDate() << "No due date" << none;
        // The day is taken from the text without a change of time zone. 22:00 UTC on 1 May is
        // already 2 May in a zone two hours ahead, so converting to local time would move the due
        // date.
        QTest::newRow("a date-time, read as written") << "2026-05-01T22:00:00Z"
                                                      << "" << false << QDate() << "Due 1 May 2026"
                                                      << "2026-05-01";
        QTest::newRow("unreadable: shown and sent as it came")
            << "next Friday"
            << "" << false << QDate() << "Due next Friday"
            << "next Friday";
        QTest::newRow("unreadable, picker cancelled: still kept")
            << "next Friday"
            << "cancel" << false << kRuleDay << "Due next Friday"
            << "next Friday";
        QTest::newRow("unreadable, a day picked: the day replaces it")
            << "next Friday"
            << "2031-02-03" << false << kRuleDay << "Due 3 Feb 2031"
            << "2031-02-03";
        QTest::newRow("unreadable, removed") << "next Friday"
                                             << "" << true << QDate() << "No due date" << none;
        QTest::newRow("a stored day opens the picker on itself")
            << "2026-05-01"
            << "cancel" << false << QDate(2026, 5, 1) << "Due 1 May 2026"
            << "2026-05-01";
    }

    void dateButtonSendsBackWhatItCannotRead()
    {
        QFETCH(QString, stored);
        QFETCH(QString, answer);
        QFETCH(bool, removed);
        QFETCH(QDate, opensOn);
        QFETCH(QString, shown);
        QFETCH(QString, sent);

        // The callback supplies the day the picker opens on when the stored text gives none: "next
        // Friday" opens on 15 June 2030, while "2026-05-01" opens on itself.
        AdminDateButton field(kBounds, [](QDate) { return kRuleDay; },
            { .none = QStringLiteral("No due date"),
                .prefix = QStringLiteral("Due "),
                .pattern = QStringLiteral("d MMM y"),
                .clearTip = QStringLiteral("Remove due date") });
        // A null column becomes std::nullopt, so that "nothing stored" reaches the field as such
        // and not as an empty text.
        field.setStored(stored.isNull() ? std::nullopt : std::optional(stored));
        field.show();
        if (!answer.isEmpty()) {
            QTest::mouseClick(field.button(), Qt::LeftButton);
            AdminDateDialog *dialog = admin_form_kit_test::openedPicker(&field);
            QVERIFY(dialog);
            QCOMPARE(dialog->selectedDate(), opensOn);
            if (answer == QStringLiteral("cancel")) {
                // Rejecting must leave the stored text alone even when it is unreadable; merely
                // opening the picker on kRuleDay does not make that day the value.
                dialog->reject();
            } else {
                dialog->calendar()->setSelectedDate(QDate::fromString(answer, Qt::ISODate));
                dialog->accept();
            }
            // A closed dialog may be removed only once the event loop runs, so its removal is
            // awaited before the field is read.
            QTRY_VERIFY(!field.findChild<AdminDateDialog *>());
        }
        if (removed) {
            QTest::mouseClick(field.clearButton(), Qt::LeftButton);
        }
        QTRY_COMPARE(field.button()->text(), shown);
        QCOMPARE(field.sent(), sent.isNull() ? std::nullopt : std::optional(sent));
        // The clear button is visible exactly when something would be sent, and that includes
        // unreadable text, which the user must be able to remove.
        QCOMPARE(field.clearButton()->isVisible(), !sent.isNull());
    }

    void formChoiceShowsAStoredValueItLacks_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("current");

        const QStringList listed { QStringLiteral("Nobody yet"), QStringLiteral("Juma"),
            QStringLiteral("Rehema") };
        QTest::newRow("listed") << QVariant::fromValue(qint64(13)) << listed << "Rehema";
        QTest::newRow("none") << QVariant() << listed << "Nobody yet";
        // 99 matches neither 12 nor 13, so the choice gains a fourth entry. It stands after
        // "Nobody yet" and before the listed names.
        QTest::newRow("not listed: an extra entry after none")
            << QVariant::fromValue(qint64(99))
            << QStringList { QStringLiteral("Nobody yet"), QStringLiteral("Baraka"),
                   QStringLiteral("Juma"), QStringLiteral("Rehema") }
            << "Baraka";
    }

    void formChoiceShowsAStoredValueItLacks()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, shown);
        QFETCH(QString, current);

        FormChoice choice(QStringLiteral("Give it to"));
        QList<QVariant> chosen;
        choice.setOnChosen([&](const QVariant &value) { chosen << value; });
        choice.setEntries(QStringLiteral("Nobody yet"),
            { { QStringLiteral("Juma"), QVariant::fromValue(qint64(12)) },
                { QStringLiteral("Rehema"), QVariant::fromValue(qint64(13)) } });
        // The label passed along counts only when no entry has the value: 13 is shown as "Rehema"
        // although "Baraka" is handed over, while 99 takes "Baraka".
        choice.hold(stored, QStringLiteral("Baraka"));
        QCOMPARE(admin_form_kit_test::entries(choice.box()), shown);
        QCOMPARE(choice.box()->currentText(), current);
        QCOMPARE(choice.value(), stored); // sent unchanged
        QVERIFY(chosen.isEmpty()); // holding is not a choice

        // Held again once listed (a list loaded anew): the extra entry goes.
        choice.hold(QVariant::fromValue(qint64(12)), QStringLiteral("Baraka"));
        QCOMPARE(admin_form_kit_test::entries(choice.box()),
            (QStringList {
                QStringLiteral("Nobody yet"), QStringLiteral("Juma"), QStringLiteral("Rehema") }));
        QCOMPARE(choice.box()->currentText(), QStringLiteral("Juma"));
    }

    void dropdownsLeaveTheWheelToThePageUntilFocused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("status dropdown") << "status";
        QTest::newRow("form choice") << "choice";
        QTest::newRow("product picker") << "product";
        QTest::newRow("plain drop-down in a form") << "plain";
    }

    void dropdownsLeaveTheWheelToThePageUntilFocused()
    {
        QFETCH(QString, kind);
        TestApp app;
        // This is the list the product picker loads. The picker is created with product 2, so a
        // second product has to follow for the wheel to have somewhere to go.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/targets"),
            FakeReply::json({ { "data",
                { { "products",
                    { { { "id", 2 }, { "name", "Image Studio" } },
                        { { "id", 3 }, { "name", "Code Helper" } } } } } } }));
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *elsewhere = new QLineEdit; // where the focus is while the page scrolls
        column->addWidget(elsewhere);
        int reported = 0;
        QComboBox *box = nullptr;
        if (kind == QLatin1String("status")) {
            // The dropdown starts on the middle status, which leaves "archived" below it for the
            // turn of the wheel that is expected to count.
            box = new StatusDropdown(QStringLiteral("published"),
                [&](const QString &) { ++reported; },
                { QStringLiteral("draft"), QStringLiteral("published"),
                    QStringLiteral("archived") });
            column->addWidget(box);
        } else if (kind == QLatin1String("choice")) {
            auto *choice = new FormChoice(QStringLiteral("Kind"));
            choice->setEntries(
                QString(), { { QStringLiteral("A"), 1 }, { QStringLiteral("B"), 2 } });
            choice->setOnChosen([&](const QVariant &) { ++reported; });
            column->addWidget(choice);
            box = choice->box();
        } else if (kind == QLatin1String("plain")) {
            // A plain QComboBox takes the wheel even without focus, so whatever holds it back in
            // this case has to come from addInput().
            auto *form = new AdminFormScaffold(QStringLiteral("New staff"), QStringLiteral("Save"));
            box = new QComboBox;
            box->addItems({ QStringLiteral("A"), QStringLiteral("B") });
            // activated is emitted for a user's choice and not when code sets the index, so
            // filling the box does not raise the count.
            QObject::connect(box, &QComboBox::activated, [&](int) { ++reported; });
            form->addInput(QStringLiteral("Bank"), box);
            column->addWidget(form);
        } else {
            auto *picker = new VaultProductPicker(2, QString(), [&](qint64) { ++reported; });
            column->addWidget(picker);
            box = picker->choices();
        }
        page.show();
        QTRY_VERIFY(box->isVisible() && box->count() >= 2); // the products have come
        // Qt gives keyboard focus to a widget only within the active window, so the window is
        // activated before the focus is set and waited for.
        page.activateWindow();
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        const int before = box->currentIndex();

        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        const auto turn = [&] {
            // A vertical angle of -120 is one notch of an ordinary wheel, turned towards the user,
            // which moves a combo box one entry down.
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
            // Qt passes an unaccepted wheel event on to the parent widget, so this flag tells
            // whether the page would get to scroll.
            return wheel.isAccepted();
        };
        QVERIFY(!turn()); // the scrolling page gets it
        QCOMPARE(box->currentIndex(), before);
        QCOMPARE(reported, 0);
        // The turn must not bring focus either: a box that became focused by the wheel would
        // change its value on the next notch.
        QVERIFY(!box->hasFocus());

        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(turn());
        // With focus, one notch means one entry further and one report to the caller, so the count
        // rises from 0 to 1.
        QCOMPARE(box->currentIndex(), before + 1);
        QCOMPARE(reported, 1);
    }

    void rangeDialogTakesAStartThenAnEnd_data()
    {
        QTest::addColumn<QList<QDate>>("clicks");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("reads");

        const QDate d3(2026, 3, 3);
        const QDate d9(2026, 3, 9);
        QTest::newRow("nothing yet")
            << QList<QDate> {} << QDate() << QDate() << "Pick the first day";
        QTest::newRow("the start only")
            << QList<QDate> { d3 } << d3 << QDate() << "3 Mar 2026 - pick the last day";
        QTest::newRow("start and end")
            << QList<QDate> { d3, d9 } << d3 << d9 << "3 Mar - 9 Mar 2026";
        // The two days are not swapped into a range from 3 to 9 March. The earlier second day
        // becomes the new start, and the end is open again.
        QTest::newRow("an end before the start starts again")
            << QList<QDate> { d9, d3 } << d3 << QDate() << "3 Mar 2026 - pick the last day";
        // An equal day is not before the start, so it closes the range, and a range of one day is
        // valid.
        QTest::newRow("the same day twice: one day")
            << QList<QDate> { d3, d3 } << d3 << d3 << "3 Mar - 3 Mar 2026";
        // Once both ends are set, a further day discards them: 1 April is the new start and not a
        // later end for 3 March.
        QTest::newRow("a third day starts a new range")
            << QList<QDate> { d3, d9, QDate(2026, 4, 1) } << QDate(2026, 4, 1) << QDate()
            << "1 Apr 2026 - pick the last day";
    }

    void rangeDialogTakesAStartThenAnEnd()
    {
        QFETCH(QList<QDate>, clicks);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, reads);

        AdminDateDialog dialog(std::nullopt, boundsOf2026());
        for (const QDate &day : clicks) {
            // Days go in through choose() one at a time, because the meaning of a day depends on
            // what was chosen before it.
            dialog.choose(day);
        }
        QCOMPARE(dialog.selectedSpan(), (AdminDateSpan { start, end }));
        QCOMPARE(dialog.spanLabel()->text(), reads);
        // A start alone is not an answer yet, so the button must stay disabled until the range
        // also has its end.
        QCOMPARE(dialog.selectButton()->isEnabled(), end.isValid());
        // A marked day carries a background brush. With no start the calendar is asked about an
        // invalid date, which has no format of its own, so the style stays Qt::NoBrush and both
        // sides are false.
        QCOMPARE(dialog.calendar()->dateTextFormat(start).background().style() != Qt::NoBrush,
            start.isValid());
    }

    void rangeDialogAnswersItsCaller_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("select") << true;
        QTest::newRow("cancel") << false;
    }

    void rangeDialogAnswersItsCaller()
    {
        QFETCH(bool, accepted);
        QWidget window;
        window.show();
        const AdminDateSpan before { QDate(2026, 1, 5), QDate(2026, 1, 9) };
        bool done = false;
        std::optional<AdminDateSpan> answer;
        // Named, so its captures outlive the question.
        const auto ask = [&]() -> QCoro::Task<> {
            const AdminDateBounds bounds = boundsOf2026();
            answer = co_await pickAdminDateSpan(&window, before, bounds);
            done = true;
        };
        // A QCoro task starts running at once and goes on to its first suspension, so the picker
        // has been asked for by the time the next line looks for it. The task is held in a
        // variable while the dialog is open.
        QCoro::Task<> asking = ask();
        AdminDateDialog *dialog = admin_form_kit_test::openedPicker(&window);
        QVERIFY(dialog);
        QCOMPARE(dialog->selectedSpan(), before); // the range set is preselected
        QVERIFY(dialog->selectButton()->isEnabled());
        dialog->choose(QDate(2026, 2, 1));
        dialog->choose(QDate(2026, 2, 3));
        // Both rows choose the same new range first. A cancel must therefore answer std::nullopt,
        // neither the days just chosen nor the range that was set before.
        accepted ? dialog->accept() : dialog->reject();
        QTRY_VERIFY(done);
        QCOMPARE(answer,
            accepted ? std::optional(AdminDateSpan { QDate(2026, 2, 1), QDate(2026, 2, 3) })
                     : std::nullopt);
    }

    void submitWaitsForSomethingToSubmit()
    {
        AdminFormScaffold form(QStringLiteral("New plan"), QStringLiteral("Save"));
        FormField *name = form.addField(QStringLiteral("name"), QStringLiteral("Name"),
            { form_rules::filled(QStringLiteral("Required")) });
        form.show();
        QuibButton *submit = form.form().submitButton();
        // Without a save handler the form cannot be submitted, and its button shows this by having
        // no action.
        QVERIFY(!form.canSubmit() && !submit->hasAction());
        QTest::mouseClick(submit, Qt::LeftButton);
        QCOMPARE(name->error(), QString()); // not even checked: there is nothing to send

        int saves = 0;
        form.setOnSave([&saves]() -> QCoro::Task<> {
            ++saves;
            co_return;
        });
        QVERIFY(form.canSubmit() && submit->hasAction());
        // The name has to be filled before the click, otherwise the "Required" rule would stop the
        // submit and the count would stay at 0.
        name->setText(QStringLiteral("Monthly"));
        QTest::mouseClick(submit, Qt::LeftButton);
        QTRY_COMPARE(saves, 1);

        // An empty function takes the handler away again, so the form returns to its first state
        // and the next click leaves the count at 1.
        form.setOnSave({}); // e.g. what it edits could not be loaded
        QVERIFY(!submit->hasAction());
        QTest::mouseClick(submit, Qt::LeftButton);
        QCOMPARE(saves, 1);
    }

private:
    // The year encloses the days used by the range tests, which run from 5 January to 1 April
    // 2026, so the bounds do not interfere with them.
    static AdminDateBounds boundsOf2026() { return { QDate(2026, 1, 1), QDate(2026, 12, 31) }; }
};

ZELQA_TEST(AdminFormKitTest);
#include "admin_form_kit_test.moc"
