/*
 * Checks the tools and scholarships tabs: the subtitles of their cards, when the lists are read,
 * what an empty list shows, and which form a card or the New button opens. The fake server gets
 * its lists first, then the screen is opened on a navigator and a tab is shown by index; from
 * there the tests watch the counted GET requests and the navigator's depth. Tab 0 is products, 1
 * tools and 2 scholarships, and the data rows use those numbers.
 */
#include "core/json.h"
#include "data/admin/admin_catalogue_repository.h"
#include "features/admin/catalogue/admin_catalogue_screen.h"
#include "features/admin/catalogue/catalogue_list_page.h"
#include "features/admin/catalogue/catalogue_scholarships_tab.h"
#include "features/admin/catalogue/catalogue_tools_tab.h"
#include "features/admin/catalogue/scholarship_form_screen.h"
#include "features/admin/catalogue/tool_form_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/floating_action_button.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>
#include <QTabBar>
#include <QTest>

namespace catalogue_tabs_test {

const QString kTabProducts = QStringLiteral("/admin/catalogue/products");
const QString kTabTools = QStringLiteral("/admin/catalogue/tools");
const QString kTabScholarships = QStringLiteral("/admin/catalogue/scholarships");

// The id must stay 7, since serveCatalogueLists answers the item read and the save at /7.
const Json kToolRow = { { "id", 7 }, { "name", "Stata Lite" }, { "price_label", "Free" },
    { "status", "published" }, { "orders_count", 3 } };
// The id 8 matches the item path that serveCatalogueLists answers.
const Json kScholarshipRow = { { "id", 8 }, { "title", "Nordic Master" }, { "status", "draft" } };

/// The three lists as given; each tab's item answers too.
void serveCatalogueLists(FakeServer &server, const Json &tools, const Json &scholarships)
{
    // Products stay empty here, yet need an answer, because the screen opens on that tab and reads
    // it.
    server.on(QStringLiteral("GET"), kTabProducts, FakeReply::json({ { "data", Json::array() } }));
    server.on(QStringLiteral("GET"), kTabTools, FakeReply::json({ { "data", tools } }));
    server.on(
        QStringLiteral("GET"), kTabScholarships, FakeReply::json({ { "data", scholarships } }));
    // The item replies carry just an id and a name or title, so the forms have to open with the
    // other fields absent.
    server.on(QStringLiteral("GET"), kTabTools + QStringLiteral("/7"),
        FakeReply::json({ { "data", { { "id", 7 }, { "name", "Stata Lite" } } } }));
    server.on(QStringLiteral("PUT"), kTabTools + QStringLiteral("/7"),
        FakeReply::json({ { "message", "Saved" } }));
    server.on(QStringLiteral("GET"), kTabScholarships + QStringLiteral("/8"),
        FakeReply::json({ { "data", { { "id", 8 }, { "title", "Nordic Master" } } } }));
}

// Counts GETs for this exact path, so reading /tools/7 doesn't add to the reads of /tools.
int tabReads(const FakeServer &server, const QString &path)
{
    return int(server.requests(QStringLiteral("GET"), path).size());
}

AdminCatalogueScreen *openCatalogueScreen(ShownNavigator &shown)
{
    auto *screen = new AdminCatalogueScreen;
    shown.navigator.open(screen);
    return screen;
}

// Switches first and casts after; a page of another type comes back as null.
CatalogueListPage *showCatalogueTab(AdminCatalogueScreen *screen, int index)
{
    screen->showTab(index);
    return qobject_cast<CatalogueListPage *>(screen->tabPage(index));
}

} // namespace catalogue_tabs_test

using namespace catalogue_tabs_test;

class CatalogueTabsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subtitles_data()
    {
        QTest::addColumn<bool>("tool"); // else a scholarship
        QTest::addColumn<Json>("row");
        QTest::addColumn<QString>("subtitle");

        // An empty price label keeps its place, which leaves the leading dot, while a missing
        // version is dropped together with its dot.
        QTest::newRow("tool without a version or a price label")
            << true << Json { { "id", 1 }, { "price_label", "" }, { "orders_count", 3 } }
            << " · 3 orders";
        // The version gets a v in front: 2.1 becomes v2.1.
        QTest::newRow("tool with all parts") << true
                                             << Json { { "id", 1 }, { "price_label", "Free" },
                                                    { "version", "2.1" }, { "orders_count", 3 } }
                                             << "Free · v2.1 · 3 orders";
        QTest::newRow("scholarship with neither part") << false << Json { { "id", 1 } } << "";
        // is_expired picks the wording: when set, the date reads as closed 2025-01-31; when
        // absent, as in the next row, it reads as a deadline.
        QTest::newRow("expired scholarship")
            << false
            << Json { { "id", 1 }, { "country", "Kenya" }, { "deadline", "2025-01-31" },
                   { "is_expired", true } }
            << "Kenya · closed 2025-01-31";
        QTest::newRow("open deadline only")
            << false << Json { { "id", 1 }, { "deadline", "2026-03-05" } } << "deadline 2026-03-05";
        QTest::newRow("country only")
            << false << Json { { "id", 1 }, { "country", "Kenya" } } << "Kenya";
    }

    void subtitles()
    {
        QFETCH(bool, tool);
        QFETCH(Json, row);
        QFETCH(QString, subtitle);
        QCOMPARE(tool ? toolCard(CatTool::fromJson(row)).subtitle
                      : scholarshipCard(CatScholarship::fromJson(row)).subtitle,
            subtitle);
    }

    void tabsInOrderEachReadWhenShown()
    {
        TestApp app;
        ShownNavigator shown;
        serveCatalogueLists(app.server, Json::array(), Json::array());
        AdminCatalogueScreen *screen = openCatalogueScreen(shown);
        QCOMPARE(screen->tabs()->count(), 3);
        QCOMPARE(screen->tabs()->tabText(1), QStringLiteral("Tools"));
        QCOMPARE(screen->tabs()->tabText(2), QStringLiteral("Scholarships"));
        // Waits for the products read first, so that the zeros below are taken after the screen
        // has started loading.
        QTRY_COMPARE(tabReads(app.server, kTabProducts), 1);
        QCOMPARE(tabReads(app.server, kTabTools), 0);
        QCOMPARE(tabReads(app.server, kTabScholarships), 0);

        showCatalogueTab(screen, 1);
        QTRY_COMPARE(tabReads(app.server, kTabTools), 1);
        showCatalogueTab(screen, 2);
        QTRY_COMPARE(tabReads(app.server, kTabScholarships), 1);
        // Leaving the tools tab drops its provider from the container. That can happen some time
        // after the switch, hence the wait, and it has to be over before tab 1 is shown again for
        // the second read to be a fresh one.
        QTRY_VERIFY(!app.container.contains(adminCatToolsProvider.key())); // let go
        showCatalogueTab(screen, 1); // shown anew: read anew
        QTRY_COMPARE(tabReads(app.server, kTabTools), 2);
    }

    void emptyTabOffersNew_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("text");

        QTest::newRow("tools") << 1 << "No research tools yet.";
        QTest::newRow("scholarships") << 2 << "No scholarships yet.";
    }

    void emptyTabOffersNew()
    {
        QFETCH(int, tab);
        QFETCH(QString, text);

        TestApp app;
        ShownNavigator shown;
        serveCatalogueLists(app.server, Json::array(), Json::array());
        CatalogueListPage *page = showCatalogueTab(openCatalogueScreen(shown), tab);
        QVERIFY(page);
        auto *empty = page->findChild<QLabel *>(QStringLiteral("emptyText"));
        // The label is looked up once, before the wait, so it has to exist by then and may become
        // visible later.
        QTRY_VERIFY(empty && empty->isVisible());
        QCOMPARE(empty->text(), text);
        // No list view exists for an empty result, so list() is null here and must not be used
        // without a check.
        QVERIFY(!page->list());
        QVERIFY(page->newButton()->isVisible());
        QCOMPARE(page->newButton()->text(), QStringLiteral("New"));
    }

    void cardsAndNewOpenTheirForms_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("card"); // else "New"
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("itemRead"); // empty: none

        // Cards read their item on opening; for New, the empty path skips that check below.
        QTest::newRow("tool card") << 1 << true << "Edit tool" << kTabTools + "/7";
        QTest::newRow("new tool") << 1 << false << "New tool"
                                  << "";
        QTest::newRow("scholarship card")
            << 2 << true << "Edit scholarship" << kTabScholarships + "/8";
        QTest::newRow("new scholarship") << 2 << false << "New scholarship"
                                         << "";
    }

    void cardsAndNewOpenTheirForms()
    {
        QFETCH(int, tab);
        QFETCH(bool, card);
        QFETCH(QString, title);
        QFETCH(QString, itemRead);

        TestApp app;
        ShownNavigator shown;
        serveCatalogueLists(
            app.server, Json::array({ kToolRow }), Json::array({ kScholarshipRow }));
        CatalogueListPage *page = showCatalogueTab(openCatalogueScreen(shown), tab);
        QTRY_VERIFY(page->list());
        if (card) {
            // Return acts on the current row, so the first one is made current before the key
            // press.
            page->list()->setCurrentIndex(page->model()->index(0, 0));
            QTest::keyClick(page->list(), Qt::Key_Return);
        } else {
            QTest::mouseClick(page->newButton(), Qt::LeftButton);
        }
        QTRY_COMPARE(shown.navigator.depth(), 3);
        auto *form = qobject_cast<AdminFormScaffold *>(shown.navigator.top());
        QVERIFY(form);
        // Comparing two booleans tests both ways: for tab 1 the form must be a tool form, and for
        // tab 2 it must not be.
        QCOMPARE(tab == 1, qobject_cast<ToolFormScreen *>(form) != nullptr);
        QCOMPARE(tab == 2, qobject_cast<ScholarshipFormScreen *>(form) != nullptr);
        QCOMPARE(form->title(), title);
        if (!itemRead.isEmpty()) {
            QTRY_COMPARE(tabReads(app.server, itemRead), 1);
            QTRY_VERIFY(!form->isWaiting());
        }
    }

    void saveReloadsTheListBehindTheForm()
    {
        TestApp app;
        ShownNavigator shown;
        serveCatalogueLists(app.server, Json::array({ kToolRow }), Json::array());
        CatalogueListPage *page = showCatalogueTab(openCatalogueScreen(shown), 1);
        QTRY_VERIFY(page->list());
        page->list()->setCurrentIndex(page->model()->index(0, 0));
        QTest::keyClick(page->list(), Qt::Key_Return);
        auto *form = qobject_cast<ToolFormScreen *>(shown.navigator.top());
        QVERIFY(form);
        QTRY_VERIFY(!form->isWaiting());
        // Opening the form has not re-read the list, so the step from 1 to 2 below is due to the
        // save.
        QCOMPARE(tabReads(app.server, kTabTools), 1);

        // The loaded values are submitted unedited, and the PUT reply registered for /7 accepts
        // them.
        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        // This wording comes from the app, as the reply's own message is just "Saved".
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Tool saved.")));
        QTRY_COMPARE(tabReads(app.server, kTabTools), 2);
        // The form closes by itself after a save, which leaves the screen on top at depth 2.
        QTRY_COMPARE(shown.navigator.depth(), 2);
    }
};

ZELQA_TEST(CatalogueTabsTest);
#include "catalogue_tabs_test.moc"
