/*
 * Drives the admin asset list, detail and form screens in a window against a fake server, and
 * checks both what they show and what they send. A test sets replies on `app.server` by method and
 * path, opens a screen through the navigator, then waits with the `QTRY_` macros, because replies
 * arrive through the event loop. The screens and the test share the providers in `app.container`,
 * so a test can change a filter or force a new read from outside. Detail and form screens need
 * more than one reply to be useful: the list page carries the right to manage, and the options
 * reply has to arrive before the form has fields.
 */
#include "data/admin/admin_assets_repository.h"
#include "features/admin/admin_chip_button.h"
#include "features/admin/admin_date_dialog.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/admin_row.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/assets/admin_asset_detail_screen.h"
#include "features/admin/assets/admin_asset_form_screen.h"
#include "features/admin/assets/admin_assets_screen.h"
#include "support/app_window.h"
#include "support/link_recorder.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace admin_asset_screens_test {

// New assets are posted to the same path the list is read from, so request counts here have to
// name the method as well as the path.
const QString kList = QStringLiteral("/admin/assets");
const QString kOptions = QStringLiteral("/admin/assets/options");

// `more` is merged last and wins over the defaults, so a test that passes a `name` replaces "Asset
// 5" instead of adding a second name.
Json asset(qint64 id, Json more = Json::object())
{
    Json row = { { "id", id }, { "name", "Asset " + std::to_string(id) } };
    row.update(more);
    return row;
}

// The order of entries matters to the tests: "Domain" comes first and is what a new form starts
// on, while "Monthly" is entry 0 even though a new form starts on "Yearly". Rehema has no job
// title, so her entry reads as the bare name, next to "Juma (Operations)".
const Json kOptionsReply = { { "categories", { { "domain", "Domain" }, { "hosting", "Hosting" } } },
    { "cycles", { { "monthly", "Monthly" }, { "yearly", "Yearly" } } },
    { "admins",
        { { { "id", 8 }, { "name", "Juma" }, { "job_title", "Operations" } },
            { { "id", 13 }, { "name", "Rehema" } } } } };

/// Two pages of assets (1, 2, then 3) with counts and categories; `manage` as given.
FakeServer::Handler listReply(Json counts, Json manage = true)
{
    // The handler keeps its own copies of `counts` and `manage`, because it runs long after
    // `listReply` has returned.
    return [counts, manage](const RecordedRequest &request) {
        // A request for page 2 gets asset 3; a request for another page, or with no page at all,
        // gets assets 1 and 2.
        const bool second = request.queryValue(QStringLiteral("page")) == QLatin1String("2");
        Json meta = { { "current_page", second ? 2 : 1 }, { "last_page", 2 }, { "counts", counts },
            { "categories", { { "domain", "Domain" }, { "hosting", "Hosting" } } } };
        // A null `manage` leaves the key out of the reply, which is a different case from sending
        // false.
        if (!manage.is_null()) {
            meta["can_manage"] = manage;
        }
        return FakeReply::json(
            { { "data", second ? Json { asset(3) } : Json { asset(1), asset(2) } },
                { "meta", meta } });
    };
}

// Reads the ids from the model in row order, so a comparison catches wrong order and leftover rows
// as well as missing ones. The record pointer is used unchecked, so each row has to hold an
// `AdminAsset`.
QList<qint64> ids(const AdminAssetsScreen &screen)
{
    QList<qint64> shown;
    for (int row = 0; row < screen.model()->rowCount(); ++row) {
        shown << recordAt<AdminAsset>(screen.model()->index(row, 0))->id;
    }
    return shown;
}

// Chip texts in the order of the bar. Tests also pick a chip by its position, so a new chip in the
// middle shifts those indexes.
QStringList labels(const AdminFilterBar *bar)
{
    QStringList texts;
    for (const QAbstractButton *chip : bar->chips()) {
        texts << chip->text();
    }
    return texts;
}

// Counts the requests received so far, whatever their query: pages 1 and 2 of the list make 2.
// Tests use 0 to show that nothing was sent, and a rise to show that something was read again.
int count(TestApp &app, const char *method, const QString &path)
{
    return int(app.server.requests(QLatin1String(method), path).size());
}

// Lists the entries on offer, not just the chosen one, so a test can check their order and wording
// together.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    return texts;
}

/// A detail page over asset 5 as `more` describes it, with the list's page said by `list`.
AdminAssetDetailScreen *openDetail(TestApp &app, AppWindow &window, Json more, FakeReply list)
{
    // Both replies are in place before the page opens. The asset gives the facts and `can_renew`;
    // the list page gives `can_manage`, which decides the edit and delete buttons.
    app.server.on(QStringLiteral("GET"), kList, std::move(list));
    app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/assets/5"),
        FakeReply::json({ { "data", asset(5, std::move(more)) } }));
    auto *detail = new AdminAssetDetailScreen(5);
    window.navigator.open(detail);
    return detail;
}

