/*
 * Drives the admin search box, filter bar and chip button with simulated keys and clicks, then
 * compares what the widget shows with what the provider cell or callback behind it received. The
 * search and status tests go through small AdminListPage subclasses, while the other tests build
 * the bar or chip directly. Tests that use cells declare their ProviderContainer before any page
 * or bar, so it is destroyed last; the widgets are not handed it. The first-page test also shares
 * the `gate` pointer with a provider, and that pointer has to be set before an odd round is
 * computed.
 */
#include "core/await_signal.h"
#include "features/admin/admin_chip_button.h"
#include "features/admin/admin_list_page.h"
#include "support/test_registry.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QAbstractButton>
#include <QAction>
#include <QTest>
#include <QToolButton>

namespace admin_list_kit_test {

// Here the cell's whole value is the search, so a write replaces everything; with `kitFilters` a
// write must leave the status alone.
const StateProvider<QString> kitSearch { QString() };

/// Filters kept together in one cell, as some lists keep them.
struct Filters
{
    QString status;
    QString search;

    // Compares status and search together, which lets a test check the whole cell with one
    // QCOMPARE.
    friend bool operator==(const Filters &, const Filters &) = default;
};
// The status starts as "open", so a search write that rebuilt the struct from its defaults would
// lose it and be noticed.
const StateProvider<Filters> kitFilters { Filters { QStringLiteral("open"), QString() } };

/// A list page with a search box over a plain cell, or over the search inside `kitFilters`.
class SearchPage : public AdminListPage
{
public:
    explicit SearchPage(bool inStruct)
        : AdminListPage(QStringLiteral("Search"))
    {
        // The struct form takes a getter and a setter. The setter gets the current filters by
        // reference and changes just `search`, so the status survives each store. Both branches
        // return the same field type, which lets one test body cover both.
        field = inStruct ? addSearchField<Filters>(
                    kitFilters, [](const Filters &filters) { return filters.search; },
                    [](Filters &filters, const QString &text) { filters.search = text; },
                    QStringLiteral("Search"))
                         : addSearchField(kitSearch, QStringLiteral("Search"));
    }

    AdminSearchField *field = nullptr;
};

/// A list page with chips over the status inside `kitFilters`.
class StatusPage : public AdminListPage
{
public:
    StatusPage()
        : AdminListPage(QStringLiteral("Status"))
    {
        bar = addFilterBar<Filters>(
            kitFilters, [](const Filters &filters) { return AdminFilterKey(filters.status); },
            [](Filters &filters, const AdminFilterKey &key) {
                // A key without a value is stored as an empty string, because `status` is a plain
                // QString and cannot hold "no key".
                filters.status = key.value_or(QString());
            },
            { { QStringLiteral("open"), QStringLiteral("Open") },
                { QStringLiteral("done"), QStringLiteral("Done") } });
    }

    AdminFilterBar *bar = nullptr;
};

// Reads the cell that the page variant writes to, so `inStruct` must match the one given to
// SearchPage.
QString storedSearch(ProviderContainer &container, bool inStruct)
{
    return inStruct ? container.read(kitFilters).search : container.read(kitSearch);
}

void storeSearch(ProviderContainer &container, bool inStruct, const QString &text)
{
    if (inStruct) {
        // Replaces the whole struct, so the status goes back to "open" as well; the search test
        // relies on that when it checks that the status was kept.
        container.set(kitFilters, Filters { QStringLiteral("open"), text });
    } else {
        container.set(kitSearch, text);
    }
}

/// Counts per key, as a first page gives them.
struct CountsPage
{
    // A key missing here means "no count", which is not the same as a stored 0: "open" is present
    // with 0 and gets a number on its chip.
    QHash<QString, qint64> counts;
    // Decides whether the "Everyone" chip shows; false in round 0, true from round 1.
    bool everyone = false;
};
const StateProvider<int> kitRound(0);
/// The first page: held back while the round is odd, so a test can see the bar while it loads.
class PageGate : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    // Resumes a page computation that is waiting in an odd round.
    void opened();
};
// The provider is a global with a captureless callback, so it reaches the test's local gate
// through this pointer. It must point to a live PageGate whenever an odd round is computed.
PageGate *gate = nullptr;
const FutureProvider<CountsPage> kitPage([](Ref ref) -> QCoro::Task<CountsPage> {
    // Watching, not just reading, makes a new round recompute the page. Even rounds run straight
    // to the result; odd ones stop at the await below until opened() is emitted.
    const int round = ref.watch(kitRound);
    if (round % 2 == 1) {
        auto opened = awaitSignal(gate, &PageGate::opened);
        co_await std::move(opened);
    }
    // Round 0 gives "any" 3, "open" 0 and no "Everyone"; round 1 gives "any" 4, "open" 0 and
    // "Everyone".
    co_return CountsPage { { { QStringLiteral("any"), 3 + round }, { QStringLiteral("open"), 0 } },
        round > 0 };
});

