/*
 * Drives the admin catalogue screen through its first tab, against a fake server and with the
 * screen opened on a navigator. One test follows a product from the list into its edit form and
 * back, then opens the form for a new one; the other covers a list with nothing in it. Replies are
 * registered before the screen opens, because showing it starts the list read.
 */
#include "catalogue_fixtures.h"
#include "features/admin/catalogue/admin_catalogue_screen.h"
#include "features/admin/catalogue/catalogue_list_page.h"
#include "features/admin/catalogue/product_form_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>

namespace admin_catalogue_screen_test {

// The cast gives null if tab 0 holds a page of another type.
CatalogueListPage *productsTab(AdminCatalogueScreen *screen)
{
    return qobject_cast<CatalogueListPage *>(screen->tabPage(0));
}

} // namespace admin_catalogue_screen_test

using namespace admin_catalogue_screen_test;

class AdminCatalogueScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productsOpenTheirForms()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kProducts,
            FakeReply::json({ { "data",
                { { { "id", 7 }, { "name", "Writer Pro" }, { "type", "software" },
                      { "is_featured", true } },
                    { { "id", 8 }, { "name", "Notes" } } } } }));
        // The edit form reads its own record by id, separately from the list row that opened it.
        app.server.on(QStringLiteral("GET"), kProducts + QStringLiteral("/7"),
            FakeReply::json({ { "data", storedProduct() } }));
        auto *screen = new AdminCatalogueScreen;
        shown.navigator.open(screen);
        QCOMPARE(screen->tabs()->tabText(0), QStringLiteral("Products"));
        CatalogueListPage *tab = productsTab(screen);
        QVERIFY(tab);
        QTRY_VERIFY(tab->list());
        QCOMPARE(tab->model()->rowCount(), 2);
        // The first row has no price label, so nothing stands between the first two dots, and its
        // absent plan and order counts read as 0.
        QCOMPARE(tab->model()->index(0, 0).data().toString(),
            QStringLiteral("Writer Pro, featured, software ·  · 0 plans · 0 orders"));

        QTest::mouseClick(tab->list()->viewport(), Qt::LeftButton, {},
            tab->list()->visualRect(tab->model()->index(0, 0)).center());
        // The open screen sits at depth 2, so a form on top of it makes 3.
        QTRY_COMPARE(shown.navigator.depth(), 3);
        auto *form = qobject_cast<ProductFormScreen *>(shown.navigator.top());
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("Edit product"));
        QTRY_VERIFY(!form->isWaiting());
        shown.navigator.pop();

        QTest::mouseClick(tab->newButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.navigator.depth(), 3);
        form = qobject_cast<ProductFormScreen *>(shown.navigator.top());
        QVERIFY(form && form->title() == QStringLiteral("New product") && !form->isWaiting());
        // Opening the product at /7 and leaving without saving adds nothing to the count for the
        // list path, so it stays at 1.
        QCOMPARE(app.server.requests(QStringLiteral("GET"), kProducts).size(), 1); // no reload
    }

    void emptyListSaysSo()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(
            QStringLiteral("GET"), kProducts, FakeReply::json({ { "data", Json::array() } }));
        auto *screen = new AdminCatalogueScreen;
        shown.navigator.open(screen);
        CatalogueListPage *tab = productsTab(screen);
        QTRY_VERIFY(tab->view().shown() == AsyncValueViewBase::Shown::data);
        bool shownText = false;
        for (QLabel *label : tab->findChildren<QLabel *>()) {
            // Both text and visibility must match: a hidden label with these words doesn't count.
            shownText = shownText
                || (label->text() == QStringLiteral("No products yet.") && label->isVisible());
        }
        QVERIFY(shownText);
        QVERIFY(tab->newButton()->isVisible());
    }
};

ZELQA_TEST(AdminCatalogueScreenTest);
#include "admin_catalogue_screen_test.moc"