// The empty `data` array is needed even though no row is wanted, because a list reply without
// `data` is refused as a whole.
FakeReply managedList(bool manage)
{
    return FakeReply::json({ { "data", Json::array() }, { "meta", { { "can_manage", manage } } } });
}

// A null `stored` opens the form for a new asset; otherwise the JSON is parsed as a server record
// would be and the form edits it. Callers wait for `isWaiting()` to turn false before touching a
// field, since the fields do not exist until the options have arrived.
AdminAssetFormScreen *openForm(TestApp &app, AppWindow &window, const Json &stored)
{
    app.server.on(QStringLiteral("GET"), kOptions, FakeReply::json(kOptionsReply));
    auto *form = new AdminAssetFormScreen(
        stored.is_null() ? std::nullopt : std::optional(AdminAsset::fromJson(stored)));
    window.navigator.open(form);
    return form;
}

/// Picks entry `index` as a user would.
void pick(FormChoice *choice, int index)
{
    // `QComboBox` emits `activated` only for a choice made by the user, not for `setCurrentIndex`,
    // so the signal is sent by hand. Without it, code listening for the user's choice would hear
    // nothing.
    choice->box()->setCurrentIndex(index);
    Q_EMIT choice->box()->activated(index);
}

} // namespace admin_asset_screens_test

using namespace admin_asset_screens_test;

