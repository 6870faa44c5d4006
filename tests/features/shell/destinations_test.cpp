/*
 * Checks which destinations a user gets and in what order, and what is derived from that table:
 * the bottom bar's primary entries, the groups of the "More" sheet and a position clamped into
 * range. destinationsFor turns a user into a list of Destination, the helpers flatten it to
 * labels, and the tests compare these with literal lists. Order matters because a destination is
 * chosen by its place, so an entry added or moved shifts the ones after it and the expected
 * positions with them.
 */
#include "features/shell/destinations.h"
#include "features/shell/more_sheet.h"
#include "support/test_registry.h"
#include "theme/icons.h"

#include <QTest>

// QTest finds a column's type through Qt's meta-type system; addColumn and QFETCH below use this
// one. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<AppUser>)

namespace {

QStringList labels(const QList<Destination> &table)
{
    QStringList out;
    for (const Destination &d : table) {
        out << d.label;
    }
    return out;
}

QStringList primaryLabels(const QList<Destination> &table)
{
    QStringList out;
    for (const Destination &d : table) {
        if (d.primary) {
            out << d.label;
        }
    }
    return out;
}

AppUser member(bool research, bool studio)
{
    AppUser user;
    user.id = 7;
    user.canWriteResearch = research;
    user.canAccessStudio = studio;
    return user;
}

// Gives a line such as "Insights: Reports, Notifications". A group holds positions, not entries,
// so `table` has to be the one the groups were made from; in another, the same numbers would name
// other entries or run past the end.
QString groupName(const QList<Destination> &table, const MoreGroup &group)
{
    QStringList entries;
    for (int p : group.positions) {
        entries << table.at(p).label;
    }
    return group.name + QStringLiteral(": ") + entries.join(QStringLiteral(", "));
}

const QStringList kFullMember = { "Dashboard", "AI Tools", "Research Tools", "Scholarships",
    "Research", "My Research", "Learning", "Teaching Studio", "My Subscriptions", "My Orders",
    "Payments", "Messages", "Notifications", "Profile & settings", "Help & contact" };

// Positions 0 to 21. The shell's tests count on these places too: 4 is Catalogue, 9 Orders, 14
// Reports and 20 Profile.
const QStringList kAdminDestinations = { "Dashboard", "Team tasks", "Company assets", "Users",
    "Catalogue", "Research review", "Learning admin", "Teaching Studio", "Learning library",
    "Orders", "Payments", "Dravik VPN", "Messages", "Team chat", "Reports", "Notifications",
    "Settings", "Finance", "AI Assistant", "Team notes", "Profile", "Help & contact" };

} // namespace

class DestinationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableByUser_data()
    {
        QTest::addColumn<std::optional<AppUser>>("user");
        QTest::addColumn<QStringList>("expected");

        QStringList without = kFullMember;
        without.removeAll(QStringLiteral("My Research"));
        without.removeAll(QStringLiteral("Teaching Studio"));
        QStringList researchOnly = kFullMember;
        researchOnly.removeAll(QStringLiteral("Teaching Studio"));
        QStringList studioOnly = kFullMember;
        studioOnly.removeAll(QStringLiteral("My Research"));

        QTest::newRow("no user counts as a plain member") << std::optional<AppUser>() << without;
        QTest::newRow("member without permissions")
            << std::optional(member(false, false)) << without;
        QTest::newRow("member who writes research")
            << std::optional(member(true, false)) << researchOnly;
        QTest::newRow("member with the studio") << std::optional(member(false, true)) << studioOnly;
        QTest::newRow("member with both") << std::optional(member(true, true)) << kFullMember;

        AppUser admin = member(false, false);
        admin.isAdmin = true;
        QTest::newRow("admin") << std::optional(admin) << kAdminDestinations;
        // The row above holds its own copy of `admin`, so the flags set here reach just the next
        // row. Teaching Studio is expected in both, even with canAccessStudio false.
        admin.canWriteResearch = admin.canAccessStudio = true;
        QTest::newRow("admin flags play no part") << std::optional(admin) << kAdminDestinations;
    }

    void tableByUser()
    {
        QFETCH(std::optional<AppUser>, user);
        QFETCH(QStringList, expected);
        const QList<Destination> table = destinationsFor(user);
        QCOMPARE(labels(table), expected);
        // The shell finds a kept screen by its key, so two entries sharing one could not be told
        // apart.
        QSet<QString> keys;
        for (const Destination &d : table) {
            QVERIFY2(d.screen, qPrintable(d.label));
            QVERIFY2(!keys.contains(d.key), qPrintable(d.key));
            keys.insert(d.key);
        }
    }

    void plainMemberPositions()
    {
        const QList<Destination> table = destinationsFor(member(false, false));
        // The full 15 entries less My Research and Teaching Studio leave 13. Learning stands at 5
        // because My Research, which comes before it in the full table, is gone.
        QCOMPARE(table.size(), 13);
        QCOMPARE(table.at(5).label, QStringLiteral("Learning"));
        QCOMPARE(table.at(12).label, QStringLiteral("Help & contact"));
    }

    void primaryEntriesMakeTheBottomBar()
    {
        QCOMPARE(primaryLabels(destinationsFor(member(true, true))),
            QStringList({ "Dashboard", "AI Tools", "My Orders", "Messages" }));
        AppUser admin;
        admin.isAdmin = true;
        QCOMPARE(primaryLabels(destinationsFor(admin)),
            QStringList({ "Dashboard", "Orders", "Payments", "Messages" }));
    }

    void adminGroups()
    {
        AppUser admin;
        admin.isAdmin = true;
        QStringList groups;
        // One group per entry, the blank one of Dashboard included, so the comparison also fixes
        // that the entries of a group stand next to each other.
        for (const Destination &d : destinationsFor(admin)) {
            groups << d.group;
        }
        QCOMPARE(groups,
            QStringList({ "", "Company", "Company", "Management", "Management", "Management",
                "Learning", "Learning", "Learning", "Operations", "Operations", "Operations",
                "Operations", "Operations", "Insights", "Insights", "System", "System", "System",
                "System", "Account", "Account" }));
    }

    void clamp_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("inside") << 5 << 13 << 5;
        QTest::newRow("last") << 12 << 13 << 12;
        // A stored position can outlive the table it was made for: 20 is past the end of 13
        // entries, so it becomes 13 - 1 = 12.
        QTest::newRow("admin's Profile on a plain member table") << 20 << 13 << 12;
        QTest::newRow("negative") << -3 << 13 << 0;
        // Here count - 1 would be -1, and 0 is expected instead. An empty table has no entry at 0
        // either, so a caller still cannot index with the result.
        QTest::newRow("empty table") << 4 << 0 << 0;
    }

    void clamp()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(int, expected);
        QCOMPARE(clampedIndex(index, count), expected);
    }

    // Learning is at 5 of 13. Once research is granted there are 14 entries, My Research takes 5
    // and Learning moves to 6. Clamping leaves 5 as it is, so the position does not follow the
    // entry it was stored for.
    void positionSurvivesAFlagChangeByPlace()
    {
        // The stored position selects whatever now stands there.
        const int learning = int(
            labels(destinationsFor(member(false, false))).indexOf(QStringLiteral("Learning")));
        const QList<Destination> after = destinationsFor(member(true, false));
        QCOMPARE(
            after.at(clampedIndex(learning, after.size())).label, QStringLiteral("My Research"));
    }

    void moreSheetGroups_data()
    {
        QTest::addColumn<std::optional<AppUser>>("user");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("member") << std::optional(member(false, true))
                                << QStringList { "Menu: Research Tools, Scholarships, Research, "
                                                 "Learning, Teaching Studio, My Subscriptions, "
                                                 "Payments, Notifications, Profile & settings, "
                                                 "Help & contact" };
        AppUser admin;
        admin.isAdmin = true;
        // The four primary entries are left to the bar: Operations shrinks from five entries to
        // two, and Dashboard, which has no group, leaves no nameless one behind.
        QTest::newRow("admin") << std::optional(admin)
                               << QStringList { "Company: Team tasks, Company assets",
                                      "Management: Users, Catalogue, Research review",
                                      "Learning: Learning admin, Teaching Studio, "
                                      "Learning library",
                                      "Operations: Dravik VPN, Team chat",
                                      "Insights: Reports, Notifications",
                                      "System: Settings, Finance, AI Assistant, Team notes",
                                      "Account: Profile, Help & contact" };
    }

    void moreSheetGroups()
    {
        QFETCH(std::optional<AppUser>, user);
        QFETCH(QStringList, expected);
        const QList<Destination> table = destinationsFor(user);
        QStringList actual;
        // Inside this class the slot of the same name hides the free function; the leading ::
        // reaches past it, and without it the call would not compile.
        for (const MoreGroup &group : ::moreSheetGroups(table)) {
            actual << groupName(table, group);
        }
        QCOMPARE(actual, expected);
    }

    void everyIconIsInTheFont()
    {
        AppUser admin;
        admin.isAdmin = true;
        // The fullest member table joined with the admin one, so that icons shown to just one kind
        // of user are looked up too.
        QList<Destination> all = destinationsFor(member(true, true)) + destinationsFor(admin);
        QStringList names;
        for (const Destination &d : all) {
            names << d.icon;
        }
        // The shell's own glyphs: "More", the sheet's rows, the sidebar's chevron and footer.
        names << "keyboard_control"
              << "check"
              << "chevron_right"
              << "expand_more"
              << "public"
              << "logout";
        for (const QString &name : std::as_const(names)) {
            QVERIFY2(!Icons::resolve(name).isEmpty(), qPrintable(name));
        }
    }
};

ZELQA_TEST(DestinationsTest);
#include "destinations_test.moc"
