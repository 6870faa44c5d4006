/*
 * Tests the admin pages for shared accounts: the list with its status filter, the detail page with
 * reveal and archive, and the form that creates or edits an account, along with the cost helpers
 * and the masked credentials input. The screen tests script the server first, because a screen
 * starts loading when it opens, and then open it on a ShownNavigator. Prompts are answered through
 * shown.answer with the name of the button to press. Outcomes are read from the widgets, the
 * notices and the recorded requests, with polling wherever a reply is involved.
 */
#include "data/admin/admin_accounts_repository.h"
#include "features/admin/accounts/account_detail_screen.h"
#include "features/admin/accounts/account_form_screen.h"
#include "features/admin/accounts/account_form_values.h"
#include "features/admin/accounts/admin_accounts_screen.h"
#include "features/admin/accounts/credentials_input.h"
#include "features/admin/accounts/masked_text_edit.h"
#include "features/admin/accounts/vault_product_picker.h"
#include "features/admin/admin_date_dialog.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/admin_row.h"
#include "support/log_capture.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_button.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>

namespace account_screens_test {

// The complete account that the tests copy and alter. Its id 5 appears in the scripted paths,
// product 2 is the first entry of kProducts, and the end day is 30 days after the purchase.
const Json kAccount = { { "id", 5 }, { "name", "Studio shared" }, { "product", "Image Studio" },
    { "product_id", 2 }, { "status", "available" }, { "has_credentials", true },
    { "plan_name", "Creator" }, { "purchased_at", "2025-03-01" }, { "expires_at", "2025-03-31" },
    { "cost", 300 }, { "cost_currency", "KES" }, { "auto_renew", true } };

// Index 0 is product 2 and index 1 is product 3. Product 9 is absent, which the unknown product
// row of formSends relies on.
const Json kProducts = { { "data",
    { { "products",
        { { { "id", 2 }, { "name", "Image Studio" } },
            { { "id", 3 }, { "name", "Code Helper" } } } } } } };

int requestsTo(TestApp &app, const char *method, const QString &path)
{
    return int(app.server.requests(QLatin1String(method), path).size());
}

/// Every label text of the running application.
QStringList everyLabel()
{
    QStringList texts;
    // allWidgets also returns hidden widgets and those outside the current page, so a text that
    // lives on in a page not yet deleted is found too.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            texts << label->text();
        }
    }
    return texts;
}

// Only the id is taken from the account, which must have one; everything else shown comes from the
// server's reply. The returned pointer is not to be used once the page is popped.
AccountDetailScreen *openDetail(ShownNavigator &shown, const Json &account)
{
    auto *screen = new AccountDetailScreen(account["id"].get<qint64>());
    shown.navigator.open(screen);
    return screen;
}

/// The form for `account` (null: a new one), once its products are listed.
AccountFormScreen *openForm(ShownNavigator &shown, const Json &account)
{
    // The explicit std::optional gives both branches of the conditional a common type with
    // std::nullopt.
    auto *form = new AccountFormScreen(
        account.is_null() ? std::nullopt : std::optional(VaultAccount::fromJson(account)));
    shown.navigator.open(form);
    return form;
}

} // namespace account_screens_test

using namespace account_screens_test;

class AccountScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listFiltersByStatus()
    {
        TestApp app;
        ShownNavigator shown;
        Json bare = kAccount;
        bare["has_credentials"] = false;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts"),
            FakeReply::json({ { "data", { bare } } }));
        // Set before the screen is built, so the very first request must already carry the status.
        app.container.set(vaultStatusFilterProvider, std::optional(QStringLiteral("suspended")));
        auto *screen = new AdminAccountsScreen;
        shown.navigator.open(screen);
        QTRY_VERIFY(screen->list());
        QCOMPARE(screen->model()->index(0, 0).data().toString(),
            QStringLiteral("Studio shared, Image Studio · no credentials"));
        QCOMPARE(app.server.lastRequest().queryValue(QStringLiteral("status")),
            QStringLiteral("suspended"));

        QTest::mouseClick(screen->filterBar()->chips().at(5), Qt::LeftButton); // "Archived"
        // Waiting for the count comes first: until the new request is recorded, lastRequest would
        // still return the previous one.
        QTRY_COMPARE(requestsTo(app, "GET", QStringLiteral("/admin/accounts")), 2);
        QCOMPARE(app.server.lastRequest().queryValue(QStringLiteral("status")),
            QStringLiteral("archived"));
        QTest::mouseClick(screen->filterBar()->chips().at(0), Qt::LeftButton); // "All"
        QTRY_COMPARE(requestsTo(app, "GET", QStringLiteral("/admin/accounts")), 3);
        // "All" must leave the status parameter out altogether, not send it empty.
        QVERIFY(app.server.lastRequest().query.isEmpty());
    }

    void detailShowsTheAccount_data()
    {
        QTest::addColumn<Json>("account");
        // Each entry is "caption=value", in the order in which the rows stand on the page.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("revealable");
        QTest::addColumn<bool>("archivable");

        // Has neither a product nor a has_credentials key, so the page must fall back to a dash
        // and "None".
        Json bare = { { "id", 5 }, { "name", "Seat" }, { "status", "assigned" } };
        Json archived = kAccount;
        archived["status"] = "archived";
        // An empty description still gets its "Notes" row, while kAccount, which has no
        // description at all, gets none.
        archived["description"] = "";
        Json suspended = kAccount;
        suspended["status"] = "suspended";
        QTest::newRow("available, with credentials")
            << kAccount << QStringList { "Product=Image Studio", "Credentials=Stored (encrypted)" }
            << true << true;
        QTest::newRow("assigned, without credentials")
            << bare << QStringList { "Product=—", "Credentials=None" } << false << false;
        QTest::newRow("archived, empty notes are notes")
            << archived
            << QStringList { "Product=Image Studio", "Notes=", "Credentials=Stored (encrypted)" }
            << true << false;
        QTest::newRow("suspended")
            << suspended << QStringList { "Product=Image Studio", "Credentials=Stored (encrypted)" }
            << true << true;
    }

    void detailShowsTheAccount()
    {
        QFETCH(Json, account);
        QFETCH(QStringList, rows);
        QFETCH(bool, revealable);
        QFETCH(bool, archivable);

        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/5"),
            FakeReply::json({ { "data", account } }));
        AccountDetailScreen *screen = openDetail(shown, account);
        // The rows exist only once the data has arrived, so collecting them earlier would find
        // nothing.
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        QStringList shownRows;
        for (auto *row : screen->findChildren<AdminRow *>()) {
            shownRows << row->captionLabel()->text() + u'=' + row->valueLabel()->text();
        }
        QCOMPARE(shownRows, rows);
        // The screen returns a null pointer for a button it does not offer.
        QCOMPARE(bool(screen->revealButton()), revealable);
        QCOMPARE(bool(screen->archiveButton()), archivable);
    }

    void revealAsksFirst_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status"); // of the reveal reply; 0: no request expected
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("shownText"); // empty: the button stays
        QTest::addColumn<QString>("notice");

        QTest::newRow("cancelled") << QByteArray("promptCancel") << 0 << Json() << ""
                                   << "";
        QTest::newRow("shown") << QByteArray("promptConfirm") << 200
                               << Json { { "data", { { "credentials", "studio@x / pw" } } } }
                               << "studio@x / pw"
                               << "";
        // The reply succeeds but has no credentials key; the page must say "(empty)" so that the
        // reveal still shows a result.
        QTest::newRow("nothing stored") << QByteArray("promptConfirm") << 200
                                        << Json { { "data", Json::object() } } << "(empty)"
                                        << "";
        // The server's own message becomes the notice, and the button stays for another try.
        QTest::newRow("refused") << QByteArray("promptConfirm") << 403
                                 << Json { { "message", "Not allowed." } } << ""
                                 << "Not allowed.";
    }

    void revealAsksFirst()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(Json, reply);
        QFETCH(QString, shownText);
        QFETCH(QString, notice);

        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/5"),
            FakeReply::json({ { "data", kAccount } }));
        // For the cancelled row this would be a reply with status 0, but that row expects that it
        // is never requested.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/accounts/5/reveal"),
            FakeReply::json(reply, status));
        AccountDetailScreen *screen = openDetail(shown, kAccount);
        QTRY_VERIFY(screen->revealButton());
        QTest::mouseClick(screen->revealButton(), Qt::LeftButton);
        shown.answer(answer.constData());
        // After a cancel there is no reply to wait for, so the checks follow at once: no request,
        // and the button present and idle.
        if (status == 0) {
            QCOMPARE(requestsTo(app, "POST", QStringLiteral("/admin/accounts/5/reveal")), 0);
            QVERIFY(screen->revealButton() && !screen->revealButton()->isBusy());
            return;
        }
        QTRY_COMPARE(requestsTo(app, "POST", QStringLiteral("/admin/accounts/5/reveal")), 1);
        // An empty text stands for the refused case: the notice appears, the button is ready again
        // and nothing is revealed.
        if (shownText.isEmpty()) {
            QTRY_VERIFY(shown.noticeShown(notice));
            QVERIFY(screen->revealButton() && !screen->revealButton()->isBusy());
            QVERIFY(!screen->revealedText());
            return;
        }
        QTRY_VERIFY(screen->revealedText());
        QCOMPARE(screen->revealedText()->text(), shownText);
        // The revealed text takes the place of the button.
        QVERIFY(!screen->revealButton());
    }

    void revealedTextStaysOnlyInItsPage()
    {
        const QString secret = QStringLiteral("vault-user / Pw-9931-secret");
        // Built before the app, so that it is there for whatever the app and the navigator log.
        LogCapture log;
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/5"),
            FakeReply::json({ { "data", kAccount } }));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/accounts/5/reveal"),
            FakeReply::json({ { "data", { { "credentials", secret.toStdString() } } } }));
        AccountDetailScreen *screen = openDetail(shown, kAccount);
        QTRY_VERIFY(screen->revealButton());
        QTest::mouseClick(screen->revealButton(), Qt::LeftButton);
        shown.answer("promptConfirm");
        QTRY_VERIFY(screen->revealedText());

        // A reload of the account keeps it in place.
        app.container.invalidate(vaultAccountProvider(5));
        // Waits for the second GET and then for the refresh to end; checking sooner could look at
        // the page as it was before the reload. The account reply does not contain the
        // credentials, so the page itself has to hold on to the text.
        QTRY_COMPARE(requestsTo(app, "GET", QStringLiteral("/admin/accounts/5")), 2);
        QTRY_VERIFY(!screen->view().isRefreshing());
        QTRY_VERIFY(screen->revealedText());
        QCOMPARE(screen->revealedText()->text(), secret);

        shown.navigator.pop();
        // The popped page may be deleted a little later, so this polls until no label in the
        // application holds the text. The old screen pointer must not be used from here on.
        QTRY_VERIFY(everyLabel().indexOf(secret) < 0);
        for (const QString &line : std::as_const(LogCapture::lines())) {
            // Searches for a part of the text, so a log line that holds only a piece of it fails
            // as well.
            QVERIFY2(!line.contains(QStringLiteral("Pw-9931")), qPrintable(line));
        }

        // A newly opened page starts without the text and offers the button, so the reveal has to
        // be confirmed again.
        AccountDetailScreen *again = openDetail(shown, kAccount);
        QTRY_VERIFY(again->revealButton());
        QVERIFY(!again->revealedText());
    }

    void archiveAsksThenReloads()
    {
        TestApp app;
        ShownNavigator shown;
        // Shared by both handlers; being atomic, it can be set and read whichever thread they run
        // on.
        std::atomic<bool> archived = false;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/5"),
            [&archived](const RecordedRequest &) {
                Json account = kAccount;
                // The status changes only in replies sent after the archive request, so the button
                // can disappear only if the screen loads the account again.
                if (archived) {
                    account["status"] = "archived";
                }
                return FakeReply::json({ { "data", account } });
            });
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/accounts/5/archive"),
            [&archived](const RecordedRequest &) {
                archived = true;
                return FakeReply::json({ { "message", "Archived" } });
            });
        AccountDetailScreen *screen = openDetail(shown, kAccount);
        QTRY_VERIFY(screen->archiveButton());

        QTest::mouseClick(screen->archiveButton(), Qt::LeftButton);
        shown.answer("promptCancel");
        QCOMPARE(requestsTo(app, "POST", QStringLiteral("/admin/accounts/5/archive")), 0);

        QTest::mouseClick(screen->archiveButton(), Qt::LeftButton);
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Account archived.")));
        QTRY_VERIFY(!screen->archiveButton());
        // The first load and the reload after archiving; the cancelled prompt must not have caused
        // one.
        QCOMPARE(requestsTo(app, "GET", QStringLiteral("/admin/accounts/5")), 2);
    }

    void costTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // "null" for none

        // The comma is a grouping mark, not a decimal one: "1,250.5" is one thousand two hundred
        // and fifty and a half.
        QTest::newRow("grouped") << "1,250.5"
                                 << "1250.5";
        QTest::newRow("blanks around") << "  300 "
                                       << "300";
        QTest::newRow("empty") << ""
                               << "null";
        QTest::newRow("letters") << "ten"
                                 << "null";
        QTest::newRow("not a number") << "nan"
                                      << "null";
        QTest::newRow("infinite") << "inf"
                                  << "null";
        // Beyond the range of a double, which ends near 1.8e308, so it must count as no cost.
        QTest::newRow("too large for a number") << "1e999"
                                                << "null";
    }

    void costTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        const std::optional<double> cost = account_form::readCost(typed);
        // Format 'g' with 17 digits tells any two doubles apart and drops trailing zeros, so 300
        // prints as "300".
        QCOMPARE(cost ? QString::number(*cost, 'g', 17) : QStringLiteral("null"), sent);
    }

    // Two decimals are used unless they would change the value: 19.5 becomes "19.50", but 19.999
    // would turn into "20.00" and so keeps its own digits.
    void costStartsAsStored_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << 1250.0 << "1250.00";
        QTest::newRow("cents") << 19.5 << "19.50";
        QTest::newRow("finer than cents stays as it is") << 19.999 << "19.999";
    }

    void costStartsAsStored()
    {
        QFETCH(double, cost);
        QFETCH(QString, text);
        QCOMPARE(account_form::costText(cost), text);
        // Reading the text back must give the same number, or saving an untouched form would alter
        // the stored cost.
        QCOMPARE(account_form::readCost(text), std::optional(cost));
    }

    // An empty credentials or cost column leaves that field untouched, and only the keys listed in
    // expected are compared.
    void formSends_data()
    {
        QTest::addColumn<Json>("account"); // null: create
        QTest::addColumn<QString>("credentials");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<Json>("expected"); // the keys checked, as sent

        QTest::newRow("edit unchanged: cost, currency, days and flags back as they were")
            << kAccount << ""
            << ""
            << Json { { "product_id", 2 }, { "name", "Studio shared" }, { "plan_name", "Creator" },
                   { "cost", 300.0 }, { "cost_currency", "KES" }, { "purchased_at", "2025-03-01" },
                   { "expires_at", "2025-03-31" }, { "auto_renew", true },
                   { "status", "available" } };
        Json noCurrency = kAccount;
        noCurrency.erase("cost_currency");
        noCurrency["cost"] = 19.999;
        QTest::newRow("edit: no currency starts on dollars; fine cost kept")
            << noCurrency << ""
            << "" << Json { { "cost_currency", "USD" }, { "cost", 19.999 } };
        // Blanks and line breaks alone count as nothing typed. The null expected here is met by a
        // null in the body as well as by a missing key.
        QTest::newRow("edit: credentials of blanks keep the stored ones")
            << kAccount << "   \n "
            << "" << Json { { "credentials", nullptr } };
        // Only the outer blanks are trimmed; the line break between user and password has to
        // survive.
        QTest::newRow("edit: typed credentials trimmed, typed cost read")
            << kAccount << "  user\npw  "
            << "1,250.5" << Json { { "credentials", "user\npw" }, { "cost", 1250.5 } };
        // The text cannot be turned into a date, yet saving without touching the field must send
        // back the same text and not clear it.
        Json unreadable = kAccount;
        unreadable["purchased_at"] = "early March";
        QTest::newRow("edit: a stored day it cannot read goes back as it came")
            << unreadable << ""
            << "" << Json { { "purchased_at", "early March" }, { "expires_at", "2025-03-31" } };
        // Product 9 is not among the listed ones and "x" is not a status used elsewhere here, yet
        // both must go back as they came. "abc" is no number, so the cost is sent as null, and the
        // missing purchase day is null too.
        QTest::newRow("edit: an unknown product goes back unchanged")
            << Json { { "id", 5 }, { "product_id", 9 }, { "product", "Old tool" },
                   { "status", "x" } }
            << ""
            << "abc"
            << Json { { "product_id", 9 }, { "cost", nullptr }, { "status", "x" },
                   { "cost_currency", "USD" }, { "purchased_at", nullptr }, { "description", "" } };
    }

    void formSends()
    {
        QFETCH(Json, account);
        QFETCH(QString, credentials);
        QFETCH(QString, cost);
        QFETCH(Json, expected);

        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/targets"),
            FakeReply::json(kProducts));
        app.server.on(QStringLiteral("PUT"), QStringLiteral("/admin/accounts/5"),
            FakeReply::json({ { "message", "Saved" } }));
        AccountFormScreen *form = openForm(shown, account);
        // The choices become visible once the product list has arrived; only then can the current
        // product be compared and the form submitted with the list in place.
        QTRY_VERIFY(form->productPicker()->choices()->isVisible());
        if (account.contains("product_id") && account["product_id"] == 9) {
            // The server's list has no product 9, so the name has to come from the account itself.
            QCOMPARE(form->productPicker()->choices()->currentText(), QStringLiteral("Old tool"));
        }
        if (!credentials.isEmpty()) {
            form->credentials()->setText(credentials);
        }
        if (!cost.isEmpty()) {
            form->costField()->setText(cost);
        }
        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(app, "PUT", QStringLiteral("/admin/accounts/5")), 1);
        const Json body = app.server.lastRequest().json();
        for (const auto &[key, value] : expected.items()) {
            // A missing key is read as null. The check with contains is needed because operator[]
            // on a const Json must not be given an absent key.
            const Json sent = body.contains(key) ? body[key] : Json();
            QVERIFY2(sent == value, qPrintable(QString::fromStdString(key + ": " + sent.dump())));
        }
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Saved.")));
        // A successful save closes the form, which leaves one page on the navigator.
        QTRY_COMPARE(shown.navigator.depth(), 1);
    }

    void createNeedsAProductAndTakesAReplyWithoutId()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/targets"),
            FakeReply::json(kProducts));
        // The reply has a message but no id, and the form must still treat it as a success and
        // close.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/accounts"),
            FakeReply::json({ { "message", "Created." } }, 201));
        AccountFormScreen *form = openForm(shown, nullptr);
        QCOMPARE(form->title(), QStringLiteral("New account"));
        QTRY_VERIFY(form->productPicker()->choices()->isVisible());
        // Nothing is preselected, so a new account cannot be saved under a product that nobody
        // picked.
        QCOMPARE(form->productPicker()->choices()->currentIndex(), -1);
        QCOMPARE(form->currencyBox()->value(), QStringLiteral("USD"));
        QCOMPARE(form->statusBox()->count(), 4); // neither assigned nor expired

        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Choose a product.")));
        // The form refuses by itself: the notice appears and no request has been made.
        QCOMPARE(requestsTo(app, "POST", QStringLiteral("/admin/accounts")), 0);

        form->productPicker()->choices()->setCurrentIndex(1);
        // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so
        // the test emits it to stand in for the user's choice.
        Q_EMIT form->productPicker()->choices()->activated(1);
        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(app, "POST", QStringLiteral("/admin/accounts")), 1);
        const Json body = app.server.lastRequest().json();
        QCOMPARE(body["product_id"], Json(3));
        QCOMPARE(body["cost"], Json(nullptr));
        // With nothing typed, the key is left out when creating, while an empty cost is sent as
        // null.
        QVERIFY(!body.contains("credentials"));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Account created.")));
        QTRY_COMPARE(shown.navigator.depth(), 1);
    }

    void datePickersStartWhereThePlanWould()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/targets"),
            FakeReply::json(kProducts));
        AccountFormScreen *form = openForm(shown, nullptr);
        const QDate today = QDate::currentDate();
        const auto picker = [&] {
            AdminDateDialog *dialog = nullptr;
            // On failure QTRY_VERIFY leaves its function with a plain return, which a lambda
            // returning a pointer cannot contain. The inner lambda takes that return, and picker
            // then gives null.
            [&] { QTRY_VERIFY((dialog = shown.navigator.findChild<AdminDateDialog *>())); }();
            return dialog;
        };

        QTest::mouseClick(form->endsOnButton(), Qt::LeftButton);
        AdminDateDialog *dialog = picker();
        QVERIFY(dialog);
        // With no purchase day chosen, the end day is proposed as 30 days from today.
        QCOMPARE(dialog->selectedDate(), today.addDays(30));
        dialog->reject();
        // Waits for the rejected dialog to go, so that the next picker call cannot find it instead
        // of the new one. Rejecting must also leave the day unset.
        QTRY_VERIFY(!shown.navigator.findChild<AdminDateDialog *>());
        QCOMPARE(form->endsOnButton()->text(), QStringLiteral("Choose"));

        QTest::mouseClick(form->boughtOnButton(), Qt::LeftButton);
        dialog = picker();
        QCOMPARE(dialog->selectedDate(), today);
        QCOMPARE(dialog->calendar()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(dialog->calendar()->maximumDate(), QDate(2100, 1, 1));
        dialog->calendar()->setSelectedDate(QDate(2025, 3, 1));
        dialog->accept();
        QTRY_COMPARE(form->boughtOnButton()->text(), QStringLiteral("2025-03-01"));
        // Choosing the purchase day must not fill in the end day; it only moves the proposal.
        QCOMPARE(form->endsOnButton()->text(), QStringLiteral("Choose"));

        QTest::mouseClick(form->endsOnButton(), Qt::LeftButton);
        dialog = picker();
        // The proposal now counts from the purchase day: 1 March plus 30 days is 31 March.
        QCOMPARE(dialog->selectedDate(), QDate(2025, 3, 31));
        dialog->accept();
        QTRY_COMPARE(form->endsOnButton()->text(), QStringLiteral("2025-03-31"));
        // Accepting the end day must leave the purchase day as it was chosen.
        QCOMPARE(form->draft().purchasedAt, std::optional(QDate(2025, 3, 1)));
    }

    // When the product list cannot be loaded, the picker shows a dash, but the draft keeps product
    // 2 from the account, so the failure does not clear it.
    void productsThatFailLeaveTheProductSet()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/targets"),
            FakeReply::json({ { "message", "Down" } }, 503));
        app.server.on(QStringLiteral("PUT"), QStringLiteral("/admin/accounts/5"),
            FakeReply::json(Json::object()));
        AccountFormScreen *form = openForm(shown, kAccount);
        QTRY_VERIFY(form->productPicker()->failedText()->isVisible());
        QCOMPARE(form->productPicker()->failedText()->text(), QStringLiteral("—"));
        QCOMPARE(form->draft().productId, 2);
    }

    void credentialsAreMaskedUntilShown()
    {
        CredentialsInput input;
        input.show();
        QVERIFY(input.editor()->isMasked());
        // Several lines, masked as typed: a copy takes nothing out.
        QTest::keyClicks(input.editor(), QStringLiteral("line one"));
        // Return has to start a new line in the editor, since the credentials may span several.
        QTest::keyClick(input.editor(), Qt::Key_Return);
        QTest::keyClicks(input.editor(), QStringLiteral("line two"));
        QCOMPARE(input.text(), QStringLiteral("line one\nline two"));
        // Emptied first, so that text left by another test or program cannot decide the check
        // after the copy.
        QGuiApplication::clipboard()->clear();
        input.editor()->selectAll();
        input.editor()->copy();
        QVERIFY(!QGuiApplication::clipboard()->text().contains(QStringLiteral("line")));

        QTest::mouseClick(input.toggle(), Qt::LeftButton);
        QVERIFY(input.isTextShown() && !input.editor()->isMasked());
        // The toggle changes only what is displayed: text() must return the real lines both masked
        // and shown.
        QCOMPARE(input.text(), QStringLiteral("line one\nline two"));
        QTest::mouseClick(input.toggle(), Qt::LeftButton);
        QVERIFY(!input.isTextShown() && input.editor()->isMasked());
        QCOMPARE(input.text(), QStringLiteral("line one\nline two"));
    }
};

ZELQA_TEST(AccountScreensTest);
#include "account_screens_test.moc"