// Qt Test runs a slot once for each row of the slot with the same name and a `_data` suffix. Every
// test builds its own `TestApp` and `AppWindow`, so replies, providers and request counts start
// fresh for each row.
class AdminAssetScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stateChipsCount_data()
    {
        QTest::addColumn<Json>("counts");
        QTest::addColumn<QStringList>("expected");
        // Only "All", "Ended" and "Ending soon" carry a number. The reply also counts attention
        // (5), active (4) and no_expiry (6), and those chips still have to stay bare.
        QTest::newRow("counted ones only") << Json { { "all", 12 }, { "attention", 5 },
            { "expired", 2 }, { "soon", 3 }, { "active", 4 }, { "no_expiry", 6 } }
                                           << QStringList { "All 12", "Needs attention", "Ended 2",
                                                  "Ending soon 3", "Active", "No end date" };
        // A missing count and a count of zero differ: "All" has no entry and stays bare, while
        // "Ended" was sent as 0 and reads "Ended 0".
        QTest::newRow("no all, a zero") << Json { { "expired", 0 } }
                                        << QStringList { "All", "Needs attention", "Ended 0",
                                               "Ending soon", "Active", "No end date" };
    }

    // Starts from a failed read, then lets the same open screen recover, so the chips are checked
    // both without a page and with one.
    void stateChipsCount()
    {
        QFETCH(Json, counts);
        QFETCH(QStringList, expected);
        TestApp app;
        AppWindow window;
        app.server.on(
            QStringLiteral("GET"), kList, FakeReply::json({ { "message", "Down for now." } }, 500));
        auto *screen = new AdminAssetsScreen;
        window.navigator.open(screen);
        QTRY_VERIFY(app.container.read(adminAssetsProvider).hasError());
        // No page shown: bare labels, and nothing to add with.
        QCOMPARE(labels(screen->stateBar()),
            (QStringList {
                "All", "Needs attention", "Ended", "Ending soon", "Active", "No end date" }));
        QVERIFY(!screen->addButton()->isVisibleTo(screen));

        // The new reply takes the place of the failing one for this path. Invalidating the
        // provider then makes the open screen read the list again, with no need to open it a
        // second time.
        app.server.on(QStringLiteral("GET"), kList, listReply(counts));
        app.container.invalidate(adminAssetsProvider);
        QTRY_COMPARE(ids(*screen), (QList<qint64> { 1, 2 }));
        QCOMPARE(labels(screen->stateBar()), expected);
        // With nothing chosen yet the first chip, "All", is the one checked, which matches the
        // `status=all` seen in the other list queries.
        QVERIFY(screen->stateBar()->chips()[0]->isChecked());

        // Chips count from 0, so index 3 is the fourth one. Its label is "Ending soon" but the
        // query carries the key `soon`, and reading starts at page 1.
        QTest::mouseClick(screen->stateBar()->chips()[3], Qt::LeftButton); // "Ending soon"
        QTRY_VERIFY(app.server.receivedQuery(QStringLiteral("status=soon&page=1")));
    }

    // Follows one screen through a blank search, a real search, two categories and a cleared
    // search. Each step builds on the filters left by the one before, so the order of the steps
    // matters.
    void searchAndCategory()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kList, listReply({ { "all", 3 } }));
        auto *screen = new AdminAssetsScreen;
        window.navigator.open(screen);
        QTRY_COMPARE(ids(*screen), (QList<qint64> { 1, 2 }));
        QCOMPARE(screen->categoryChip()->text(), QStringLiteral("Category"));
        QVERIFY(!screen->searchField()->clearAction()->isVisible());

        // Blanks search for nothing.
        screen->searchField()->setText(QStringLiteral("   "));
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        // Three blanks and Return leave the search provider empty, so the clear action has nothing
        // to clear and stays hidden.
        QCOMPARE(app.container.read(adminAssetSearchProvider), QString());
        QVERIFY(!screen->searchField()->clearAction()->isVisible());

        screen->searchField()->setText(QStringLiteral(" kilima "));
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        // " kilima " goes out as `q=kilima`. The screen has to do this trimming, because the
        // repository sends a search text exactly as it is given.
        QTRY_VERIFY(app.server.receivedQuery(QStringLiteral("status=all&q=kilima&page=1")));
        QVERIFY(screen->searchField()->clearAction()->isVisible());

        // The category is set straight on the provider, so this part tests how the query and the
        // chip follow the value, not how a user picks it.
        app.container.set(adminAssetCategoryProvider, std::optional<QString>("hosting"));
        QTRY_VERIFY(app.server.receivedQuery(
            QStringLiteral("status=all&category=hosting&q=kilima&page=1")));
        // The chip turns the key `hosting` into "Hosting" using the categories sent in the page's
        // `meta`, so the text is waited for.
        QTRY_COMPARE(screen->categoryChip()->text(), QStringLiteral("Hosting"));
        QVERIFY(screen->categoryChip()->isChecked());
        // A category the page does not name reads as its key.
        app.container.set(adminAssetCategoryProvider, std::optional<QString>("legacy"));
        QTRY_VERIFY(app.container.read(adminAssetsProvider).hasValue());
        QCOMPARE(screen->categoryChip()->text(), QStringLiteral("legacy"));

        // Clearing the search drops `q` from the query but keeps the category: the two filters are
        // independent.
        screen->searchField()->clearAction()->trigger();
        QTRY_VERIFY(app.server.receivedQuery(QStringLiteral("status=all&category=legacy&page=1")));
    }

    void returningReadsPageOneAgain_data()
    {
        // The same return trip is run twice, once through a row that opens the detail page and
        // once through the add button that opens the form.
        QTest::addColumn<bool>("detail"); // else the form
        QTest::newRow("detail") << true;
        QTest::newRow("form") << false;
    }

    // Loads both pages, opens another screen and comes back. The list then has to read page 1
    // afresh and drop the rows of page 2, which the request count and the ids prove together.
    void returningReadsPageOneAgain()
    {
        QFETCH(bool, detail);
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kList, listReply({ { "all", 3 } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/assets/2"),
            FakeReply::json({ { "data", asset(2) } }));
        app.server.on(QStringLiteral("GET"), kOptions, FakeReply::json(kOptionsReply));
        auto *screen = new AdminAssetsScreen;
        window.navigator.open(screen);
        QTRY_COMPARE(ids(*screen), (QList<qint64> { 1, 2 }));
        // Page 2 is added below page 1, which gives 1, 2, 3. The reply says `last_page` is 2, so
        // there is nothing more to load and the button has to go.
        screen->loadMore();
        QTRY_COMPARE(ids(*screen), (QList<qint64> { 1, 2, 3 }));
        QVERIFY(!screen->loadMoreButton()->isVisibleTo(screen));

        if (detail) {
            CardListView *list = screen->list();
            // An item view takes its mouse events on the viewport, and `visualRect` is in viewport
            // coordinates, so the click goes there. Row 1 is the second row, which is asset 2.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                list->visualRect(screen->model()->index(1, 0)).center());
            auto *page = qobject_cast<AdminAssetDetailScreen *>(window.navigator.top());
            QVERIFY(page);
            QCOMPARE(page->assetId(), 2);
            QTRY_COMPARE(page->view().shown(), AsyncValueViewBase::Shown::data);
        } else {
            // The add button depends on the page's `can_manage`, so it is waited for before the
            // click.
            QTRY_VERIFY(screen->addButton()->isVisibleTo(screen));
            QTest::mouseClick(screen->addButton(), Qt::LeftButton);
            QTRY_VERIFY(qobject_cast<AdminAssetFormScreen *>(window.navigator.top()));
        }
        // Still only the two reads for pages 1 and 2: opening the other screen does not read the
        // list again. This has to be checked before `pop`, as it is the base for the 3 expected
        // after it.
        QCOMPARE(count(app, "GET", kList), 2);
        window.navigator.pop();
        QTRY_COMPARE(count(app, "GET", kList), 3);
        QTRY_COMPARE(ids(*screen), (QList<qint64> { 1, 2 })); // page 1 alone again
        // The last request asks for page 1 with no trace of page 2, so the list starts over and
        // does not refresh the page it had reached.
        QCOMPARE(app.server.requests(QStringLiteral("GET"), kList).last().rawQuery,
            QStringLiteral("status=all&page=1"));
    }

    void addOnlyForManagers_data()
    {
        QTest::addColumn<Json>("manage");
        QTest::addColumn<bool>("shown");
        QTest::newRow("true") << Json(true) << true;
        QTest::newRow("false") << Json(false) << false;
        // A null `Json` makes `listReply` leave `can_manage` out, and a missing flag counts as no.
        QTest::newRow("missing") << Json() << false;
    }

    void addOnlyForManagers()
    {
        QFETCH(Json, manage);
        QFETCH(bool, shown);
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kList, listReply({ { "all", 3 } }, manage));
        auto *screen = new AdminAssetsScreen;
        window.navigator.open(screen);
        QTRY_COMPARE(ids(*screen), (QList<qint64> { 1, 2 }));
        // `isVisibleTo(screen)` asks whether the button itself is hidden inside the screen, so the
        // answer does not depend on whether the screen or its window is on show.
        QCOMPARE(screen->addButton()->isVisibleTo(screen), shown);
        QCOMPARE(screen->addButton()->text(), QStringLiteral("Add asset"));
    }

    // Renewing needs both rights. A manager whose asset has `can_renew` false sees edit and delete
    // but no renewal, and `can_renew` true does not help someone who may not manage.
    void detailButtonsFollowTheRights_data()
    {
        QTest::addColumn<FakeReply>("list");
        QTest::addColumn<bool>("canRenew");
        QTest::addColumn<bool>("manage"); // edit and delete shown
        QTest::addColumn<bool>("renew");
        QTest::newRow("manager") << managedList(true) << true << true << true;
        QTest::newRow("manager, no renewal") << managedList(true) << false << true << false;
        QTest::newRow("not a manager") << managedList(false) << true << false << false;
        // No page says no: the server still decides.
        QTest::newRow("list unknown")
            << FakeReply::json({ { "message", "Down." } }, 500) << true << true << true;
    }

    void detailButtonsFollowTheRights()
    {
        QFETCH(FakeReply, list);
        QFETCH(bool, canRenew);
        QFETCH(bool, manage);
        QFETCH(bool, renew);
        TestApp app;
        AppWindow window;
        AdminAssetDetailScreen *detail = openDetail(app, window,
            { { "responsible_name", "Juma" }, { "can_renew", canRenew },
                { "expires_at", "someday" } },
            list);
        QTRY_COMPARE(detail->view().shown(), AsyncValueViewBase::Shown::data);
        // The buttons depend on the list page as well as the asset, so the list read has to end
        // first, in a value or in an error. Checking earlier could catch the buttons before the
        // rights are known.
        QTRY_VERIFY(!app.container.read(adminAssetsProvider).isLoading());
        QCOMPARE(detail->editButton()->isVisible(), manage);
        QCOMPARE(detail->deleteButton()->isVisible(), manage);
        // The renew button may not exist at all, so the pointer is tested before its visibility. A
        // missing button and a hidden one both count as not shown.
        QCOMPARE(detail->renewButton() && detail->renewButton()->isVisible(), renew);
        // The facts as written: no job title, a date it cannot read, none at all.
        QStringList values;
        // The outer loop goes over the captions, so the values come out in this order however the
        // rows are laid out. A row that is missing or appears twice changes the length of the list
        // and fails the comparison.
        for (const QString caption : { "Looked after by", "Ends on", "Bought on", "Cost" }) {
            for (AdminRow *row : detail->findChildren<AdminRow *>()) {
                if (row->captionLabel()->text() == caption) {
                    values << row->valueLabel()->text();
                }
            }
        }
        QCOMPARE(values, (QStringList { "Juma", "someday", "—", "—" }));
    }

    void openWhereItIsBought_data()
    {
        // An empty `opened` means the click must open nothing. Only the https address is expected
        // to open; the ftp address and the one that is no valid URL are both refused.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << "https://kilima.example/vps"
                               << "https://kilima.example/vps";
        QTest::newRow("ftp") << "ftp://files.example/billing"
                             << "";
        QTest::newRow("unparsable") << "http://exa mple.com/%zz"
                                    << "";
    }

    void openWhereItIsBought()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        TestApp app;
        AppWindow window;
        // Collects the links the app opens, so it has to exist before the button is clicked.
        LinkRecorder links;
        AdminAssetDetailScreen *detail = openDetail(
            app, window, { { "purchase_url", link.toStdString() } }, managedList(true));
        // The button is there even for a link that will be refused; the decision is made at the
        // click.
        QTRY_VERIFY(detail->openButton());
        QTest::mouseClick(detail->openButton(), Qt::LeftButton);
        // Emptiness is compared first. When it differs the test ends here, so `first()` is never
        // called on an empty list.
        QCOMPARE(links.opened.isEmpty(), opened.isEmpty());
        if (!opened.isEmpty()) {
            QCOMPARE(links.opened.first().toString(), opened);
        }
    }

    // Takes a renewal from prompt to notice: the page has to lock while the request runs, send it
    // once, read the asset again and stay open.
    void renewAsksThenReadsAgain()
    {
        TestApp app;
        AppWindow window;
        AdminAssetDetailScreen *detail = openDetail(app, window,
            { { "name", "vantiro.co.tz" }, { "cycle_label", "Yearly" }, { "can_renew", true } },
            managedList(true));
        // The reply is held back for 300 ms so that the busy state lasts long enough to be seen.
        // With an immediate reply the checks between confirming and the notice could come too
        // late.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/assets/5/renew"),
            FakeReply::json({ { "message", "Renewed." } }).after(std::chrono::milliseconds(300)));
        QTRY_VERIFY(detail->renewButton() && detail->renewButton()->isVisible());
        QTRY_VERIFY(detail->editButton()->isVisible());
        QTest::mouseClick(detail->renewButton(), Qt::LeftButton);
        QTRY_VERIFY(window.sheet());
        const auto *title = window.sheet()->findChild<QLabel *>(QStringLiteral("promptTitle"));
        const auto *message = window.sheet()->findChild<QLabel *>(QStringLiteral("promptMessage"));
        QCOMPARE(title->text(), QStringLiteral("Renew vantiro.co.tz"));
        // The cycle comes from `cycle_label`, put in lower case for the middle of a sentence:
        // "Yearly" becomes "(yearly)".
        QCOMPARE(message->text(),
            QStringLiteral("Mark it as bought today. The end date moves one "
                           "billing cycle (yearly) later."));
        window.press("promptConfirm");
        // While it runs, no other action starts.
        QTRY_VERIFY(detail->renewButton()->isBusy());
        QVERIFY(!detail->editButton()->isEnabled());
        QVERIFY(!detail->deleteButton()->isEnabled());
        // Calls the methods directly, past the disabled buttons. They have to refuse by themselves
        // while a renewal runs, and no second prompt may appear.
        detail->renew();
        detail->remove();
        QVERIFY(!window.sheet());
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Renewed.")));
        QCOMPARE(count(app, "POST", QStringLiteral("/admin/assets/5/renew")), 1);
        // The first read came from opening the page and the second follows the renewal, so the
        // page shows the new end date the server holds.
        QTRY_COMPARE(count(app, "GET", QStringLiteral("/admin/assets/5")), 2);
        QCOMPARE(window.navigator.top(), detail);
        QTRY_VERIFY(detail->editButton()->isEnabled());
    }

    void deleteShowsTheMessageThenCloses()
    {
        TestApp app;
        AppWindow window;
        AdminAssetDetailScreen *detail
            = openDetail(app, window, { { "name", "Old VPS" } }, managedList(true));
        // The reply has no `message`, so the notice falls back to "Done.".
        app.server.on(QStringLiteral("DELETE"), QStringLiteral("/admin/assets/5"),
            FakeReply::json(Json::object()));
        QTRY_VERIFY(detail->deleteButton()->isVisible());
        QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(window.sheet());
        QCOMPARE(window.sheet()->findChild<QLabel *>(QStringLiteral("promptMessage"))->text(),
            QStringLiteral("Delete Old VPS?"));
        window.press("promptConfirm");
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Done.")));
        // Once the page has closed, `detail` may point to a deleted object. It is only compared
        // here and must not be used after this line.
        QTRY_VERIFY(window.navigator.top() != detail);
        QVERIFY(app.server.requests(QStringLiteral("DELETE"), QStringLiteral("/admin/assets/5"))
                    .first()
                    .body.isEmpty());
    }

    // A name made only of blanks counts as missing, and the form stops before it sends anything.
    void formRefusesABlankName()
    {
        TestApp app;
        AppWindow window;
        AdminAssetFormScreen *form = openForm(app, window, Json());
        QTRY_VERIFY(!form->isWaiting());
        QCOMPARE(form->title(), QStringLiteral("Add asset"));
        QCOMPARE(form->form().submitButton()->text(), QStringLiteral("Add asset"));
        form->nameField()->setText(QStringLiteral("   "));
        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        // Checked at once, without waiting: the refusal happens inside the click, with no request
        // involved, so the form is not busy afterwards either.
        QVERIFY(window.noticeShown(QStringLiteral("Give the asset a name.")));
        QVERIFY(!form->form().isBusy());
        QCOMPARE(count(app, "POST", kList), 0);
    }

    // Each row gives a stored asset or none, what is typed into cost and currency, and the whole
    // body expected. "-" leaves a field alone, which is not the same as "", which empties it.
    void formSendsTheBody_data()
    {
        QTest::addColumn<Json>("stored"); // null: a new asset
        QTest::addColumn<QString>("cost"); // typed over what the field held; "-" leaves it
        QTest::addColumn<QString>("currency");
        QTest::addColumn<Json>("sent"); // null: nothing may be sent
        // The least a new asset sends. Every key is present, and an optional field left empty goes
        // as null instead of being left out. Category, cycle and currency start on `domain`,
        // `yearly` and `TZS`.
        const Json newBody = { { "name", "vantiro.co.tz" }, { "category", "domain" },
            { "vendor", nullptr }, { "purchase_url", nullptr }, { "account", nullptr },
            { "purchased_at", nullptr }, { "expires_at", nullptr }, { "billing_cycle", "yearly" },
            { "cost", nullptr }, { "currency", "TZS" }, { "auto_renew", false },
            { "responsible_id", nullptr }, { "notes", nullptr } };
        QTest::newRow("new, optionals empty") << Json() << "-"
                                              << "-" << newBody;
        // " 1500 " loses its blanks and goes out as a number, and "usd" is turned into upper case.
        Json usd = newBody;
        usd["cost"] = 1500;
        usd["currency"] = "USD";
        QTest::newRow("1500 and usd") << Json() << " 1500 "
                                      << "usd" << usd;
        // An emptied cost becomes null, but an emptied currency is sent as an empty string, so the
        // two fields do not share one rule for blanks.
        Json noCurrency = newBody;
        noCurrency["currency"] = "";
        QTest::newRow("currency emptied") << Json() << ""
                                          << " " << noCurrency;
        // A grouping comma is refused and not guessed at, so "1,500" becomes neither 1500 nor 1.5.
        QTest::newRow("1,500 sends nothing") << Json() << "1,500"
                                             << "-" << Json();
        QTest::newRow("nan sends nothing") << Json() << "nan"
                                           << "-" << Json();

        // An asset whose category, cycle and responsible person are all missing from the options.
        // Saving it untouched must not swap these for values the form happens to know.
        const Json stored = asset(5,
            { { "name", "vantiro.co.tz" }, { "category", "legacy" }, { "billing_cycle", "weekly" },
                { "vendor", "Kilima" }, { "purchase_url", "  " }, { "purchased_at", "last spring" },
                { "expires_at", "2027-01-31T21:00:00Z" }, { "cost", 12000.0 },
                { "currency", "USD" }, { "auto_renew", true }, { "responsible_id", 99 },
                { "responsible_name", "Baraka" }, { "notes", "Renew early." } });
        // What is kept and what is tidied: the blank link becomes null, the date-time is cut to
        // `2027-01-31`, and "last spring" goes back as it was. The id and the person's name are
        // not part of the body.
        const Json storedSent = { { "name", "vantiro.co.tz" }, { "category", "legacy" },
            { "vendor", "Kilima" }, { "purchase_url", nullptr }, { "account", nullptr },
            { "purchased_at", "last spring" }, { "expires_at", "2027-01-31" },
            { "billing_cycle", "weekly" }, { "cost", 12000 }, { "currency", "USD" },
            { "auto_renew", true }, { "responsible_id", 99 }, { "notes", "Renew early." } };
        QTest::newRow("stored, unknown keys and an unreadable date sent back") << stored << "-"
                                                                               << "-" << storedSent;
        // The currency field is limited to three characters, so a stored "USDT" could easily be
        // cut to "USD". An untouched field has to send all four letters back.
        Json usdt = stored;
        usdt["currency"] = "USDT";
        Json usdtSent = storedSent;
        usdtSent["currency"] = "USDT";
        QTest::newRow("stored, a four-letter currency kept whole") << usdt << "-"
                                                                   << "-" << usdtSent;
    }

    // Fills in the form, submits it and compares the whole body, so a key that is missing or extra
    // fails as surely as a wrong value.
    void formSendsTheBody()
    {
        QFETCH(Json, stored);
        QFETCH(QString, cost);
        QFETCH(QString, currency);
        QFETCH(Json, sent);
        TestApp app;
        AppWindow window;
        app.server.on(
            QStringLiteral("POST"), kList, FakeReply::json({ { "message", "Asset added." } }, 201));
        app.server.on(QStringLiteral("PUT"), QStringLiteral("/admin/assets/5"),
            FakeReply::json({ { "message", "Asset saved." } }));
        AdminAssetFormScreen *form = openForm(app, window, stored);
        QTRY_VERIFY(!form->isWaiting());
        const bool editing = !stored.is_null();
        if (editing) {
            // What the form shows for what it keeps.
            QCOMPARE(form->categoryChoice()->box()->currentIndex(), -1);
            // Index -1 is no selection in a `QComboBox`. The unknown key `weekly` has no entry to
            // show, but the form still holds it and sends it back. The unknown person does get
            // shown, by the name stored with the asset.
            QCOMPARE(form->cycleChoice()->box()->currentIndex(), -1);
            QCOMPARE(form->keeperChoice()->box()->currentText(), QStringLiteral("Baraka"));
            QCOMPARE(form->boughtOn()->button()->text(), QStringLiteral("Bought last spring"));
            QCOMPARE(form->endsOn()->button()->text(), QStringLiteral("Ends 31 Jan 2027"));
            QCOMPARE(form->costField()->text(), QStringLiteral("12000.0"));
        } else {
            QCOMPARE(form->categoryChoice()->box()->currentText(), QStringLiteral("Domain"));
            QCOMPARE(form->cycleChoice()->box()->currentText(), QStringLiteral("Yearly"));
            // "Nobody set" stands before the admins, so entry 0 is the way to clear the
            // responsible person.
            QCOMPARE(items(form->keeperChoice()->box()),
                (QStringList { "Nobody set", "Juma (Operations)", "Rehema" }));
            QCOMPARE(form->boughtOn()->button()->text(), QStringLiteral("Bought on: not set"));
            QCOMPARE(form->endsOn()->button()->text(), QStringLiteral("Ends: never"));
            QVERIFY(!form->neverEndsButton()->isVisibleTo(form));
            QCOMPARE(form->currencyField()->input()->maxLength(), 3);
            QVERIFY(!form->currencyField()->counterLabel());
            // Typed key by key with a blank at each end; the expected body has the name without
            // them. The vendor of blanks below has to go out as null.
            QTest::keyClicks(form->nameField()->input(), QStringLiteral(" vantiro.co.tz "));
            form->vendorField()->setText(QStringLiteral("   "));
        }
        if (cost != QLatin1String("-")) {
            form->costField()->setText(cost);
        }
        if (currency != QLatin1String("-")) {
            form->currencyField()->setText(currency);
        }
        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        const QString method = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
        const QString path = editing ? QStringLiteral("/admin/assets/5") : kList;
        // For a refused cost the error sits on the field itself, and the row ends here: no
        // request, no notice and no closing to wait for.
        if (sent.is_null()) {
            QVERIFY(!form->costField()->error().isEmpty());
            QVERIFY(!form->form().isBusy());
            QCOMPARE(count(app, qPrintable(method), path), 0);
            return;
        }
        QTRY_COMPARE(count(app, qPrintable(method), path), 1);
        // JSON numbers compare by value, so 12000.0 and 12000 are equal here. How the number is
        // written in the request is not decided by this comparison.
        QCOMPARE(app.server.requests(method, path).first().json(), sent);
        QTRY_VERIFY(window.noticeShown(
            editing ? QStringLiteral("Asset saved.") : QStringLiteral("Asset added.")));
        QTRY_VERIFY(window.navigator.top() != form);
    }

    // Changes a stored asset through its buttons and lists, then reads `body()` directly without
    // sending it. The category is left alone to show that an untouched value survives.
    void neverEndsAndTheOtherChoices()
    {
        TestApp app;
        AppWindow window;
        AdminAssetFormScreen *form = openForm(app, window,
            asset(5,
                { { "category", "hosting" }, { "expires_at", "2027-01-31" },
                    { "responsible_id", 8 } }));
        QTRY_VERIFY(!form->isWaiting());
        QCOMPARE(form->title(), QStringLiteral("Edit asset"));
        QCOMPARE(form->keeperChoice()->box()->currentText(), QStringLiteral("Juma (Operations)"));
        QVERIFY(form->neverEndsButton()->isVisibleTo(form));
        // The button is offered only while there is an end date to remove, so using it also hides
        // it.
        QTest::mouseClick(form->neverEndsButton(), Qt::LeftButton);
        QVERIFY(!form->neverEndsButton()->isVisibleTo(form));
        QCOMPARE(form->endsOn()->button()->text(), QStringLiteral("Ends: never"));
        pick(form->keeperChoice(), 0); // "Nobody set"
        pick(form->cycleChoice(), 0); // "Monthly"
        // The stored asset names no cycle and so starts as yearly, which means `monthly` can only
        // come from the pick. The optional is checked before it is read.
        const std::optional<AdminAssetBody> body = form->body();
        QVERIFY(body);
        QCOMPARE(body->expiresAt, std::nullopt);
        QCOMPARE(body->responsibleId, std::nullopt);
        QCOMPARE(body->billingCycle, QStringLiteral("monthly"));
        QCOMPARE(body->category, QStringLiteral("hosting"));
    }

    void formPicksDaysInRange()
    {
        TestApp app;
        AppWindow window;
        AdminAssetFormScreen *form = openForm(app, window, Json());
        QTRY_VERIFY(!form->isWaiting());
        QTest::mouseClick(form->boughtOn()->button(), Qt::LeftButton);
        AdminDateDialog *dialog = nullptr;
        // The assignment is inside the macro so that each attempt searches again, and `dialog`
        // ends up holding the one that was found.
        QTRY_VERIFY((dialog = window.navigator.window()->findChild<AdminDateDialog *>()));
        // The range runs from 1 January fifteen years back to 1 January fifteen years ahead. For a
        // day in 2026 that is 1 Jan 2011 to 1 Jan 2041, so only the first day of the last year can
        // be picked.
        const QDate today = QDate::currentDate();
        QCOMPARE(dialog->calendar()->minimumDate(), QDate(today.year() - 15, 1, 1));
        QCOMPARE(dialog->calendar()->maximumDate(), QDate(today.year() + 15, 1, 1));
        QCOMPARE(dialog->selectedDate(), today);
        // 3 February of last year lies within the range on whatever day the test runs, and it
        // differs from today, the day the dialog opens on.
        dialog->calendar()->setSelectedDate(QDate(today.year() - 1, 2, 3));
        dialog->accept();
        QTRY_COMPARE(form->boughtOn()->day(), QDate(today.year() - 1, 2, 3));
        QCOMPARE(form->boughtOn()->button()->text(),
            QStringLiteral("Bought 3 Feb %1").arg(today.year() - 1));
    }

    // The server refuses with a 422 that has a general message and an error for one field. The
    // notice shows the field's error, which tells the user what to change.
    void refusalKeepsTheForm()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("POST"), kList,
            FakeReply::json({ { "message", "The given data was invalid." },
                                { "errors", { { "currency", { "Use a three-letter code." } } } } },
                422));
        AdminAssetFormScreen *form = openForm(app, window, Json());
        QTRY_VERIFY(!form->isWaiting());
        form->nameField()->setText(QStringLiteral("Backup storage"));
        form->notesField()->setText(QStringLiteral("Keep for a year."));
        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Use a three-letter code.")));
        // The form has to be released after the refusal, still open and still holding what was
        // typed, so that the user can correct it and submit again.
        QTRY_VERIFY(!form->form().isBusy());
        QCOMPARE(window.navigator.top(), form);
        QCOMPARE(form->nameField()->text(), QStringLiteral("Backup storage"));
        QCOMPARE(form->notesField()->text(), QStringLiteral("Keep for a year."));
    }

    // Without the options the form cannot be built: it stays waiting, has no name field, and shows
    // the server's message in their place. For this 403 reply no retry is offered.
    void optionsFailureShownWithoutRetry()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kOptions,
            FakeReply::json({ { "message", "Options are down." } }, 403));
        auto *form = new AdminAssetFormScreen(std::nullopt);
        window.navigator.open(form);
        QTRY_COMPARE(form->recordView()->shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(form->recordView()->errorText(), QStringLiteral("Options are down."));
        QVERIFY(form->isWaiting() && !form->nameField());
        // The list is kept in a variable so that `begin` and `end` belong to the same one; two
        // calls to `findChildren` would give two separate lists.
        const auto buttons = form->findChildren<QuibButton *>();
        QVERIFY(std::none_of(buttons.begin(), buttons.end(),
            [](QuibButton *button) { return button->text() == QLatin1String("Retry"); }));
    }
};

ZELQA_TEST(AdminAssetScreensTest);
#include "admin_asset_screens_test.moc"
