/*
 * Pins down which sidebar group is unfolded as entries are selected and headers tapped. The tests
 * build a destination table, feed positions in it to a SidebarAccordion and read back openGroup
 * and shows. At most one collapsible group is open; selecting one of its entries opens it, while
 * entries without such a group leave things as they were. Positions have meaning only for the
 * table handed over with them.
 */
#include "features/shell/sidebar_accordion.h"
#include "support/test_registry.h"

#include <QTest>

namespace {

QList<Destination> adminTable()
{
    AppUser admin;
    admin.isAdmin = true;
    return destinationsFor(admin);
}

// The first match wins. A missing label gives -1, which the accordion ignores, so a misspelt label
// shows up as an unchanged open group.
int positionOf(const QList<Destination> &table, const QString &label)
{
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table.at(i).label == label) {
            return int(i);
        }
    }
    return -1;
}

} // namespace

class SidebarAccordionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensTheSelectedEntrysGroupAtFirst_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("open");
        QTest::newRow("collapsible group") << "Catalogue"
                                           << "Management";
        QTest::newRow("no group") << "Dashboard"
                                  << "";
        // openGroup names the unfolded collapsible group, not the selected entry's group, so it
        // stays empty for an entry of System.
        QTest::newRow("System stays open, nothing folds out") << "Finance"
                                                              << "";
        QTest::newRow("Account") << "Profile"
                                 << "";
    }

    void opensTheSelectedEntrysGroupAtFirst()
    {
        QFETCH(QString, selected);
        QFETCH(QString, open);
        const QList<Destination> table = adminTable();
        const SidebarAccordion accordion(table, positionOf(table, selected));
        QCOMPARE(accordion.openGroup(), open);
    }

    void widenedOnCatalogueThenDashboardThenHeaderTap()
    {
        const QList<Destination> table = adminTable();
        SidebarAccordion accordion(table, positionOf(table, "Catalogue"));
        QVERIFY(accordion.shows("Management"));
        for (const char *closed : { "Company", "Learning", "Operations", "Insights" }) {
            QVERIFY2(!accordion.shows(closed), closed);
        }
        QVERIFY(accordion.shows("System"));
        QVERIFY(accordion.shows("Account"));
        QVERIFY(accordion.shows(""));

        // Neither entry has a collapsible group, so Management, opened by Catalogue, survives both
        // moves and closes when its own header is toggled.
        accordion.select(table, positionOf(table, "Dashboard"));
        QCOMPARE(accordion.openGroup(), "Management");
        accordion.select(table, positionOf(table, "Settings"));
        QCOMPARE(accordion.openGroup(), "Management");

        accordion.toggle("Management");
        QCOMPARE(accordion.openGroup(), "");
        QVERIFY(!accordion.shows("Management"));
    }

    void oneCollapsibleGroupAtATime()
    {
        const QList<Destination> table = adminTable();
        SidebarAccordion accordion(table, 0);
        accordion.toggle("Company");
        QCOMPARE(accordion.openGroup(), "Company");
        accordion.toggle("Insights");
        QCOMPARE(accordion.openGroup(), "Insights");
        QVERIFY(!accordion.shows("Company"));

        accordion.select(table, positionOf(table, "Orders"));
        QCOMPARE(accordion.openGroup(), "Operations");
        // Always-open groups have no header and change nothing.
        accordion.toggle("System");
        QCOMPARE(accordion.openGroup(), "Operations");
    }

    void positionsOutsideTheTableAreIgnored()
    {
        const QList<Destination> table = adminTable();
        // Position 40 lies past the end of the table, and -1 is what positionOf gives for a
        // missing label. Neither opens a group or closes the one Users opened.
        SidebarAccordion accordion(table, 40);
        QCOMPARE(accordion.openGroup(), "");
        accordion.select(table, positionOf(table, "Users"));
        accordion.select(table, 40);
        accordion.select(table, -1);
        QCOMPARE(accordion.openGroup(), "Management");
    }

    void membersNeverFold()
    {
        const QList<Destination> table = destinationsFor(std::nullopt);
        SidebarAccordion accordion(table, 4);
        // In a table built without a user no group folds, whichever entry is selected, so every
        // position is tried.
        for (qsizetype i = 0; i < table.size(); ++i) {
            accordion.select(table, int(i));
            QVERIFY(accordion.shows(table.at(i).group));
        }
        QCOMPARE(accordion.openGroup(), "");
    }
};

ZELQA_TEST(SidebarAccordionTest);
#include "sidebar_accordion_test.moc"
