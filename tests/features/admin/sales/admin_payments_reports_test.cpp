/*
 * Covers the admin payment list and review, the proof pictures inside a review, and the reports
 * page. The payment tests open payment 5 on a fake server, answer the prompts and then check the
 * recorded requests; a finished review must reload the payment, its list and the orders. Proof
 * pictures are fetched through a ProofBytes object that is handed to each ProofImage, and they are
 * tested both inside the screen and on their own. The report tests pair small static calculations
 * with screens built from short replies, to show what appears when parts of a reply are missing.
 */
#include "data/admin/admin_repository.h"
#include "features/admin/payments/admin_payment_detail_screen.h"
#include "features/admin/payments/admin_payments_screen.h"
#include "features/admin/payments/proof_bytes.h"
#include "features/admin/payments/proof_image.h"
#include "features/admin/reports/admin_reports_screen.h"
#include "features/admin/reports/bar_chart.h"
#include "features/admin/reports/report_item_row.h"
#include "models/admin/admin_reports.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/stat_grid.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace admin_payments_reports_test {

// The id matches the /admin/payments/5 paths used below. Without a second argument the payment has
// no proofs, which is the case where the screen shows its "noProof" widget.
Json payment(const char *status, Json proofs = Json::array())
{
    return { { "data",
        { { "id", 5 }, { "title", "Code Helper" }, { "status", status }, { "proofs", proofs } } } };
}

// Finds a widget by object name and treats a hidden one like a missing one, so the tests need not
// know which way the screen uses.
bool shownIn(const QWidget &screen, const char *name)
{
    QWidget *found = screen.findChild<QWidget *>(QLatin1String(name));
    return found && found->isVisibleTo(&screen);
}

class AdminPaymentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pendingFirstAndAllSendsNoStatus()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/payments"),
            FakeReply::json({ { "data", Json::array() } }));
        AdminPaymentsScreen screen;
        screen.show();
        // The count is exact: opening the list must send a single request, already with the
        // pending filter, and not an unfiltered one before it.
        QTRY_COMPARE(app.server.requestCount(), 1);
        QCOMPARE(app.server.lastRequest().queryValue(QStringLiteral("status")),
            QStringLiteral("pending"));
        // Chip 0 stands for all and chip 1 for pending, so the starting chip must agree with the
        // query just checked.
        QVERIFY(screen.statusBar()->chips().at(1)->isChecked());
        QTest::mouseClick(screen.statusBar()->chips().at(0), Qt::LeftButton);
        // "All" is stored as an absent value. The request then has no status parameter at all, not
        // one with an empty value.
        QCOMPARE(app.container.read(adminPaymentFilterProvider), std::nullopt);
        QTRY_COMPARE(app.server.requestCount(), 2);
        QVERIFY(app.server.lastRequest().queryValues(QStringLiteral("status")).isEmpty());
    }

    void buttonsShowOnlyWhilePending_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("shown");
        // Only a pending payment can still be decided, so the two review buttons go together and
        // vanish once it is approved or rejected.
        QTest::newRow("pending") << "pending" << true;
        QTest::newRow("approved") << "approved" << false;
        QTest::newRow("rejected") << "rejected" << false;
    }

    void buttonsShowOnlyWhilePending()
    {
        QFETCH(QString, status);
        QFETCH(bool, shown);
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/payments/5"),
            FakeReply::json(payment(status.toUtf8().constData())));
        AdminPaymentDetailScreen screen(5);
        screen.show();
        QTRY_VERIFY(screen.view().shown() == AsyncValueViewBase::Shown::data);
        QCOMPARE(shownIn(screen, "approvePayment"), shown);
        QCOMPARE(shownIn(screen, "rejectPayment"), shown);
        // Holds for every row, since these payments are built without proofs and the status has no
        // part in it.
        QVERIFY(shownIn(screen, "noProof"));
    }

    void rejectSendsTheReasonOnlyWhenGiven_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("body");
        // The reason is optional here. Spaces are trimmed to nothing and the key is then left out,
        // giving {} and not an empty reason; the prompt still goes through, unlike the one for
        // deleting an order.
        QTest::newRow("empty") << "  " << QByteArray("{}");
        QTest::newRow("reason") << " Blurry " << QByteArray(R"({"reason":"Blurry"})");
    }

    void rejectSendsTheReasonOnlyWhenGiven()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, body);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/payments/5"),
            FakeReply::json(payment("pending")));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/payments/5/reject"),
            FakeReply::json({}));
        auto *screen = new AdminPaymentDetailScreen(5);
        shown.navigator.open(screen);
        QTRY_VERIFY(screen->view().shown() == AsyncValueViewBase::Shown::data);
        screen->reject();
        QTRY_VERIFY(shown.sheet());
        shown.sheet()->findChild<QPlainTextEdit *>()->setPlainText(typed);
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Payment rejected.")));
        const auto posts = app.server.requests(
            QStringLiteral("POST"), QStringLiteral("/admin/payments/5/reject"));
        QCOMPARE(posts.size(), 1);
        // Both sides are compared as parsed JSON, so spacing in the body does not matter.
        QCOMPARE(posts.first().json(), Json::parse(body.toStdString()));
    }

    void reviewReloadsThePaymentItsListAndTheOrders()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/payments/5"),
            FakeReply::json(payment("pending")));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/payments"),
            FakeReply::json({ { "data", Json::array() } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders"),
            FakeReply::json({ { "data", Json::array() } }));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/payments/5/approve"),
            FakeReply::json({}));
        // The lists are watched, as the shell's kept screens watch them.
        const ProviderSubscription list = app.container.listen(adminPaymentsProvider, [] {});
        // The orders are watched as well, because approving a payment changes its order. Both
        // subscriptions must live until the final counts.
        const ProviderSubscription orders = app.container.listen(adminOrdersProvider, [] {});
        auto *screen = new AdminPaymentDetailScreen(5);
        shown.navigator.open(screen);
        QTRY_VERIFY(screen->view().shown() == AsyncValueViewBase::Shown::data);
        // Waits for one request from each list first. Without this starting point, a slow first
        // load could pass for the reload expected after the approval.
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/orders")).size(), 1);
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/payments")).size(),
            1);
        screen->approve();
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Payment approved.")));
        // The payment, its list and the orders each go from one GET to two. Any one of them left
        // out would keep showing the state before the review.
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/payments/5")).size(),
            2);
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/payments")).size(),
            2);
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/orders")).size(), 2);
    }

    void dismissingTheApprovalSendsNothing()
    {
        TestApp app;
        ShownNavigator shown;
        const QString review = QStringLiteral("/admin/payments/5");
        app.server.on(QStringLiteral("GET"), review, FakeReply::json(payment("pending")));
        auto *screen = new AdminPaymentDetailScreen(5);
        shown.navigator.open(screen);
        QTRY_VERIFY(screen->view().shown() == AsyncValueViewBase::Shown::data);
        // Tries both ways out of the prompt, first its cancel button and then Escape. Neither may
        // count as consent.
        screen->approve();
        shown.answer("promptCancel");
        screen->approve();
        QTRY_VERIFY(shown.sheet());
        QTest::keyClick(shown.sheet(), Qt::Key_Escape);
        QTRY_VERIFY(!shown.prompt());
        // Gives events that are already queued a chance to run, so that a request sent late would
        // be on record before the check for none.
        QTest::qWait(0);
        QVERIFY(app.server.requests(QStringLiteral("POST"), review + QStringLiteral("/approve"))
                    .isEmpty());
        // Still the one GET from opening: a dismissed prompt must not reload the payment either.
        QCOMPARE(app.server.requests(QStringLiteral("GET"), review).size(), 1);
        auto *approve = screen->findChild<QuibButton *>(QStringLiteral("approvePayment"));
        // The button must not be left busy after a dismissal, or the payment could not be approved
        // on a later try.
        QVERIFY(approve && !approve->isBusy());
    }

    // The review's cards are made again with every reload of the payment; the picture is
    // asked for once, whether it had arrived or was still on its way.
    void aProofIsFetchedOnceAcrossReloads_data()
    {
        QTest::addColumn<bool>("whileLoading");
        QTest::newRow("after it arrived") << false;
        QTest::newRow("while on its way") << true;
    }

    void aProofIsFetchedOnceAcrossReloads()
    {
        QFETCH(bool, whileLoading);
        TestApp app;
        ShownNavigator shown;
        const QString review = QStringLiteral("/admin/payments/5");
        const Json proof = { { "id", 1 }, { "path", "/proofs/1" } };
        app.server.on(QStringLiteral("GET"), review,
            FakeReply::json(payment("pending", Json::array({ proof }))));
        FakeReply picture = FakeReply::raw(pngBytes(QSize(40, 20)), "image/png");
        if (whileLoading) {
            // The delay keeps the picture on its way while the reloads below replace the card that
            // asked for it.
            picture.after(std::chrono::milliseconds(300));
        }
        app.server.on(QStringLiteral("GET"), QStringLiteral("/proofs/1"), picture);
        auto *screen = new AdminPaymentDetailScreen(5);
        shown.navigator.open(screen);
        // Looks for the proof card that is visible now. A lookup by type alone could also return a
        // card that is no longer shown. The result is null while there is none, so callers wait
        // for it.
        const auto shownProof = [screen]() -> ProofImage * {
            for (ProofImage *proof : screen->findChildren<ProofImage *>()) {
                if (proof->isVisibleTo(screen)) {
                    return proof;
                }
            }
            return nullptr;
        };
        QTRY_VERIFY(shownProof());
        // In this case the picture has to be there before the first reload; otherwise both rows
        // would test the same thing.
        if (!whileLoading) {
            QTRY_VERIFY(!shownProof()->image().isNull());
        }
        // Counts from 2 because opening the screen was the first GET. The loop variable is thus
        // also the total expected after each reload.
        for (int reload = 2; reload <= 3; ++reload) {
            // Held in a QPointer because the reload may destroy this card. It then becomes null,
            // whereas a raw pointer could match a new card placed at the same address.
            const QPointer<ProofImage> before = shownProof();
            app.container.invalidate(adminPaymentProvider(5));
            QTRY_COMPARE(app.server.requests(QStringLiteral("GET"), review).size(), reload);
            QTRY_VERIFY(shownProof() && shownProof() != before);
        }
        QTRY_COMPARE(shownProof()->image().size(), QSize(40, 20));
        // Three loads of the payment, and one request for the picture. The cards come and go, so
        // the bytes and any fetch under way have to outlive them.
        QCOMPARE(app.server.requests(QStringLiteral("GET"), QStringLiteral("/proofs/1")).size(), 1);
    }

    void proofFailuresStayInTheirCard_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failure");
        QTest::newRow("404") << "/proofs/404"
                             << "Could not load proof: Request failed (404).";
        // The reply claims to be image/png but holds plain text. The claim is not enough: the
        // bytes have to decode as a picture.
        QTest::newRow("not a picture") << "/proofs/text"
                                       << "Could not load proof: The file is not a picture.";
        // This address is turned down before anything is sent, which the test confirms by a
        // request count of 0.
        QTest::newRow("refused address") << "ftp://example.com/p.png"
                                         << "Could not load proof: This proof cannot be shown: its "
                                            "address is invalid.";
    }

    void proofFailuresStayInTheirCard()
    {
        QFETCH(QString, path);
        QFETCH(QString, failure);
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/proofs/404"), FakeReply::empty(404));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/proofs/text"),
            FakeReply::raw("not a picture", "image/png"));
        // Declared before the image that uses it, so that it is destroyed after the image.
        ProofBytes bytes;
        ProofImage proof(path, QString(), bytes);
        proof.show();
        // The failure label exists only once loading has failed, so waiting for it is also waiting
        // for the outcome.
        QTRY_VERIFY(proof.failureLabel());
        QCOMPARE(proof.failureLabel()->text(), failure);
        QVERIFY(!proof.captionLabel()); // an empty caption shows nothing
        if (path.startsWith(QLatin1String("ftp"))) {
            QCOMPARE(app.server.requestCount(), 0);
        }
    }

    void proofShowsItsPicture()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/proofs/1"),
            FakeReply::raw(pngBytes(QSize(40, 20)), "image/png"));
        ProofBytes bytes;
        ProofImage proof(QStringLiteral("/proofs/1"), QStringLiteral("Receipt"), bytes);
        proof.show();
        // The size proves that the served picture was decoded: 40 by 20 is what pngBytes was asked
        // for.
        QTRY_COMPARE(proof.image().size(), QSize(40, 20));
        QCOMPARE(proof.captionLabel()->text(), QStringLiteral("Receipt"));
        QVERIFY(!proof.failureLabel());
    }

    // The whole picture opens centred over the window, inside it.
    void proofViewerOpensOverItsWindow()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/proofs/1"),
            FakeReply::raw(pngBytes(QSize(40, 20)), "image/png"));
        QWidget window;
        // A fixed place and size give the viewer a known frame. With this geometry the centre is
        // at (599, 449), as QRect rounds down.
        window.setGeometry(100, 100, 1000, 700);
        ProofBytes bytes;
        auto *proof = new ProofImage(QStringLiteral("/proofs/1"), std::nullopt, bytes, &window);
        window.show();
        // The viewer is opened only after the picture has arrived, since it is the whole picture
        // that it shows.
        QTRY_VERIFY(!proof->image().isNull());
        proof->openViewer();
        QDialog *viewer = nullptr;
        QTRY_VERIFY((viewer = window.findChild<QDialog *>(QStringLiteral("proofViewer")))
            && viewer->isVisible());
        QVERIFY(window.geometry().contains(viewer->geometry()));
        const QPoint off = viewer->geometry().center() - window.geometry().center();
        // Allows for rounding when centring. The distance is the sum of both offsets, so 2 and 2
        // still pass, while 3 and 2 do not. The message prints them on failure.
        QVERIFY2(off.manhattanLength() <= 4,
            qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));
        viewer->close();
    }
};

class AdminReportsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Shares are parts of the full bar height, from 0 to 1. The rows fit a scale of the largest
    // value but at least 1: 200 and 50 give 1 and 0.25, while 0.5 stays 0.5 and does not fill the
    // chart. All zeros must not divide by zero, and a negative value becomes 0.
    void barShares_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("shares");
        QTest::newRow("all zero") << QList<double> { 0, 0, 0 } << QList<double> { 0, 0, 0 };
        QTest::newRow("below one") << QList<double> { 0.5, 0 } << QList<double> { 0.5, 0 };
        QTest::newRow("200 and 50") << QList<double> { 200, 50 } << QList<double> { 1, 0.25 };
        QTest::newRow("negative") << QList<double> { -10, 10 } << QList<double> { 0, 1 };
    }

    void barShares()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, shares);
        QList<BarChart::Bar> bars;
        for (double value : values) {
            bars.append({ QStringLiteral("m"), value, QString() });
        }
        // The scale is worked out once from all the bars and then used for each of them, so that
        // their heights can be compared.
        const double scale = BarChart::scaleOf(bars);
        QList<double> got;
        for (double value : values) {
            got << BarChart::shareOf(value, scale);
        }
        QCOMPARE(got, shares);
    }

    void metricColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The number of columns grows with the width and stops at four, so 2000 gives no more than
        // 800.
        QTest::newRow("150") << 150 << 1;
        QTest::newRow("450") << 450 << 2;
        QTest::newRow("800") << 800 << 4;
        QTest::newRow("2000") << 2000 << 4;
    }

    void metricColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/reports"),
            FakeReply::json({ { "metrics", { { { "label", "Orders" }, { "value", 3 } } } } }));
        AdminReportsScreen screen;
        screen.show();
        StatGrid *grid = nullptr;
        QTRY_VERIFY((grid = screen.findChild<StatGrid *>(QStringLiteral("metricGrid"))));
        // The width is passed in directly, so the test need not resize the screen. The geometry
        // comes from the real grid, which ties the expected columns to the settings the page uses.
        QCOMPARE(StatGrid::columnsFor(width, grid->gridGeometry()), columns);
        QCOMPARE(grid->gridGeometry().rowHeight, std::optional(104));
    }

    void periodChipFollowsTheReply_data()
    {
        QTest::addColumn<int>("months"); // -1: none in the reply
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("caption");
        // Without months in the reply the page falls back to 6, in both the chip and the caption.
        QTest::newRow("absent") << -1 << "6"
                                << "Revenue · 6 months";
        QTest::newRow("12") << 12 << "12"
                            << "Revenue · 12 months";
        // No chip stands for 5 months, so none is selected, yet the caption still names the period
        // that the reply covers.
        QTest::newRow("5") << 5 << ""
                           << "Revenue · 5 months";
    }

    void periodChipFollowsTheReply()
    {
        QFETCH(int, months);
        QFETCH(QString, chip);
        QFETCH(QString, caption);
        TestApp app;
        Json reply = Json::object();
        if (months >= 0) {
            reply["months"] = months;
        }
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/admin/reports"), FakeReply::json(reply));
        AdminReportsScreen screen;
        screen.show();
        AdminFilterBar *chips = nullptr;
        QTRY_VERIFY((chips = screen.findChild<AdminFilterBar *>(QStringLiteral("periodChips"))));
        // The selection is optional. An absent one is turned into an empty string to match the
        // table.
        QCOMPARE(chips->selected().value_or(QString()), chip);
        QCOMPARE(screen.findChild<QWidget *>(QStringLiteral("revenueTotal"))
                     ->findChild<QLabel *>(QStringLiteral("totalCaption"))
                     ->text(),
            caption);
        // The reply has no tools or subscriptions, so these sections are not made at all. The top
        // products section is there even without data.
        QVERIFY(!screen.findChild<QWidget *>(QStringLiteral("researchTools")));
        QVERIFY(!screen.findChild<QWidget *>(QStringLiteral("subscriptionsAndAccounts")));
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("topProducts")));

        // The fourth chip is the one for 24 months. The provider changes with the click, and the
        // new request then carries the same number.
        QTest::mouseClick(chips->chips().at(3), Qt::LeftButton);
        QCOMPARE(app.container.read(adminReportsMonthsProvider), 24);
        QTRY_COMPARE(
            app.server.lastRequest().queryValue(QStringLiteral("months")), QStringLiteral("24"));
    }

    void itemSubtitle_data()
    {
        QTest::addColumn<QString>("status"); // "-" for none
        QTest::addColumn<QString>("subtitle");
        // Published is the normal state and goes unmentioned. Another status, such as archived, is
        // added after the counts.
        QTest::newRow("published") << "published"
                                   << "4 orders · 1 subs";
        QTest::newRow("archived") << "archived"
                                  << "4 orders · 1 subs · archived";
        QTest::newRow("none") << "-"
                              << "4 orders · 1 subs";
    }

    void itemSubtitle()
    {
        QFETCH(QString, status);
        QFETCH(QString, subtitle);
        AdminProductStat item;
        // For "-" the status is left unset, which must read the same as published.
        if (status != QLatin1String("-")) {
            item.status = AdminProductStat::statusOf(status);
        }
        QCOMPARE(ReportItemRow::subtitleOf(item, QStringLiteral("4 orders · 1 subs")), subtitle);
    }

    void sectionsShowWithTheirData()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/reports"),
            FakeReply::json(Json::parse(R"({"tools": [{"name": "Citer", "orders": 2}],
                                                       "subscriptions": {"active": 3}})")));
        AdminReportsScreen screen;
        screen.show();
        QTRY_VERIFY(screen.view().shown() != AsyncValueViewBase::Shown::loading);
        // Waiting only for loading to end, and then comparing the error text, makes a failed load
        // report its message instead of a bare timeout.
        QCOMPARE(screen.view().errorText(), QString());
        // Tools and subscriptions are in this reply, so their sections appear. Revenue and orders
        // are not, and their places are taken by the widgets for having none.
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("researchTools")));
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("subscriptionsAndAccounts")));
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("noRevenue")));
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("noOrders")));
    }
};

// Both classes are registered here, and the single .moc include below serves the two of them.
ZELQA_TEST(AdminPaymentsTest);
ZELQA_TEST(AdminReportsTest);

} // namespace admin_payments_reports_test
#include "admin_payments_reports_test.moc"
