/*
 * Exercises the contract list, its cards and the form for a new contract, from parsed JSON through
 * to the requests a fake server records. The widget cases share one path: openContractsTab
 * registers the GET reply, opens the tab and waits for its data, and openForm clicks on from there
 * to the form. A reply to POST has to be registered on the same server before the form is
 * submitted. The remaining cases check parsing, badges and card texts directly, without a server.
 */
#include "core/json.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "features/admin/admin_card_column.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/finance/hr/contract_card.h"
#include "features/admin/finance/hr/finance_contracts_tab.h"
#include "features/admin/finance/hr/new_contract_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QTest>
#include <QToolButton>
#include <nlohmann/json.hpp>

namespace finance_contracts_test {

const QString kContracts = QStringLiteral("/admin/finance/contracts");

// The order matters: chooseStaff(form, 1) picks the second entry, and the save case expects its id
// 9 as finance_staff_id.
const Json kStaff
    = Json::array({ { { "id", 4 }, { "name", "Asha Mrema" }, { "staff_number", "ST-004" } },
        { { "id", 9 }, { "name", "Juma Ally" }, { "staff_number", "ST-009" } } });

// One well-formed reply with a single contract. The counts leave out "expired" on purpose of the
// chip case, which expects a missing count to read as 0. Passing an empty staff array gives the
// state in which no contract can be added.
Json page(Json staff = kStaff)
{
    return { { "data",
                 Json::array({ { { "id", 1 }, { "contract_number", "CT-1" }, { "status", "active" },
                     { "staff", "Asha Mrema" }, { "basic_salary", 1500000.5 },
                     { "start_date", "2025-01-01" }, { "days_left", 12 } } }) },
        { "meta",
            { { "counts", { { "active", 2 }, { "expiring", 1 } } },
                { "statuses", { "draft", "active", "terminated" } }, { "staff", staff } } } };
}

// Counts the recorded GETs whose filter query value equals the given one, since all filters share
// one path. Cases compare the count before and after an action to see whether exactly that filter
// was read again.
int reads(TestApp &app, const QString &filter)
{
    int count = 0;
    for (const RecordedRequest &request : app.server.requests(QStringLiteral("GET"), kContracts)) {
        count += request.queryValue(QStringLiteral("filter")) == filter ? 1 : 0;
    }
    return count;
}

// Waits until the tab shows data and then finds the filter bar inside its body. The state is
// tested first, so the body is searched only once data is shown. On a timeout the result may be
// null, and callers use it without a check.
AdminFilterBar *chipsOf(FinanceContractsTab *tab)
{
    AdminFilterBar *chips = nullptr;
    // QTRY_VERIFY leaves its function with a plain return when it fails, which does not compile in
    // a function that returns a pointer. The void lambda takes that return instead.
    [&] {
        QTRY_VERIFY(tab->view()->shown() == AsyncValueViewBase::Shown::data
            && (chips = tab->view()->body()->findChild<AdminFilterBar *>()));
    }();
    return chips;
}

// chipsOf is called only for its wait: the button sits in the same body and can be looked up once
// the data is there.
QuibButton *newContractButton(FinanceContractsTab *tab)
{
    chipsOf(tab);
    return tab->view()->body()->findChild<QuibButton *>(QStringLiteral("newContract"));
}

// Goes through the real button rather than building the form itself, so the form gets its staff
// and statuses from the tab's loaded page. The tab must have at least one staff member, or the
// click opens nothing.
NewContractScreen *openForm(ShownNavigator &shown, FinanceContractsTab *tab)
{
    QTest::mouseClick(newContractButton(tab), Qt::LeftButton);
    NewContractScreen *form = nullptr;
    [&] { QTRY_VERIFY((form = shown.navigator.findChild<NewContractScreen *>())); }();
    return form;
}

// setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user. The
// signal is emitted by hand so the form reacts as it would to a real pick.
void chooseStaff(NewContractScreen *form, int index)
{
    auto *box = form->findChild<QComboBox *>(QStringLiteral("contractStaff"));
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// The reply is registered before the tab opens, because opening is what starts the first read. On
// return the data is already shown, so callers can click at once.
FinanceContractsTab *openContractsTab(TestApp &app, ShownNavigator &shown, Json reply = page())
{
    app.server.on(QStringLiteral("GET"), kContracts, FakeReply::json(reply));
    auto *tab = new FinanceContractsTab;
    shown.navigator.open(tab);
    chipsOf(tab);
    return tab;
}

} // namespace finance_contracts_test

using namespace finance_contracts_test;

// Qt Test runs the private slots in order, and fills the table from a _data slot before running
// the case of that name once for each row. Widget cases declare their TestApp before the
// navigator, so the navigator and its pages are destroyed while the app still exists.
class FinanceContractsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list under "data" is required, while "meta" may be missing altogether. What is present
    // must still have the right type: an "active" count of "2" as text fails the whole page, as
    // does one entry without an id.
    void readsAPageOrFails_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<bool>("fails");
        QTest::newRow("no data list") << Json { { "data", Json::object() } } << true;
        QTest::newRow("no data") << Json { { "meta", Json::object() } } << true;
        QTest::newRow("a text count") << Json { { "data", Json::array() },
            { "meta", { { "counts", { { "active", "2" } } } } } }
                                      << true;
        QTest::newRow("a contract without id")
            << Json { { "data", Json::array({ { { "status", "active" } } }) } } << true;
        QTest::newRow("a staff entry without id") << Json { { "data", Json::array() },
            { "meta", { { "staff", { { { "name", "A" } } } } } } }
                                                  << true;
        QTest::newRow("no meta") << Json { { "data", Json::array() } } << false;
    }

    // A row that should fail but parses is caught by the check inside the try block. Only
    // JsonParseError is accepted as a failure; another exception type would escape the handler and
    // fail the run. A page without meta must answer 0 for an unknown count rather than throw.
    void readsAPageOrFails()
    {
        QFETCH(Json, reply);
        QFETCH(bool, fails);
        try {
            const ContractsPage read = ContractsPage::fromReply(reply);
            QVERIFY(!fails);
            QCOMPARE(read.count(QStringLiteral("active")), 0);
            QVERIFY(read.staff.empty() && read.statuses.isEmpty());
        } catch (const JsonParseError &) {
            QVERIFY(fails);
        }
    }

    // Numbers may arrive as floating point: 3.0 is accepted as an id, and 12.7 days are cut down
    // to 12, not rounded to 13. A missing status becomes "draft", and the other missing values
    // stay unset instead of turning into empty texts or dates.
    void aContractReadsItsDefaults()
    {
        const StaffContract bare
            = StaffContract::fromJson(Json { { "id", 3.0 }, { "days_left", 12.7 } });
        QCOMPARE(bare.status.text, QStringLiteral("draft"));
        QCOMPARE(bare.daysLeft, std::optional<qint64>(12));
        QVERIFY(!bare.staff && !bare.startDate && !bare.endDate);
    }

    // The label is put together while parsing, so the parsed name already holds the staff number.
    // A missing name leaves a dash in its place, but a missing number drops the brackets as well.
    void aStaffChoiceNamesItself_data()
    {
        QTest::addColumn<Json>("entry");
        QTest::addColumn<QString>("label");
        QTest::newRow("name and number") << Json { { "id", 1 }, { "name", "Asha" },
            { "staff_number", "ST-1" } } << "Asha (ST-1)";
        QTest::newRow("no name") << Json { { "id", 1 }, { "staff_number", "ST-1" } } << "— (ST-1)";
        QTest::newRow("no number") << Json { { "id", 1 }, { "name", "Asha" } } << "Asha";
    }

    void aStaffChoiceNamesItself()
    {
        QFETCH(Json, entry);
        QFETCH(QString, label);
        QCOMPARE(StaffChoice::fromJson(entry).name, label);
    }

    // The rows sit on both sides of the limits. An active contract with 0 to 30 days left shows
    // the days and a warning; 31 goes back to the status word and success. At -3 the warning stays
    // but the label is the status word, so no negative count is shown. Days are ignored for other
    // statuses: "expired" with 5 days left still reads "expired".
    void theBadgeFollowsStatusAndDaysLeft_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("days"); // -1000: absent
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("appearance");
        // The enum travels through the table as int; the case casts the badge's appearance the
        // same way before comparing.
        const int warning = int(QuibAppearance::warning);
        const int success = int(QuibAppearance::success);
        const int danger = int(QuibAppearance::danger);
        const int neutral = int(QuibAppearance::neutral);
        QTest::newRow("active, 0") << "active" << 0 << "0 days left" << warning;
        QTest::newRow("active, 30") << "active" << 30 << "30 days left" << warning;
        QTest::newRow("active, 31") << "active" << 31 << "active" << success;
        QTest::newRow("active, -3") << "active" << -3 << "active" << warning;
        QTest::newRow("active, none") << "active" << -1000 << "active" << success;
        QTest::newRow("expired") << "expired" << 5 << "expired" << danger;
        QTest::newRow("terminated") << "terminated" << -1000 << "terminated" << danger;
        QTest::newRow("cancelled") << "cancelled" << -1000 << "cancelled" << danger;
        QTest::newRow("draft") << "draft" << 10 << "draft" << neutral;
    }

    void theBadgeFollowsStatusAndDaysLeft()
    {
        QFETCH(QString, status);
        QFETCH(int, days);
        QFETCH(QString, label);
        QFETCH(int, appearance);
        StaffContract contract;
        contract.status = StaffContract::statusOf(status);
        // The marker -1000 must not reach the contract. Leaving daysLeft unset is what tests "no
        // end known", which gives success, while a real -1000 would count as a past end and give a
        // warning.
        if (days != -1000) {
            contract.daysLeft = days;
        }
        const ContractBadge badge = contractBadge(contract);
        QCOMPARE(badge.label, label);
        QCOMPARE(int(badge.appearance), appearance);
    }

    // Grouping commas and outer blanks are dropped before the number is read. Input with nothing
    // left after that, such as ",,", has to give no value and not 0, or an empty salary would pass
    // as a real one.
    void aTypedSalaryReadsAsANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value"); // -1: no number
        QTest::newRow("grouped") << "1,500,000" << 1500000.0;
        QTest::newRow("blanks and decimals") << " 2500.5 " << 2500.5;
        QTest::newRow("letters") << "abc" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("only commas") << ",," << -1.0;
    }

    void aTypedSalaryReadsAsANumber()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        const std::optional<double> read = finance_contracts::salary(typed);
        // The marker -1 is the only negative value in the table, so the sign tells whether a
        // number is expected. The value itself is compared only when there is one to read.
        QCOMPARE(read.has_value(), value >= 0);
        if (read) {
            QCOMPARE(*read, value);
        }
    }

    // Asks the delegate for its layout, so the texts can be checked without painting. The salary
    // is rounded to whole shillings, 999.5 becoming "TZS 1,000". The separator in front of it
    // stays even when nothing precedes it, a missing start reads "?" and a missing end reads
    // "open-ended".
    void aCardShowsWhatIsMissing()
    {
        const StaffContract bare
            = StaffContract::fromJson(Json { { "id", 1 }, { "basic_salary", 999.5 } });
        AdminCardColumn<StaffContract> cards({ bare }, new ContractCardDelegate, {});
        // The column is never shown, so it is given a size by hand before visualRect is asked
        // where the first card lies.
        cards.resize(400, 200);
        const QModelIndex first = cards.model()->index(0, 0);
        const admin_person_card::Layout card
            = static_cast<ContractCardDelegate *>(cards.itemDelegate())
                  ->layoutAt(bare, cards.visualRect(first), first);
        QCOMPARE(card.titleText, QStringLiteral("—"));
        QCOMPARE(card.lineTexts,
            (QList<QStringList> {
                { QStringLiteral(" · TZS 1,000") }, { QStringLiteral("? → open-ended") } }));
    }

    // "All" carries no number, and "Expired" shows 0 because the reply has no such count. The fake
    // reply is the same for each filter, so the switch is proved by the query value of the new GET
    // and not by the cards.
    void theChipsCountAndSwitchTheFilter()
    {
        TestApp app;
        ShownNavigator shown;
        FinanceContractsTab *tab = openContractsTab(app, shown);
        QCOMPARE(reads(app, QStringLiteral("all")), 1);
        AdminFilterBar *chips = chipsOf(tab);
        QStringList labels;
        for (QAbstractButton *chip : chips->chips()) {
            labels << chip->text();
        }
        QCOMPARE(
            labels, QStringList({ "All", "Active (2)", "Ending in 30 days (1)", "Expired (0)" }));
        QTest::mouseClick(chips->chips().at(2), Qt::LeftButton);
        QTRY_COMPARE(reads(app, QStringLiteral("expiring")), 1);
        QCOMPARE(tab->filter(), QStringLiteral("expiring"));
        // The bar is looked up again instead of reusing chips, as the pointer from before the
        // switch may belong to a body that has been replaced.
        QCOMPARE(chipsOf(tab)->selected(), AdminFilterKey(QStringLiteral("expiring")));
    }

    // With no staff to choose from, the button is still there but has no action. The click is made
    // anyway, and one turn of the event loop gives a form the chance to appear before its absence
    // is checked.
    void newContractWantsStaff()
    {
        TestApp app;
        ShownNavigator shown;
        FinanceContractsTab *tab = openContractsTab(app, shown, page(Json::array()));
        QuibButton *add = newContractButton(tab);
        QVERIFY(add && !add->hasAction());
        QTest::mouseClick(add, Qt::LeftButton);
        QTest::qWait(0);
        QVERIFY(!shown.navigator.findChild<NewContractScreen *>());
    }

    // Only the staff choice is made between the two checks, so the lock depends on that and not on
    // the salary, which is still empty here.
    void saveWaitsForAStaffMember()
    {
        TestApp app;
        ShownNavigator shown;
        NewContractScreen *form = openForm(shown, openContractsTab(app, shown));
        QVERIFY(form->form().isLocked());
        chooseStaff(form, 1);
        QVERIFY(!form->form().isLocked());
    }

    // Follows a save from the typed text to the reloaded lists. The texts are typed untidily so
    // that the sent body shows the cleaning: " Permanent " loses its blanks and "1,500,000"
    // becomes the number 1500000.0.
    void aSavedContractSendsItsBodyAndReloadsEveryFilter()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), kContracts,
            FakeReply::json({ { "message", "Contract saved." } }, 201));
        FinanceContractsTab *tab = openContractsTab(app, shown);
        // A filter left behind is still held by another view: it reloads too.
        const ProviderSubscription active
            = app.container.listen(financeContractsProvider(QStringLiteral("active")), [] {});
        QTRY_COMPARE(reads(app, QStringLiteral("active")), 1);
        NewContractScreen *form = openForm(shown, tab);
        chooseStaff(form, 1);
        form->form().field(QStringLiteral("contract_type"))->setText(QStringLiteral(" Permanent "));
        form->form().field(QStringLiteral("basic_salary"))->setText(QStringLiteral("1,500,000"));
        form->startButton()->setDay(QDate(2026, 2, 1));
        form->endButton()->setDay(QDate(2027, 2, 1));
        // Set first and then cleared, so the case covers a date that was taken back. It must leave
        // no end_date key in the body, not an empty one.
        form->endButton()->clear();
        form->form().submit();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Contract saved.")));
        const QList<RecordedRequest> posts
            = app.server.requests(QStringLiteral("POST"), kContracts);
        QCOMPARE(posts.size(), 1);
        // Comparing the raw bytes fixes the key order and the number format too. The untouched
        // fields show their defaults: the status goes out as "active" and the notes as an empty
        // text.
        QCOMPARE(QString::fromUtf8(posts.first().body),
            QStringLiteral(
                R"({"finance_staff_id":9,"start_date":"2026-02-01","basic_salary":1500000.0,)"
                R"("contract_type":"Permanent","status":"active","notes":""})"));
        QTRY_VERIFY(!shown.navigator.findChild<NewContractScreen *>());
        // Both counts go from 1 to 2: the filter on the tab and the one held by the subscription
        // are each read once more after the save.
        QTRY_COMPARE(reads(app, QStringLiteral("all")), 2);
        QTRY_COMPARE(reads(app, QStringLiteral("active")), 2);
    }

    // The error is checked straight after submit, without a wait, because the text is refused on
    // the client. The event loop then runs once, so a request sent by mistake would be recorded
    // before the count is taken. The form must not stay busy, or a corrected salary could not be
    // sent.
    void aSalaryThatIsNoNumberSendsNothing()
    {
        TestApp app;
        ShownNavigator shown;
        NewContractScreen *form = openForm(shown, openContractsTab(app, shown));
        chooseStaff(form, 0);
        FormField *salary = form->form().field(QStringLiteral("basic_salary"));
        salary->setText(QStringLiteral("about a million"));
        form->form().submit();
        QCOMPARE(salary->error(), QStringLiteral("Enter the salary as a number."));
        QTest::qWait(0);
        QVERIFY(!form->form().isBusy());
        QCOMPARE(app.server.requests(QStringLiteral("POST"), kContracts).size(), 0);
    }

    // A field error takes precedence over the general message, so the user reads what is wrong
    // with the end date and not just that something is invalid. Without field errors the message
    // itself is shown.
    void aRefusedSaveKeepsTheFormAndSaysWhy_data()
    {
        QTest::addColumn<Json>("refusal");
        QTest::addColumn<QString>("notice");
        QTest::newRow("field error") << Json { { "message", "The given data was invalid." },
            { "errors", { { "end_date", { "The end date must be a day after the start." } } } } }
                                     << "The end date must be a day after the start.";
        QTest::newRow("message only")
            << Json { { "message", "Staff member is archived." } } << "Staff member is archived.";
    }

    // The notice alone is not enough: the form has to leave its busy state, keep the typed salary
    // and stay open, so that the user can correct the entry and try again.
    void aRefusedSaveKeepsTheFormAndSaysWhy()
    {
        QFETCH(Json, refusal);
        QFETCH(QString, notice);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), kContracts, FakeReply::json(refusal, 422));
        NewContractScreen *form = openForm(shown, openContractsTab(app, shown));
        chooseStaff(form, 0);
        form->form().field(QStringLiteral("basic_salary"))->setText(QStringLiteral("900000"));
        form->form().submit();
        QTRY_VERIFY(shown.noticeShown(notice));
        QTRY_VERIFY(!form->form().isBusy());
        QCOMPARE(
            form->form().field(QStringLiteral("basic_salary"))->text(), QStringLiteral("900000"));
        QVERIFY(shown.navigator.findChild<NewContractScreen *>());
    }

    // The 201 status decides that the save worked. A body that is empty or holds a list has no
    // message to show, so the notice falls back to "Saved." and the form still closes.
    void aSaveWhoseReplyIsNoObjectStillCounts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a list") << QByteArray("[]");
    }

    void aSaveWhoseReplyIsNoObjectStillCounts()
    {
        QFETCH(QByteArray, body);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), kContracts,
            body.isEmpty() ? FakeReply::empty(201) : FakeReply::raw(body, "application/json", 201));
        NewContractScreen *form = openForm(shown, openContractsTab(app, shown));
        chooseStaff(form, 0);
        form->form().field(QStringLiteral("basic_salary"))->setText(QStringLiteral("900000"));
        form->form().submit();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Saved.")));
        QTRY_VERIFY(!shown.navigator.findChild<NewContractScreen *>());
    }

    // With no end chosen, the dialog proposes one year after the start: 10 March 2026 gives 10
    // March 2027. That is only a proposal, so rejecting the dialog leaves the end unset. The
    // allowed range is fixed and does not move with the start date.
    void theEndPickerOpensATermAfterTheStart()
    {
        TestApp app;
        ShownNavigator shown;
        NewContractScreen *form = openForm(shown, openContractsTab(app, shown));
        QCOMPARE(form->endButton()->day(), std::optional<QDate>());
        form->startButton()->setDay(QDate(2026, 3, 10));
        QTest::mouseClick(form->endButton()->button(), Qt::LeftButton);
        AdminDateDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.navigator.findChild<AdminDateDialog *>()));
        QCOMPARE(dialog->selectedDate(), QDate(2027, 3, 10));
        QCOMPARE(dialog->calendar()->minimumDate(), QDate(2015, 1, 1));
        QCOMPARE(dialog->calendar()->maximumDate(), QDate(2100, 1, 1));
        dialog->reject();
        QTRY_VERIFY(!shown.navigator.findChild<AdminDateDialog *>());
        QCOMPARE(form->endButton()->day(), std::optional<QDate>());
    }

    // The server's list lacks "active" here, yet the form must start on it, so it is put in front
    // of the others. Status words are shown just as they were sent, with "on_hold" keeping its
    // underscore.
    void theStatusStartsOnActiveAsSent()
    {
        TestApp app;
        ShownNavigator shown;
        Json reply = page();
        reply["meta"]["statuses"] = { "draft", "on_hold" };
        NewContractScreen *form = openForm(shown, openContractsTab(app, shown, reply));
        auto *status = form->findChild<QComboBox *>(QStringLiteral("contractStatus"));
        QStringList shownWords;
        for (int i = 0; i < status->count(); ++i) {
            shownWords << status->itemText(i);
        }
        QCOMPARE(shownWords, QStringList({ "active", "draft", "on_hold" }));
        QCOMPARE(status->currentText(), QStringLiteral("active"));
    }
};

// The class is declared in a .cpp file, so the code moc generates for Q_OBJECT has to be included
// at the end, after the full declaration.
ZELQA_TEST(FinanceContractsTest);
#include "finance_contracts_test.moc"