// Labels come in chip order, with hidden chips left out.
QStringList shownLabels(const AdminFilterBar &bar)
{
    QStringList labels;
    for (QAbstractButton *chip : bar.chips()) {
        // Asks whether the chip would show if the bar did, so it also works for bars that were
        // never shown. Plain isVisible() would be false for each of their chips.
        if (chip->isVisibleTo(&bar)) {
            labels << chip->text();
        }
    }
    return labels;
}

// Mind the two "all"s: the chip labelled "All" has no key, while the key "all" belongs to the chip
// labelled "Everyone".
const AdminFilterOptions kStates
    = { { std::nullopt, QStringLiteral("All") }, { QStringLiteral("open"), QStringLiteral("Open") },
          { QStringLiteral("all"), QStringLiteral("Everyone") } };

/// "All" counts 3 and "Open" 0; the others count nothing.
std::optional<qint64> fixedCount(const AdminFilterKey &key)
{
    if (!key) {
        return 3;
    }
    // A count of 0 is still a count and yields "Open 0"; nullopt leaves the label bare. The
    // explicit optional type gives the two branches a common type.
    return key == QLatin1String("open") ? std::optional<qint64>(0) : std::nullopt;
}

} // namespace admin_list_kit_test

// A QTest data column needs a type known to Qt's meta-type system, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(AdminCountForm)

using namespace admin_list_kit_test;

class AdminListKitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows pin down two rules: typing alone leaves the cell as it was, and the clear icon
    // follows the stored search, not the text in the box. So "emptied by typing" still shows the
    // icon over an empty box, and "typing alone" hides it although the box holds "amina".
    void searchBoxStoresOnEnterOnly_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed"); // replaces what the box holds; empty: erased
        QTest::addColumn<QString>("press"); // "", "enter" or "clear"
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<bool>("clearShown");

        QTest::newRow("enter stores it trimmed") << ""
                                                 << "  amina "
                                                 << "enter"
                                                 << "amina"
                                                 << "  amina " << true;
        QTest::newRow("typing alone") << ""
                                      << "amina"
                                      << ""
                                      << ""
                                      << "amina" << false;
        QTest::newRow("emptied by typing") << "old"
                                           << ""
                                           << ""
                                           << "old"
                                           << "" << true;
        QTest::newRow("typed over a stored one") << "old"
                                                 << "new"
                                                 << ""
                                                 << "old"
                                                 << "new" << true;
        // Three blanks trim to nothing, so Enter stores an empty search and the icon goes, while
        // the box keeps the blanks as typed.
        QTest::newRow("blanks on enter") << "old"
                                         << "   "
                                         << "enter"
                                         << ""
                                         << "   " << false;
        QTest::newRow("clear icon") << "old"
                                    << "new"
                                    << "clear"
                                    << ""
                                    << "" << false;
    }

    void searchBoxStoresOnEnterOnly()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, press);
        QFETCH(QString, storedAfter);
        QFETCH(QString, textAfter);
        QFETCH(bool, clearShown);

        // Each variant gets its own container and page, so nothing stored in the first pass
        // reaches the second.
        for (const bool inStruct : { false, true }) {
            ProviderContainer container;
            storeSearch(container, inStruct, stored);
            SearchPage page(inStruct);
            page.show();
            AdminSearchField *field = page.field;
            QCOMPARE(field->text(), stored);
            QCOMPARE(field->clearAction()->isVisible(), !stored.isEmpty());

            field->setFocus();
            // Selecting all and pressing Backspace empties the box first, so `typed` replaces the
            // old text instead of being appended. An empty `typed` sends no keys and leaves the
            // box erased.
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, typed);
            if (press == QLatin1String("enter")) {
                QTest::keyClick(field, Qt::Key_Return);
            } else if (press == QLatin1String("clear")) {
                // Triggers the action itself, so the test does not depend on where the icon is
                // drawn.
                field->clearAction()->trigger();
            }
            QCOMPARE(storedSearch(container, inStruct), storedAfter);
            QCOMPARE(field->text(), textAfter);
            QCOMPARE(field->clearAction()->isVisible(), clearShown);
            if (inStruct) {
                QCOMPARE(container.read(kitFilters).status, QStringLiteral("open")); // kept
            }
        }
    }

    // The box must follow its cell in both directions. There is no waiting after the write, so the
    // text and the icon have to change before set() returns.
    void searchBoxFollowsASearchClearedElsewhere()
    {
        ProviderContainer container;
        container.set(kitSearch, QStringLiteral("old"));
        SearchPage page(false);
        container.set(kitSearch, QString()); // "Clear" all filters
        QCOMPARE(page.field->text(), QString());
        QVERIFY(!page.field->clearAction()->isVisible());
    }

    void filterBarOverAStructCellKeepsTheOtherFilters()
    {
        ProviderContainer container;
        // "nets" is there to be preserved: the click below may change the status and nothing else.
        container.set(kitFilters, Filters { QStringLiteral("open"), QStringLiteral("nets") });
        StatusPage page;
        QVERIFY(page.bar->chips().at(0)->isChecked());
        QTest::mouseClick(page.bar->chips().at(1), Qt::LeftButton);
        QCOMPARE(container.read(kitFilters),
            (Filters { QStringLiteral("done"), QStringLiteral("nets") }));
        QVERIFY(page.bar->chips().at(1)->isChecked());
        container.set(kitFilters, Filters { QStringLiteral("open"), QString() }); // set elsewhere
        QVERIFY(page.bar->chips().at(0)->isChecked());
        // Checking one chip has to uncheck the other, also when the change comes from the cell and
        // not from a click.
        QVERIFY(!page.bar->chips().at(1)->isChecked());
    }

    void filterBarLabelsItsCounts_data()
    {
        QTest::addColumn<AdminCountForm>("form");
        QTest::addColumn<bool>("withCounts");
        QTest::addColumn<QStringList>("labels");

        QTest::newRow("spaced") << AdminCountForm::spaced << true
                                << QStringList { "All 3", "Open 0", "Everyone" };
        QTest::newRow("bracketed") << AdminCountForm::bracketed << true
                                   << QStringList { "All (3)", "Open (0)", "Everyone" };
        // Without a count function the form makes no difference: no number, and no empty brackets
        // either.
        QTest::newRow("no counts")
            << AdminCountForm::bracketed << false << QStringList { "All", "Open", "Everyone" };
    }

    void filterBarLabelsItsCounts()
    {
        QFETCH(AdminCountForm, form);
        QFETCH(bool, withCounts);
        QFETCH(QStringList, labels);

        AdminFilterBar bar(kStates, std::nullopt, {});
        // An empty CountOf turns counts off. Both branches are wrapped in CountOf because a
        // function pointer and a default-constructed CountOf need one common type here.
        bar.showCounts(
            withCounts ? AdminFilterBar::CountOf(&fixedCount) : AdminFilterBar::CountOf(), form);
        QCOMPARE(shownLabels(bar), labels);

        // New options in place: the counts and the choice carry over to the chips that stay.
        bar.setSelected(QStringLiteral("open"));
        QAbstractButton *open = bar.chips().at(1);
        // Drops "Everyone" and keeps the first two options, so the expected labels are the first
        // two of the row's list.
        bar.setOptions({ kStates.at(0), kStates.at(1) });
        QCOMPARE(shownLabels(bar), labels.mid(0, 2));
        // The same pointer shows that the chip was reused and not rebuilt. This check comes before
        // `open` is used again, since a replaced chip could leave that pointer dangling.
        QCOMPARE(bar.chips().at(1), open);
        QVERIFY(open->isChecked());
    }

    void filterBarFollowsTheFirstPage()
    {
        ProviderContainer container;
        PageGate pageGate;
        // Set before the bar starts following the page, because following it can start the
        // provider.
        gate = &pageGate;
        for (const bool keep : { false, true }) {
            // The first pass leaves the round at 1, so it goes back to 0 to give both passes the
            // same start.
            container.set(kitRound, 0);
            AdminFilterBar bar(kStates, std::nullopt, {});
            bar.followPage(kitPage,
                AdminFilterPageRules<CountsPage> { .count
                    =
                        [](const CountsPage &page, const AdminFilterKey &key) {
                            // The no-filter key is looked up under "any". The key "all" has no
                            // entry in `counts`, so its chip stays without a number.
                            const QString word = key.value_or(QStringLiteral("any"));
                            return page.counts.contains(word)
                                ? std::optional(page.counts.value(word))
                                : std::nullopt;
                        },
                    .shows =
                        [](const CountsPage *page, const AdminFilterKey &key) {
                            // `page` is a pointer because there may be no page to judge by; then
                            // "Everyone" stays hidden and the other chips show.
                            return key != QLatin1String("all") || (page && page->everyone);
                        },
                    .keepWhileLoading = keep });
            QTRY_COMPARE(shownLabels(bar), (QStringList { "All 3", "Open 0" }));

            container.set(kitRound, 1); // held back: a new first page loads
            // Compared at once, without running the event loop, so this is the loading state: the
            // old counts stay with keepWhileLoading and vanish without it.
            QCOMPARE(shownLabels(bar),
                (keep ? QStringList { "All 3", "Open 0" } : QStringList { "All", "Open" }));
            // No events are processed between the new round and this signal, so the provider must
            // already be waiting; a signal emitted earlier would be lost and the next check would
            // time out.
            Q_EMIT pageGate.opened();
            QTRY_COMPARE(shownLabels(bar), (QStringList { "All 4", "Open 0", "Everyone" }));
        }
        // `pageGate` is local and is destroyed on return, so the global must not keep its address.
        gate = nullptr;
    }

    void filterBarWrapsItsChips()
    {
        AdminFilterOptions many;
        for (int i = 0; i < 12; ++i) {
            many.append({ QString::number(i), QStringLiteral("Option %1").arg(i) });
        }
        AdminFilterBar bar(many, std::nullopt, {});
        bar.setWrapping(true);
        // The height is computed for the same width the bar gets, so the checks below test whether
        // the wrapped rows fit the height the bar itself asks for.
        bar.resize(300, bar.heightForWidth(300));
        bar.show();
        QVERIFY(bar.heightForWidth(300) > 2 * AdminFilterBar::kHeight);
        // Retried because the chips may be placed only once events have run after show().
        QTRY_VERIFY(bar.chips().last()->geometry().bottom() < bar.height());
        QVERIFY(bar.chips().last()->geometry().right() < 300);
    }

    // "-" stands for the no-filter key because an empty `picked` already goes with the dismissed
    // row, where no call is expected at all.
    void chipPicksFromItsSheet_data()
    {
        QTest::addColumn<QString>("row"); // empty: the sheet is dismissed
        QTest::addColumn<QString>("picked"); // "-": the no-filter key
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("marked");

        QTest::newRow("an option") << "kind:vpn"
                                   << "vpn"
                                   << "VPN" << true;
        QTest::newRow("the no-filter row") << "kind:any"
                                           << "-"
                                           << "All types" << false;
        QTest::newRow("dismissed") << ""
                                   << ""
                                   << "Tool" << true;
    }

    void chipPicksFromItsSheet()
    {
        QFETCH(QString, row);
        QFETCH(QString, picked);
        QFETCH(QString, label);
        QFETCH(bool, marked);

        QWidget window;
        window.resize(600, 600);
        QList<AdminFilterKey> calls;
        // Declared apart from its creation because the callback captures it by reference and uses
        // it later, when a row is picked.
        AdminChipButton *chip = nullptr;
        chip = new AdminChipButton(
            { .icon = QStringLiteral("category"),
                .sheet = { .name = QStringLiteral("kind"),
                    .title = QStringLiteral("Type"),
                    .options = { { std::nullopt, QStringLiteral("All types") },
                        { QStringLiteral("vpn"), QStringLiteral("VPN") },
                        { QStringLiteral("tool"), QStringLiteral("Tool") } } },
                .marksChoice = true },
            [&](const AdminFilterKey &key) {
                calls << key;
                chip->setCurrent(key); // as the caller's cell would
            },
            &window);
        // Setting the key from outside must not run the callback: the dismissed row expects
        // `calls` to be empty despite this line.
        chip->setCurrent(QStringLiteral("tool"));
        window.show();
        QCOMPARE(chip->text(), QStringLiteral("Tool"));

        QTest::mouseClick(chip, Qt::LeftButton);
        BottomSheet *sheet = nullptr;
        // The sheet appears some time after the click, so the lookup is repeated. The extra
        // parentheses keep the assignment a single expression for the macro.
        QTRY_VERIFY((sheet = window.findChild<BottomSheet *>()));
        QVERIFY(chip->isChecked()); // the click does not toggle it
        // Rows are named after the sheet and the key, as in "kind:tool"; the row without a key is
        // "kind:any".
        const auto *current = sheet->findChild<QAbstractButton *>(QStringLiteral("kind:tool"));
        QCOMPARE(current->accessibleDescription(), QStringLiteral("Current"));
        QVERIFY(sheet->findChild<QAbstractButton *>(QStringLiteral("kind:vpn"))
                    ->accessibleDescription()
                    .isEmpty());
        if (row.isEmpty()) {
            sheet->closeWith();
        } else {
            sheet->findChild<QAbstractButton *>(row)->click();
        }
        QTRY_VERIFY(!window.findChild<BottomSheet *>());
        const AdminFilterKey key = picked == QLatin1String("-") ? AdminFilterKey() : picked;
        // One pick gives exactly one call, and dismissing gives none.
        QCOMPARE(calls, row.isEmpty() ? QList<AdminFilterKey>() : QList<AdminFilterKey> { key });
        QCOMPARE(chip->text(), label);
        QCOMPARE(chip->isChecked(), marked);
    }

    void deleteMarkShowsOnlyWhileAnOptionIsInForce()
    {
        QWidget window;
        window.resize(600, 600);
        QList<AdminFilterKey> calls;
        AdminChipButton *chip = nullptr;
        // `noneLabel` is what the chip reads without a key, in place of the "Any" that its sheet
        // row carries.
        chip = new AdminChipButton(
            { .sheet = { .name = QStringLiteral("product"),
                  .options = { { std::nullopt, QStringLiteral("Any") },
                      { QStringLiteral("1"), QStringLiteral("Code Helper") } } },
                .noneLabel = QStringLiteral("Product"),
                .marksChoice = true,
                .deletable = true },
            [&](const AdminFilterKey &key) {
                calls << key;
                chip->setCurrent(key);
            },
            &window);
        window.show();
        QToolButton *mark = chip->deleteMark();
        QVERIFY(mark);
        QCOMPARE(chip->text(), QStringLiteral("Product"));
        QVERIFY(!mark->isVisible());

        // A key the options lack reads its label, not the key.
        chip->setCurrent(QStringLiteral("2025-03-01"), QStringLiteral("Ends 2025-03-01"));
        QCOMPARE(chip->text(), QStringLiteral("Ends 2025-03-01"));
        QVERIFY(mark->isVisible());
        // The chip's geometry is in window coordinates, so the mark's centre is mapped out of the
        // chip before the two are compared.
        QVERIFY(chip->geometry().contains(chip->mapToParent(mark->geometry().center())));

        QTest::mouseClick(mark, Qt::LeftButton);
        // The mark reports the no-filter key once, through the same callback a picked row uses;
        // the callback then puts the chip back to its none label.
        QCOMPARE(calls, QList<AdminFilterKey> { std::nullopt });
        QVERIFY(!window.findChild<BottomSheet *>()); // no sheet for the mark
        QCOMPARE(chip->text(), QStringLiteral("Product"));
        QVERIFY(!chip->isChecked());
        QVERIFY(!mark->isVisible());
    }

    void aChipWithoutOptionsOpensNoSheet()
    {
        QWidget window;
        auto *chip = new AdminChipButton({ .sheet = { .name = QStringLiteral("user") },
                                             .noneLabel = QStringLiteral("Customer"),
                                             .deletable = true },
            {}, &window);
        // With no options to look the key up in, the label has to come along with it.
        chip->setCurrent(QStringLiteral("30"), QStringLiteral("Amina"));
        window.show();
        QTest::mouseClick(chip, Qt::LeftButton);
        QTest::mouseClick(chip, Qt::LeftButton); // a sheet would be rising by now
        QVERIFY(!window.findChild<BottomSheet *>());
        QCOMPARE(chip->text(), QStringLiteral("Amina"));
    }
};

// The moc include below is needed because classes with Q_OBJECT are defined in this .cpp and not
// in a header.
ZELQA_TEST(AdminListKitTest);
#include "admin_list_kit_test.moc"
