/*
 * Checks the admin detail page through a small subclass whose record comes from a provider steered
 * by two globals. Each page test sets g_fails and g_name before it creates a page, and changes
 * g_fails before a reload. RecordPage fills its column from the loaded record and decides there
 * whether the title action is offered, while the bottom bar is made once in its constructor. The
 * tests follow the page through loading, error and data and check which parts are visible. The
 * last one builds fact rows on a bare AdminDetailColumn, without page or provider.
 */
#include "core/api_exception.h"
#include "features/admin/admin_detail_page.h"
#include "features/admin/admin_row.h"
#include "support/test_registry.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"

#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace admin_detail_page_test {

// What the next load gives: a record with this name, or a failure.
QString g_name = QStringLiteral("Amina");
bool g_fails = false;

const FutureProvider<QString> recordProvider([](Ref) -> QCoro::Task<QString> {
    // Answers from the event loop, so a page is seen loading first.
    const std::chrono::milliseconds later(0);
    co_await QCoro::sleepFor(later);
    // Both globals are read after the wait, so a run uses the values they have when it resumes,
    // not those from the moment it was started.
    if (g_fails) {
        throw ApiException(QStringLiteral("Server down."), 503);
    }
    // Returning a local copy leaves the global's text in place for the next load.
    QString name = g_name;
    co_return name;
});

/// A record's page whose record offers the title actions unless it is named "Locked".
class RecordPage : public AdminDetailPage
{
public:
    RecordPage()
        : AdminDetailPage(QStringLiteral("Record"))
    {
        edit = addTitleAction(QStringLiteral("edit"), QStringLiteral("Edit"), [] {});
        // The action above is added once, whereas this builder runs with a loaded record, so the
        // offer is decided anew from the record's name.
        watch(recordProvider, [this](const QString &name, AdminDetailColumn &column) {
            offerTitleActions(name != QLatin1String("Locked"));
            column.addTitle(name);
            // The count is kept on the page rather than with the button, so it does not depend on
            // how long a built button lives.
            column.addFootButton(
                QStringLiteral("Delete"), QStringLiteral("delete"), [this] { ++deletes; });
        });
        bar = new QLabel(QStringLiteral("typed"));
        setBottomBar(bar);
    }

    // Takes the first QuibButton found under the page, and gives null while there is none, which
    // is why the caller waits for it. The retry button of a failed load is a QuibButton too, so
    // this is meant for a page that shows its record.
    [[nodiscard]] QuibButton *footButton() const { return findChild<QuibButton *>(); }

    QToolButton *edit;
    QLabel *bar;
    int deletes = 0;
};

} // namespace admin_detail_page_test

using namespace admin_detail_page_test;

class AdminDetailPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleActionsShowOnlyWithARecordThatOffersThem_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("actions");
        QTest::newRow("loaded") << false << "Amina" << true;
        QTest::newRow("loaded, not offered") << false << "Locked" << false;
        QTest::newRow("failed") << true << "Amina" << false;
    }
    void titleActionsShowOnlyWithARecordThatOffersThem()
    {
        QFETCH(bool, fails);
        QFETCH(QString, name);
        QFETCH(bool, actions);
        ProviderContainer container;
        g_fails = fails;
        g_name = name;
        RecordPage page;
        page.show();
        QVERIFY(!page.edit->isVisible()); // still loading
        QVERIFY(!page.bar->isVisible());
        // Waits for either outcome, since one row ends in an error and the other two in data.
        QTRY_VERIFY(page.view().shown() != AsyncValueViewBase::Shown::loading);
        QCOMPARE(page.edit->isVisible(), actions);
        // The bar depends on a record being shown, not on the offer: "Locked" hides the edit
        // action but keeps the bar.
        QCOMPARE(page.bar->isVisible(), !fails);
    }

    void retryShowsTheRecordAndAFailedRefreshHidesTheActionsAndTheBar()
    {
        ProviderContainer container;
        g_fails = true;
        g_name = QStringLiteral("Amina");
        RecordPage page;
        page.show();
        QTRY_COMPARE(page.view().shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(page.view().errorText(), QStringLiteral("Server down."));
        auto *retry = page.findChild<QuibButton *>(QStringLiteral("retry"));
        QVERIFY(retry);

        g_fails = false;
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(page.view().shown(), AsyncValueViewBase::Shown::data);
        QVERIFY(page.edit->isVisible());
        QVERIFY(page.bar->isVisible());

        g_fails = true;
        QTRY_VERIFY(!page.view().isRefreshing()); // the retry's run has ended
        page.view().refresh();
        QTRY_COMPARE(page.view().shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(!page.edit->isVisible());
        QVERIFY(!page.bar->isVisible()); // it acts on a record, and none is shown

        // The text is changed while the bar is hidden, so finding it again after the next load
        // proves that the same label came back with its content.
        page.bar->setText(QStringLiteral("typed meanwhile"));
        g_fails = false;
        QTRY_VERIFY(!page.view().isRefreshing());
        page.view().refresh();
        QTRY_COMPARE(page.view().shown(), AsyncValueViewBase::Shown::data);
        QVERIFY(page.bar->isVisible());
        QCOMPARE(page.bar->text(), QStringLiteral("typed meanwhile"));
    }

    void footButtonRunsAtFullWidth()
    {
        ProviderContainer container;
        g_fails = false;
        g_name = QStringLiteral("Amina");
        RecordPage page;
        page.resize(1200, 800);
        page.show();
        QTRY_VERIFY(page.footButton());
        QTRY_VERIFY(page.footButton()->isVisible());
        QCOMPARE(page.footButton()->variant(), QuibVariant::danger);
        // The layout settles in the event loop, so the width is retried. The button is measured
        // against the column, not the page, because the column is capped at kMaxWidth.
        QTRY_COMPARE(page.footButton()->width(), page.findChild<AdminDetailColumn *>()->width());
        QVERIFY(page.findChild<AdminDetailColumn *>()->width() <= AdminDetailPage::kMaxWidth);
        QTest::mouseClick(page.footButton(), Qt::LeftButton);
        QCOMPARE(page.deletes, 1);
    }

    void factsLeaveOutOnlyAbsentValues()
    {
        AdminDetailColumn column;
        // Four facts give three rows: std::nullopt drops "Notes", an empty string keeps "Email"
        // with nothing after it, and "Status" has a badge in place of its text.
        column.addFacts({ { QStringLiteral("Name"), QStringLiteral("Amina") },
            { QStringLiteral("Notes"), std::nullopt }, { QStringLiteral("Email"), QString() },
            { QStringLiteral("Status"), QString(),
                new QuibStatusBadge(QStringLiteral("active")) } });
        QStringList rows;
        for (AdminRow *row : column.findChildren<AdminRow *>()) {
            // A row with a badge is expected to have no value label, so the badge's status is read
            // instead; that is how "Status=active" comes about.
            rows << row->captionLabel()->text() + u'='
                    + (row->valueLabel() ? row->valueLabel()->text()
                                         : row->findChild<QuibStatusBadge *>()->status());
        }
        QCOMPARE(rows, (QStringList { "Name=Amina", "Email=", "Status=active" }));
    }
};

ZELQA_TEST(AdminDetailPageTest);
#include "admin_detail_page_test.moc"
