/*
 * Checks how the finance staff directory is shown, searched and added to, with a fake server
 * answering the requests. The helpers build on each other: openStaffTab installs the directory
 * reply and waits for the page, and openAdd starts from there and reaches the add screen through
 * the tab's button. The tests then act on the widgets and judge by the texts shown and by the
 * requests the server recorded. A reply has to be installed before the step that triggers its
 * request, and waits precede checks because reads finish later, in the event loop.
 */
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/finance/hr/add_staff_screen.h"
#include "features/admin/finance/hr/finance_staff_tab.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/pages/scroll_column.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <nlohmann/json.hpp>

namespace finance_staff_test {

const QString kStaffPath = QStringLiteral("/admin/finance/staff");

// The position has id 3 but sits at index 1 of its box, so a test can tell which of the two is
// sent. Json::array() is written out because empty braces would not make an empty array.
const Json kOptions = { { "positions", { { { "id", 3 }, { "name", "Accountant" } } } },
    { "departments", { { { "id", 5 }, { "name", "Finance" } } } },
    { "employment_types", Json::array() }, { "banks", { "CRDB Bank", "NMB Bank" } },
    { "statuses", { "active", "on_leave" } } };

Json directory(Json staff = Json::array())
{
    return { { "data",
        { { "staff", staff },
            { "metrics", { { "total", 6 }, { "active", 4 }, { "salary_base", 5000000 } } },
            { "next_staff_number", "STF-0007" }, { "options", kOptions } } } };
}

// Counts the directory reads for search `q`. `withQuery` tells requests that send a q parameter
// from those without one: QString() with false counts the plain reads, "asha" with true those for
// asha.
int readsOf(TestApp &app, const QString &q, bool withQuery)
{
    int count = 0;
    for (const RecordedRequest &request : app.server.requests(QStringLiteral("GET"), kStaffPath)) {
        const bool has = !request.queryValues(QStringLiteral("q")).isEmpty();
        count += has == withQuery && request.queryValue(QStringLiteral("q")) == q ? 1 : 0;
    }
    return count;
}

FinanceStaffTab *openStaffTab(TestApp &app, ShownNavigator &shown)
{
    // Installed before the tab opens, as opening it starts the read. This replaces a GET reply set
    // earlier on the path but leaves a POST reply in place, so tests may set theirs first.
    app.server.on(QStringLiteral("GET"), kStaffPath, FakeReply::json(directory()));
    auto *tab = new FinanceStaffTab;
    shown.navigator.open(tab);
    // The QTRY macros leave with a plain return on failure, which does not compile in a function
    // returning a pointer; the lambda gives them a void function. A timeout fails the test, yet
    // the helper goes on.
    [&] { QTRY_COMPARE(tab->view()->shown(), AsyncValueViewBase::Shown::data); }();
    return tab;
}

AddStaffScreen *openAdd(TestApp &app, ShownNavigator &shown)
{
    FinanceStaffTab *tab = openStaffTab(app, shown);
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    AddStaffScreen *screen = nullptr;
    [&] { QTRY_VERIFY((screen = shown.navigator.findChild<AddStaffScreen *>())); }();
    return screen;
}

void choose(AddStaffScreen *screen, const char *box, int index)
{
    auto *combo = screen->findChild<QComboBox *>(QLatin1String(box));
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt sends for a choice made by the user,
    // so listeners to it would miss the change without this line.
    Q_EMIT combo->activated(index);
}

} // namespace finance_staff_test

using namespace finance_staff_test;

class FinanceStaffTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aCardReadsWhatIsThere_data()
    {
        QTest::addColumn<Json>("member");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("pay");
        // The salary is shown without decimals and the half goes up: 1200000.5 reads 1,200,001.
        QTest::newRow("everything") << Json { { "staff_number", "STF-1" }, { "status", "active" },
            { "position", "Accountant" }, { "department", "Finance" },
            { "basic_salary", 1200000.5 }, { "bank_name", "NMB Bank" },
            { "bank_account_number", "204" }, { "mobile_money", "0754" } }
                                    << "active"
                                    << "STF-1 · Accountant · Finance"
                                    << "TZS 1,200,001 · NMB Bank 204 · M-money 0754";
        // Both underscores have to become spaces. A missing position is named as such and a
        // missing salary reads 0, while missing department, bank and mobile money are left out.
        QTest::newRow("nothing but the number")
            << Json { { "staff_number", "STF-2" }, { "status", "on_long_leave" } }
            << "on long leave"
            << "STF-2 · No position"
            << "TZS 0";
        QTest::newRow("a bank without account")
            << Json { { "staff_number", "STF-3" }, { "bank_name", "CRDB" } } << "active"
            << "STF-3 · No position"
            << "TZS 0 · CRDB";
        // An account number alone is dropped, whereas the bank alone above stays.
        QTest::newRow("an account without bank")
            << Json { { "staff_number", "STF-4" }, { "bank_account_number", "99" } } << "active"
            << "STF-4 · No position"
            << "TZS 0";
    }

    void aCardReadsWhatIsThere()
    {
        QFETCH(Json, member);
        QFETCH(QString, status);
        QFETCH(QString, who);
        QFETCH(QString, pay);
        const StaffRow row = StaffRow::fromJson(member);
        const auto card = staffShape();
        QCOMPARE(card.cornerBadge(row)->text, status);
        const QList<admin_person_card::Line> lines = card.subtitle(row);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].text, who);
        QCOMPARE(lines[1].text, pay);
    }

    void theHeadCountAndTheSearch()
    {
        TestApp app;
        ShownNavigator shown;
        FinanceStaffTab *tab = openStaffTab(app, shown);
        QCOMPARE(readsOf(app, QString(), false), 1);
        QWidget *active = tab->view()->body()->findChild<QWidget *>(QStringLiteral("activeStaff"));
        QCOMPARE(active->findChild<QLabel *>(QStringLiteral("statValue"))->text(),
            QStringLiteral("4 of 6"));
        QVERIFY(tab->view()->body()->findChild<QWidget *>(QStringLiteral("noStaff")));
        QVERIFY(tab->addButton()->isVisible());

        auto *search = tab->view()->body()->findChild<AdminSearchField *>();
        search->setText(QStringLiteral("  asha "));
        QTest::keyClick(search, Qt::Key_Return);
        // The request is awaited first: the view may still show the data of the first read, so its
        // state alone would prove nothing. The blanks around the text must be gone from the query.
        QTRY_COMPARE(readsOf(app, QStringLiteral("asha"), true), 1);
        QTRY_COMPARE(tab->view()->shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(tab->search(), QStringLiteral("asha"));
        // Looked up again, as the body shown after the search holds an empty field although the
        // search is in force; the earlier pointer may belong to a body that is gone.
        search = tab->view()->body()->findChild<AdminSearchField *>();
        QCOMPARE(search->text(), QString());
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(tab->search(), QString());
        QTRY_VERIFY(tab->addButton()->isVisible());
    }

    // "Staff" adds to the directory on screen: none once a read failed, the first one or a
    // later search (whose failure takes the earlier directory from view).
    void noButtonAfterAFailedRead_data()
    {
        QTest::addColumn<bool>("firstRead");
        QTest::newRow("the first read") << true;
        QTest::newRow("a later search") << false;
    }

    void noButtonAfterAFailedRead()
    {
        QFETCH(bool, firstRead);
        TestApp app;
        ShownNavigator shown;
        // With firstRead each GET fails; otherwise only those with a search do, so the directory
        // loads and the search after it is refused.
        app.server.on(
            QStringLiteral("GET"), kStaffPath, [firstRead](const RecordedRequest &request) {
                if (firstRead || !request.queryValue(QStringLiteral("q")).isEmpty()) {
                    return FakeReply::json({ { "message", "Down." } }, 500);
                }
                return FakeReply::json(directory());
            });
        auto *tab = new FinanceStaffTab;
        shown.navigator.open(tab);
        if (!firstRead) {
            QTRY_VERIFY(tab->addButton()->isVisible());
            tab->searchFor(QStringLiteral("asha"));
        }
        // Awaited before the check below, so that a hidden button is due to the failure and not to
        // a read still running.
        QTRY_COMPARE(tab->view()->shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(!tab->addButton()->isVisible());
    }

    // The expected texts are compared with a dump of the body, so the order of the keys counts as
    // well as their values.
    void aNewMemberSendsOnlyWhatWasGiven_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("bank");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("sent");
        // Bank entries: 0 None, 1 CRDB Bank, 2 NMB Bank, 3 Other (type name).
        QTest::newRow("nothing") << 0 << 0 << ""
                                 << R"({"status":"active"})";
        QTest::newRow("other bank, no name")
            << 0 << 3 << " Asha "
            << R"({"first_name":"Asha","status":"active","bank_name":"other"})";
        // Index 1 of the position box sends id 3 from the options, whereas a bank is sent by its
        // name.
        QTest::newRow("a bank and a position")
            << 1 << 1 << ""
            << R"({"status":"active","finance_position_id":3,"bank_name":"CRDB Bank"})";
    }

    void aNewMemberSendsOnlyWhatWasGiven()
    {
        QFETCH(int, position);
        QFETCH(int, bank);
        QFETCH(QString, firstName);
        QFETCH(QString, sent);
        TestApp app;
        ShownNavigator shown;
        AddStaffScreen *screen = openAdd(app, shown);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("nextStaffNumber"))->text(),
            QStringLiteral("Staff number will be STF-0007 (assigned automatically)."));
        choose(screen, "position", position);
        // NMB Bank is chosen first so that the second choice has something to undo: back at 0, no
        // bank_name may remain in the body.
        choose(screen, "bank", 2);
        choose(screen, "bank", bank);
        screen->form().field(QStringLiteral("first_name"))->setText(firstName);
        QCOMPARE(QString::fromStdString(finance_hr_bodies::staff(screen->draft()).dump()), sent);
        QCOMPARE(screen->form().field(QStringLiteral("bank_name_other"))->isVisibleTo(screen),
            bank == 3);
    }

    void anAddedMemberReloadsEverySearch()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), kStaffPath,
            FakeReply::json({ { "message", "Asha added." } }, 201));
        AddStaffScreen *screen = openAdd(app, shown);
        // A search left behind still held elsewhere reloads too.
        const ProviderSubscription other
            = app.container.listen(financeStaffProvider(QStringLiteral("juma")), [] {});
        // This first read must be recorded before submitting, so that the count of 2 below can
        // only come from a reload.
        QTRY_COMPARE(readsOf(app, QStringLiteral("juma"), true), 1);
        screen->form().submit();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Asha added.")));
        QTRY_VERIFY(!shown.navigator.findChild<AddStaffScreen *>());
        QTRY_COMPARE(readsOf(app, QString(), false), 2);
        QTRY_COMPARE(readsOf(app, QStringLiteral("juma"), true), 2);
    }

    void aRefusedMemberKeepsTheForm()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), kStaffPath,
            FakeReply::json(
                { { "message", "The given data was invalid." },
                    { "errors", { { "first_name", { "The first name is required." } } } } },
                422));
        AddStaffScreen *screen = openAdd(app, shown);
        screen->form().field(QStringLiteral("phone"))->setText(QStringLiteral("0754"));
        screen->form().submit();
        QTRY_COMPARE(screen->form().error(), QStringLiteral("The first name is required."));
        QTRY_VERIFY(!screen->form().isBusy());
        QCOMPARE(screen->form().field(QStringLiteral("phone"))->text(), QStringLiteral("0754"));
    }

    // Saved from the foot of the page: the refusal told above the button must not push the
    // text and the button out of view.
    void aRefusalStaysInViewWithTheSaveButton()
    {
        TestApp app;
        ShownNavigator shown;
        // Low enough that the form does not fit, which the scroll bar check below confirms. On a
        // page without scrolling everything would be in view and the test would pass for nothing.
        shown.navigator.resize(900, 420);
        app.server.on(QStringLiteral("POST"), kStaffPath,
            FakeReply::json({ { "message", "The given data was invalid." },
                                { "errors",
                                    { { "position", { "Pick a position." } },
                                        { "email", { "The email is taken." } } } } },
                422));
        AddStaffScreen *screen = openAdd(app, shown);
        auto *page = screen->findChild<ScrollColumn *>();
        QTRY_VERIFY(page->verticalScrollBar()->maximum() > 0);
        // True only if the whole widget lies in the visible part, its rectangle being moved into
        // viewport coordinates first. In a viewport 400 high, a button 40 high at y 380 would end
        // at 420 and not count.
        const auto inView = [&](QWidget *widget) {
            const QRect where(widget->mapTo(page->viewport(), QPoint(0, 0)), widget->size());
            return page->viewport()->rect().contains(where);
        };
        QuibButton *save = screen->form().submitButton();
        // Scrolled just far enough to reach the button, as a reader who filled the form in.
        page->ensureWidgetVisible(save, 0, 0);
        QVERIFY(inView(save));
        screen->form().submit();
        // Of the two field errors the one sent first is shown, position before email.
        QTRY_COMPARE(screen->form().error(), QStringLiteral("Pick a position."));
        QTRY_VERIFY(inView(screen->form().errorSlot()));
        QVERIFY(inView(save));
    }
};

ZELQA_TEST(FinanceStaffTest);
#include "finance_staff_test.moc"
