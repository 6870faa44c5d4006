/*
 * Checks the money side of the finance pages: text formatting, parsing of replies, record lists,
 * the account, line and audit pages, and the transfer screen with its saving and removal. Many
 * tests skip the network and feed Json through a fromJson function into a body-building function,
 * then read labels and colours from the widget they own. The rest run a tab or screen against a
 * fake server and judge it by the recorded requests, the notices and the page on top of the
 * navigator. Replies arrive through the event loop, so a state that follows one is polled with the
 * QTRY macros, while a plain check right after an action demands that the change is immediate.
 */
#include "core/api_exception.h"
#include "data/admin/finance/finance_extras_repository.h"
#include "data/server_message.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/finance/finance_audit_tab.h"
#include "features/admin/finance/finance_line_screen.h"
#include "features/admin/finance/finance_money_tab.h"
#include "features/admin/finance/finance_tabs.h"
#include "features/admin/finance/finance_texts.h"
#include "features/admin/finance/finance_transfer_screen.h"
#include "features/admin/finance/money_record_list.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <nlohmann/json.hpp>

namespace finance_money_test {

// New transfers are posted here; a stored one is read, changed and removed under this path
// followed by its id.
const QString kTransfers = QStringLiteral("/admin/finance/money/transfers");

// Searches the whole widget tree and takes hidden labels too, so a comparison with the full list
// proves that no other label was even built.
QStringList texts(QWidget *in)
{
    QStringList out;
    for (QLabel *label : in->findChildren<QLabel *>()) {
        out << label->text();
    }
    return out;
}

MoneyAccount account(qint64 id, const QString &name, bool archived = false)
{
    return { .id = id, .name = name, .archived = archived };
}

QuibButton *buttonNamed(QWidget *in, const QString &text)
{
    for (QuibButton *button : in->findChildren<QuibButton *>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// Wraps a load without changing its outcome, counting it once it has ended either way. The counter
// belongs to the test and must outlive the pending loads. The task is taken by value and moved,
// since a QCoro task cannot be copied.
QCoro::Task<MoneyOverview> countReplies(QCoro::Task<MoneyOverview> load, int *seen)
{
    try {
        MoneyOverview money = co_await std::move(load);
        ++*seen;
        co_return money;
    } catch (...) {
        // Failures are counted as well and then thrown on, so the provider still sees the error
        // and the tab can show it.
        ++*seen;
        throw;
    }
}

} // namespace finance_money_test

using namespace finance_money_test;

// Tests with a server build their own TestApp, so request counts start at zero. Bodies and screens
// made outside a navigator have no parent and are owned by the test.
class FinanceMoneyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moneyAndDays_data()
    {
        QTest::addColumn<bool>("isMoney");
        QTest::addColumn<QVariant>("value"); // invalid: absent
        QTest::addColumn<QString>("shown");
        QTest::newRow("money absent") << true << QVariant() << "TZS 0";
        // The minus sign goes before the currency, not between the currency and the digits.
        QTest::newRow("money -1234") << true << QVariant(-1234.0) << "-TZS 1,234";
        // Halves round away from zero: 999.5 becomes 1,000 and, in the next row, -0.5 becomes -1
        // and not 0.
        QTest::newRow("money 999.5") << true << QVariant(999.5) << "TZS 1,000";
        QTest::newRow("money -0.5") << true << QVariant(-0.5) << "-TZS 1";
        QTest::newRow("day absent") << false << QVariant() << "—";
        // A QVariant made from a null QString is still valid, so this row reaches moneyDay as a
        // present but empty text, unlike the absent one before it.
        QTest::newRow("day empty") << false << QVariant(QString()) << "—";
        QTest::newRow("day no date") << false << QVariant(QStringLiteral("soon")) << "—";
        QTest::newRow("day") << false << QVariant(QStringLiteral("2025-03-01")) << "1 Mar 2025";
        // The day is taken as written. Converted to a zone east of UTC, 23:30 could turn into 2
        // March.
        QTest::newRow("day of a late date-time, no zone shift")
            << false << QVariant(QStringLiteral("2025-03-01T23:30:00Z")) << "1 Mar 2025";
    }

    void moneyAndDays()
    {
        QFETCH(bool, isMoney);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        if (isMoney) {
            // An invalid variant stands for a missing value. For money it becomes 0.0 here, in the
            // test, because money takes a plain number.
            const std::optional<double> amount
                = value.isValid() ? std::optional(value.toDouble()) : std::nullopt;
            QCOMPARE(finance_texts::money(amount.value_or(0.0)), shown);
        } else {
            // Days keep the difference between missing and empty, since moneyDay takes an
            // optional.
            const std::optional<QString> text
                = value.isValid() ? std::optional(value.toString()) : std::nullopt;
            QCOMPARE(moneyDay(text), shown);
        }
    }

    void failureTexts_data()
    {
        QTest::addColumn<int>("kind"); // 0 field error, 1 empty lists, 2 not the API's
        QTest::addColumn<QString>("shown");
        QTest::newRow("a field error wins") << 0 << "Amount is too big.";
        QTest::newRow("empty lists give the message") << 1 << "Refused.";
        QTest::newRow("not the API's") << 2 << "Something went wrong. Try again.";
    }

    void failureTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        std::exception_ptr failure;
        // The first field has an empty list, so the text has to come from the first field that
        // holds a message, not simply from the first field.
        if (kind == 0) {
            failure = std::make_exception_ptr(ApiException(QStringLiteral("Refused."), 422,
                FieldErrors { { QStringLiteral("note"), {} },
                    { QStringLiteral("amount"), { QStringLiteral("Amount is too big.") } } }));
        } else if (kind == 1) {
            failure = std::make_exception_ptr(ApiException(
                QStringLiteral("Refused."), 422, FieldErrors { { QStringLiteral("x"), {} } }));
        } else {
            // The exception's own text, "boom", must not reach the user; a general sentence takes
            // its place.
            failure = std::make_exception_ptr(std::runtime_error("boom"));
        }
        QCOMPARE(finance_texts::failureText(failure), shown);
        // Both ways to the text must agree: the function used for notices and the look used by
        // views that show an error in place.
        QCOMPARE(finance_texts::errorLook().describe(failure), shown);
    }

    // No message key, a reply that is not an object, and a null message all fall back to the same
    // word, so a write never ends in an empty notice.
    void writeRepliesWithoutWordsSayDone()
    {
        QCOMPARE(messageOr(Json::object()), QStringLiteral("Done."));
        QCOMPARE(messageOr(Json::array({ 1 })), QStringLiteral("Done."));
        QCOMPARE(messageOr(Json { { "message", nullptr } }), QStringLiteral("Done."));
        QCOMPARE(messageOr(Json { { "message", "Saved." } }), QStringLiteral("Saved."));
    }

    void recordCards_data()
    {
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("colour");
        // Zero counts as a gain for the colour but gets no plus sign.
        QTest::newRow("signed 0") << true << 0.0 << "TZS 0" << QColor(ThemeColors::successText);
        QTest::newRow("signed 500")
            << true << 500.0 << "+TZS 500" << QColor(ThemeColors::successText);
        QTest::newRow("signed -500") << true << -500.0 << "-TZS 500" << QColor(ThemeColors::error);
        // Unsigned lists still show a minus; what they drop is the plus and the green or red.
        QTest::newRow("unsigned -500")
            << false << -500.0 << "-TZS 500" << QColor(ThemeColors::onSurface);
        QTest::newRow("unsigned 500")
            << false << 500.0 << "TZS 500" << QColor(ThemeColors::onSurface);
    }

    void recordCards()
    {
        QFETCH(bool, isSigned);
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QFETCH(QColor, colour);
        const MoneyRecord record { .label = QStringLiteral("Sale"),
            .date = std::nullopt,
            .detail = QStringLiteral("Cash"),
            .amount = amount };
        const admin_person_card::Amount amountShown = MoneyRecordList::amountOf(record, isSigned);
        QCOMPARE(amountShown.text, shown);
        QCOMPARE(amountShown.color, colour);
        // A missing date keeps its place as a dash, so the detail stays the second part of the
        // line.
        QCOMPARE(record.dayAndDetail(), QStringLiteral("— · Cash"));
    }

    void recordCardsLineUpWithTheColumnTheySitIn()
    {
        // The lists sit in padded columns beside QuibCards: a margin of their own would set
        // their cards in from the others.
        TestApp app;
        const MoneyRecord record { .label = QStringLiteral("Sale"),
            .date = std::nullopt,
            .detail = QString(),
            .amount = 1.0 };
        MoneyRecordList list({ record, record }, false);
        // The starting height of 10 is too small for two cards. The list is expected to grow to
        // fit its rows, and passing 40 shows that it has.
        list.resize(320, 10);
        QTRY_VERIFY(list.height() > 40);
        QImage image(list.size(), QImage::Format_ARGB32);
        // A colour foreign to the cards, so a pixel that no card covers is easy to tell apart.
        const QColor behind(Qt::magenta);
        image.fill(behind);
        // Without the window background flag, the list's surroundings are not filled in and stay
        // magenta wherever no card is painted.
        list.render(&image, {}, {}, QWidget::DrawChildren);
        const int middle = list.visualRect(list.model()->index(0, 0)).center().y();
        // Samples close to the edges at the height of the first card: x is 4 on the left and, for
        // a width of 320, 315 on the right. A side margin of more than 4 pixels would leave
        // magenta there.
        QCOMPARE(QColor(image.pixel(4, middle)), QColor(ThemeColors::background));
        QCOMPARE(QColor(image.pixel(list.width() - 5, middle)), QColor(ThemeColors::background));
        // Does the same for the top edge, 3 pixels down in the middle of the width.
        QCOMPARE(QColor(image.pixel(list.width() / 2, 3)), QColor(ThemeColors::background));
    }

    void theLoaderRetriesAndDropsALateOlderReply()
    {
        // Three requests are staged: the first fails, the second is held back, and the third
        // overtakes it. The totals tell them apart, 200 for the second and 300 for the third.
        TestApp app;
        std::atomic<int> calls { 0 };
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/money"),
            [&calls, &app](const RecordedRequest &) {
                // The count is atomic because the handler does not run on the test's thread: the
                // second call blocks in here while the test goes on to cause the third.
                const int call = ++calls;
                if (call == 1) {
                    return FakeReply::json({ { "message", "Down." } }, 422);
                }
                // The second reply comes after the third: it must not win.
                FakeReply reply = FakeReply::json({ { "data",
                    { { "ready", true }, { "total", call * 100 },
                        { "accounts", Json::array() } } } });
                // Holds the second reply until three requests have arrived, for at most five
                // seconds, so a missing third request cannot hang the run.
                if (call == 2) {
                    app.server.waitForRequests(3, std::chrono::seconds(5));
                }
                return reply;
            });
        int seen = 0; // replies and failures that came back, those dropped as too old included
        // Keeps the real repository call and adds just the counting. The tab shows no sign of a
        // reply it dropped, so this is how the test knows that the late one has come back.
        app.container.overrideWith(financeMoneyProvider, [&seen](Ref ref) {
            return countReplies(ref.read(financeExtrasRepositoryProvider).money(), &seen);
        });
        auto *tab = static_cast<AsyncValueViewBase *>(new FinanceMoneyTab);
        tab->show();
        QTRY_COMPARE(tab->shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(tab->errorText(), QStringLiteral("Down."));
        QuibButton *again = tab->findChild<QuibButton *>(QStringLiteral("retry"));
        QVERIFY(again);
        QCOMPARE(again->text(), QStringLiteral("Try again"));
        again->click();
        // The second request must have reached the server before the invalidation; otherwise the
        // numbering that the handler relies on would not hold.
        QTRY_COMPARE(calls.load(), 2);
        QCOMPARE(tab->shown(), AsyncValueViewBase::Shown::loading);
        // Starts the third load while the second is still under way, which creates the race being
        // tested.
        app.container.invalidate(financeMoneyProvider);
        QTRY_COMPARE(tab->shown(), AsyncValueViewBase::Shown::data);
        QLabel *total = tab->findChild<QLabel *>(QStringLiteral("moneyTotal"));
        QCOMPARE(total->text(), QStringLiteral("TZS 300"));
        // Waits until the overtaken reply has come back too. Checking the total before that would
        // prove nothing about whether it was dropped.
        QTRY_COMPARE(seen, 3);
        // Looks the label up again, because a rebuilt body would have replaced the earlier one.
        QCOMPARE(tab->findChild<QLabel *>(QStringLiteral("moneyTotal"))->text(),
            QStringLiteral("TZS 300"));
        // The tab has no parent, and it must go before the app and its container do.
        delete tab;
    }

    void theMoneyTabKeepsWhatItLoadedAcrossTabs()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/money"),
            FakeReply::json({ { "data", { { "ready", true } } } }));
        // The overview fails on purpose: this test needs its request count, not its content.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/overview"),
            FakeReply::json({ { "message", "No." } }, 422));
        FinanceTabs tabs;
        tabs.show();
        const auto count = [&app](const char *path) {
            return app.server.requests(QStringLiteral("GET"), QLatin1String(path)).size();
        };
        QTRY_COMPARE(count("/admin/finance/overview"), 1);
        tabs.showTab(1);
        QTRY_VERIFY(tabs.findChild<QLabel *>(QStringLiteral("moneyTotal")));
        tabs.showTab(0);
        // Coming back to the first tab reads the overview again, in contrast to the money tab,
        // whose count stays at 1 below.
        QTRY_COMPARE(count("/admin/finance/overview"), 2);
        tabs.showTab(1);
        // A plain check without retrying: the loaded body must be there at once, with no loading
        // state in between.
        QVERIFY(tabs.findChild<QLabel *>(QStringLiteral("moneyTotal")));
        QCOMPARE(count("/admin/finance/money"), 1);
    }

    void aRecordedTransferReloadsTheTab()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/money"),
            FakeReply::json({ { "data",
                { { "ready", true },
                    { "accounts",
                        Json::array({ { { "id", 1 }, { "name", "Cash" } },
                            { { "id", 2 }, { "name", "Bank" } },
                            { { "id", 3 }, { "name", "Old" }, { "is_active", false } } }) } } } }));
        app.server.on(
            QStringLiteral("POST"), kTransfers, FakeReply::json({ { "message", "Moved." } }));
        auto *tab = new FinanceMoneyTab;
        shown.navigator.setRoot(tab);
        QTRY_VERIFY(tab->findChild<QuibButton *>(QStringLiteral("moveMoney")));
        tab->findChild<QuibButton *>(QStringLiteral("moveMoney"))->click();
        // The cast gives null until a transfer screen is on top, so this waits for the right page
        // and not just for a new one.
        QTRY_VERIFY(qobject_cast<FinanceTransferScreen *>(shown.navigator.top()));
        auto *screen = qobject_cast<FinanceTransferScreen *>(shown.navigator.top());
        auto *fromBox = screen->findChild<QComboBox *>(QStringLiteral("fromAccount"));
        auto *toBox = screen->findChild<QComboBox *>(QStringLiteral("toAccount"));
        QCOMPARE(fromBox->count(), 2); // the archived account is not offered
        // QComboBox emits activated when a user picks an entry, so the test emits it by hand to
        // stand in for that choice. Index 0 is Cash and 1 is Bank.
        Q_EMIT fromBox->activated(0);
        Q_EMIT toBox->activated(1);
        // The amount field is recognised by its number keyboard hint. The first test guards
        // against fields that have no line input.
        for (FormField *field : screen->findChildren<FormField *>()) {
            if (field->input()
                && field->input()->inputMethodHints() & Qt::ImhFormattedNumbersOnly) {
                // The spaces must be trimmed before the number is read: 250.0 is what gets sent.
                field->input()->setText(QStringLiteral(" 250 "));
            }
        }
        screen->form().submit();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Moved.")));
        const auto posts = app.server.requests(QStringLiteral("POST"), kTransfers);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.front().json()["amount"].get<double>(), 250.0);
        // The first read loaded the tab and the second follows the saved transfer.
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/finance/money"))
                .size(),
            2);
        // The transfer screen closes itself after a save, which puts the tab back on top.
        QTRY_COMPARE(shown.navigator.top(), tab);
    }

    void notReadyShowsOnlyTheDatabaseText_data()
    {
        QTest::addColumn<QString>("ready");
        QTest::newRow("false") << "false";
        // An empty text means that the key is left out of the reply, which differs from the null
        // in the next row.
        QTest::newRow("missing") << "";
        QTest::newRow("null") << "null";
        // Nothing but the boolean true counts as ready; a number is not converted.
        QTest::newRow("a number is not true") << "1";
    }

    void notReadyShowsOnlyTheDatabaseText()
    {
        QFETCH(QString, ready);
        // The reply holds a total and an account on purpose, so that there is something to show by
        // mistake.
        Json data = { { "total", 5 },
            { "accounts", Json::array({ { { "id", 1 }, { "name", "Cash" } } }) } };
        if (!ready.isEmpty()) {
            // Parsed rather than assigned, so the texts become the JSON values false, null and 1
            // and not strings.
            data["ready"] = Json::parse(ready.toStdString());
        }
        // The body comes back without a parent, so the test takes ownership of it.
        std::unique_ptr<QWidget> body(
            finance_money_tab::moneyBody(MoneyOverview::fromJson(data), {}));
        // Compares the complete list of labels, which proves that this sentence is the single one
        // in the body.
        QCOMPARE(texts(body.get()),
            QStringList { QStringLiteral(
                "Money accounts need database change 0034. Apply it from Admin → Database.") });
    }

    void accountsShowArchivedAndColours()
    {
        // The three accounts cover an active one in debt, an archived one at zero, and one whose
        // is_active is null.
        const Json data = { { "ready", true }, { "total", -1234 },
            { "accounts",
                Json::array({ { { "id", 1 }, { "name", "Cash" }, { "balance", -5 } },
                    { { "id", 2 }, { "name", "Old" }, { "is_active", false }, { "balance", 0 } },
                    { { "id", 3 }, { "name", "Bank" }, { "is_active", nullptr } } }) } };
        const MoneyOverview money = MoneyOverview::fromJson(data);
        std::unique_ptr<QWidget> body(finance_money_tab::moneyBody(money, {}));
        QLabel *total = body->findChild<QLabel *>(QStringLiteral("moneyTotal"));
        QCOMPARE(total->text(), QStringLiteral("-TZS 1,234"));
        // The total keeps the neutral colour although it is below zero; red is for account
        // balances.
        QCOMPARE(total->palette().color(QPalette::WindowText), QColor(ThemeColors::onSurface));
        const QList<QLabel *> balances
            = body->findChildren<QLabel *>(QStringLiteral("accountBalance"));
        QCOMPARE(balances.size(), 3);
        QCOMPARE(balances[0]->palette().color(QPalette::WindowText), QColor(ThemeColors::error));
        // Zero is not a debt, so it stays neutral; of the balances given, just the -5 turns red.
        QCOMPARE(
            balances[1]->palette().color(QPalette::WindowText), QColor(ThemeColors::onSurface));
        QVERIFY(texts(body.get()).contains(QStringLiteral("Old (archived)")));
        QVERIFY(texts(body.get()).contains(QStringLiteral("Bank")));
        // Cash and Bank remain. A null or missing is_active counts as active, and only an explicit
        // false archives an account.
        const std::vector<MoneyAccount> offered = money.activeAccounts();
        QCOMPARE(offered.size(), std::size_t(2));
        QCOMPARE(offered[1].name, QStringLiteral("Bank"));
    }

    void aStatementShowsNewestFirstAndOnlyTransfersOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("hasId");
        QTest::addColumn<bool>("opens");
        QTest::newRow("transfer with id") << "transfer" << true << true;
        // Kinds with a direction open too, as this row shows and as the removal test does with
        // transfer_in.
        QTest::newRow("transfer_out with id") << "transfer_out" << true << true;
        // Without an id there is no transfer to open, whatever the kind says.
        QTest::newRow("transfer without id") << "transfer" << false << false;
        // The reverse case: an id alone is not enough, the kind has to be a transfer.
        QTest::newRow("sale with id") << "sale" << true << false;
    }

    void aStatementShowsNewestFirstAndOnlyTransfersOpen()
    {
        QFETCH(QString, kind);
        QFETCH(bool, hasId);
        QFETCH(bool, opens);
        Json line = { { "kind", kind.toStdString() }, { "label", "Newest" },
            { "date", "2025-03-03" }, { "amount", 10 }, { "balance", 30 } };
        if (hasId) {
            line["id"] = 9;
        }
        // The reply runs from oldest to newest, with the line under test last, so it is expected
        // as row 0 after the list turns the order round.
        const Json data = { { "balance", 30 },
            { "statement",
                Json::array({ { { "label", "Oldest" }, { "ref", "R1" }, { "balance", 10 } },
                    { { "label", "Middle" }, { "detail", "Till" }, { "balance", 20 } }, line }) } };
        const AccountStatement statement = AccountStatement::fromJson(data);
        std::unique_ptr<QWidget> body(finance_money_tab::accountBody(statement, {}));
        auto *list = body->findChild<MoneyRecordList *>(QStringLiteral("statement"));
        QVERIFY(list);
        QCOMPARE(list->records().size(), std::size_t(3));
        QCOMPARE(list->records()[0].record.label, QStringLiteral("Newest"));
        // The running balance is added to the line's own detail; in the next row, which has a ref
        // and no detail, "Ref R1" takes that place.
        QCOMPARE(list->records()[1].record.detail, QStringLiteral("Till · balance TZS 20"));
        QCOMPARE(list->records()[2].record.detail, QStringLiteral("Ref R1 · balance TZS 10"));
        QCOMPARE(list->opensRow(list->model()->index(0, 0)), opens);
        const auto *cards = static_cast<AdminCardDelegate<MoneyRow> *>(list->itemDelegate());
        // The chevron must agree with what a click does, so both are held against the same flag.
        // The cast is unchecked and depends on the list using this row type.
        QCOMPARE(cards->shape().chevron(list->records()[0]), opens);
        // The middle line has neither an id nor a kind, so it never opens, whichever row of the
        // table is running.
        QVERIFY(!list->opensRow(list->model()->index(1, 0)));
        QVERIFY(!texts(body.get()).contains(QStringLiteral("Counted from")));
    }

    void lineSections_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<bool>("repaidRow");
        // Figures in the row and the period make no sections; those come from the lists beside
        // them.
        QTest::newRow("only row and period")
            << R"({"row":{"income":5},"period":{"label":"March"}})" << QStringList() << false;
        // The repaid inside row is a sum and decides on the "Loans repaid" row, while a repaid
        // list at the top level would make a section of its own.
        QTest::newRow("repaid 0 hides the row")
            << R"({"row":{"repaid":0},"income":[{"label":"a"},{"label":"b"},{"label":"c"}]})"
            << QStringList { QStringLiteral("Income (3)") } << false;
        // The reply lists given, repaid, capital, but the page has its own fixed order. A repaid
        // sum of -4 is shown, since it is zero that hides the row and not a lack of gain.
        QTest::newRow("negative repaid shows it, sections in order")
            << R"({"row":{"repaid":-4},"given":[{}],"repaid":[{}],"capital":[{}]})"
            << QStringList { QStringLiteral("Capital & loans (1)"),
                   QStringLiteral("Loan repayments (1)"),
                   QStringLiteral("Money given to this line (1)") }
            << true;
    }

    void lineSections()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, sections);
        QFETCH(bool, repaidRow);
        const FinanceLineDetail line
            = FinanceLineDetail::fromJson(Json::parse(reply.toStdString()));
        std::unique_ptr<QWidget> body(finance_line_screen::lineBody(line));
        QStringList shown;
        // Children are found in the order they were added, so this comparison checks the order of
        // the sections as well as their names.
        for (QLabel *label : body->findChildren<QLabel *>(QStringLiteral("lineSection"))) {
            shown << label->text();
        }
        QStringList expected; // the section label writes its text in capitals
        for (const QString &section : sections) {
            expected << section.toUpper();
        }
        QCOMPARE(shown, expected);
        QCOMPARE(texts(body.get()).contains(QStringLiteral("Loans repaid")), repaidRow);
    }

    // The pages' cards start where the scrolling column's margin ends, as on the other pages,
    // not a second margin further in.
    void pagesSitAtTheColumnsMargin_data()
    {
        QTest::addColumn<QString>("page");
        // Two of these pages are built straight from data and two are screens that load their
        // record first, so the column can appear at different times.
        for (const char *page : { "money", "statement", "line", "audit" }) {
            QTest::newRow(page) << QString::fromLatin1(page);
        }
    }

    void pagesSitAtTheColumnsMargin()
    {
        QFETCH(QString, page);
        TestApp app;
        const Json accounts = { { "ready", true },
            { "accounts", Json::array({ { { "id", 1 }, { "name", "Cash" } } }) } };
        QWidget *shown = nullptr;
        if (page == u"money") {
            shown = finance_money_tab::moneyBody(MoneyOverview::fromJson(accounts), {});
        } else if (page == u"statement") {
            app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/money/1"),
                FakeReply::json({ { "data", { { "balance", 1 } } } }));
            shown = new FinanceAccountScreen(1, QStringLiteral("Cash"));
        } else if (page == u"line") {
            app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/line"),
                FakeReply::json(Json::object()));
            shown = new FinanceLineScreen(QStringLiteral("shop"), QStringLiteral("Shop"));
        } else {
            shown = finance_audit_tab::auditBody(
                FinanceAudit::fromJson(Json { { "checks", Json::array() } }), std::nullopt, {});
        }
        // Declared after the app, so the page is destroyed before the server and container it may
        // still use.
        std::unique_ptr<QWidget> owner(shown);
        shown->resize(600, 500);
        shown->show();
        // Positions mean little before the window has been laid out and exposed, and the rest of
        // the test is about positions.
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // A detail page's column comes with its record.
        ScrollColumn *column = qobject_cast<ScrollColumn *>(shown);
        // The assignment inside the condition repeats the search on each try: a page that is a
        // ScrollColumn itself passes at once, while a detail page passes when its record has built
        // one.
        QTRY_VERIFY(column || (column = shown->findChild<ScrollColumn *>()));
        QTRY_VERIFY(column->isVisible());
        QWidget *content = column->content();
        QWidget *first = content->layout()->itemAt(0)->widget();
        QVERIFY(first);
        // Goes one level down when the first item is a plain container, since its own first child
        // is what the user sees at the top. A card is the thing being measured, so it is not
        // opened up.
        if (first->layout() && !qobject_cast<QuibCard *>(first)) {
            first = first->layout()->itemAt(0)->widget(); // a detail page's body in its column
        }
        QVERIFY(first);
        // The first item must start at the content's own corner; a second margin inside would move
        // it off 0, 0.
        QCOMPARE(first->mapTo(content, QPoint(0, 0)), QPoint(0, 0));
        const QPoint origin = content->mapTo(column, QPoint(0, 0));
        QCOMPARE(origin.y(), ScrollColumn::kMargins.top());
        // A record's column is centred under its cap, its edge within a pixel of the margin.
        QVERIFY(origin.x() >= ScrollColumn::kMargins.left()
            && origin.x() <= ScrollColumn::kMargins.left() + 1);
    }

    void auditChipsSendTheirKind()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/audit"),
            FakeReply::json({ { "activity", Json::array() } }));
        auto tab = std::make_unique<FinanceAuditTab>();
        tab->show();
        // Gives the presence of the key apart from its value, because a missing kind and an empty
        // one would both read as an empty string.
        const auto lastKind = [&app] {
            const RecordedRequest last = app.server.lastRequest();
            return std::pair(last.rawQuery.contains(QStringLiteral("kind")),
                last.queryValue(QStringLiteral("kind")));
        };
        QTRY_VERIFY(tab->findChild<AdminFilterBar *>());
        QCOMPARE(lastKind(), std::pair(false, QString()));
        QVERIFY(texts(tab.get()).contains(QStringLiteral("Nothing yet.")));
        // The chip at index 2 must send its kind, and going back to index 0 must leave the key out
        // altogether rather than send it empty.
        const struct
        {
            int chip;
            bool sent;
            const char *kind;
        } taps[] = { { 2, true, "changed" }, { 0, false, "" } };
        // Starts at 1 for the load made when the tab was first shown.
        int requests = 1;
        for (const auto &tap : taps) {
            // The bar is looked up for each tap, as the tab rebuilds it with every reply and an
            // old pointer would not last.
            tab->findChild<AdminFilterBar *>()->chips()[tap.chip]->click();
            // Checked right after the click, so the tab must switch to loading before any reply is
            // handled.
            QCOMPARE(tab->shown(), AsyncValueViewBase::Shown::loading);
            ++requests;
            QTRY_COMPARE(
                app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/finance/audit"))
                    .size(),
                requests);
            QCOMPARE(lastKind(), std::pair(tap.sent, QString::fromLatin1(tap.kind)));
            // The spinner stands in for the whole tab, chips too, until the audit is back.
            QTRY_COMPARE(tab->shown(), AsyncValueViewBase::Shown::data);
            // A replaced bar may linger until its deferred deletion. Waiting for exactly one keeps
            // the next lookup from finding the old bar.
            QTRY_COMPARE(tab->findChildren<AdminFilterBar *>().size(), 1);
            QTRY_VERIFY(tab->findChild<AdminFilterBar *>()->isVisibleTo(tab.get()));
        }
    }

    void auditBadgesAndRows_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("bullets");
        // The severity picks the wording and the items give the number: problem with two items
        // reads "2 to fix", warning with one reads "1 to check".
        QTest::newRow("2 to fix")
            << R"({"title":"t","severity":"problem","help":"h","items":[{"label":"a","detail":"d"},{"label":"b"}]})"
            << "2 to fix" << 2;
        QTest::newRow("1 to check")
            << R"({"title":"t","severity":"warning","help":"h","items":[{"label":"a"}]})"
            << "1 to check" << 1;
        QTest::newRow("all good") << R"({"title":"t","severity":"fine","items":[]})"
                                  << "All good" << 0;
        // A problem without items still says "0 to fix"; it is the severity, not an empty list,
        // that leads to "All good".
        QTest::newRow("0 to fix") << R"({"title":"t","severity":"problem","items":[]})"
                                  << "0 to fix" << 0;
    }

    void auditBadgesAndRows()
    {
        QFETCH(QString, check);
        QFETCH(QString, badge);
        QFETCH(int, bullets);
        Json reply = { { "checks", Json::array({ Json::parse(check.toStdString()) }) },
            { "activity", Json::array({ { { "what", "Expense added" } } }) } };
        // Nothing is read from this widget: building it shows that the page can be made from such
        // a reply. The checks below go through the card shapes instead.
        std::unique_ptr<QWidget> body(
            finance_audit_tab::auditBody(FinanceAudit::fromJson(reply), std::nullopt, {}));
        const FinanceAudit audit = FinanceAudit::fromJson(reply);
        const auto checks = finance_audit_tab::checkShape();
        QCOMPARE(checks.cornerBadge(audit.checks[0])->text, badge);
        QStringList lines;
        for (const admin_person_card::Line &line : checks.subtitle(audit.checks[0])) {
            lines << line.text;
        }
        // The help, then a line per item.
        QCOMPARE(lines.size(), bullets == 0 ? 0 : bullets + 1);
        // Skips the help line. An item without a detail ends after its label, with no dash left
        // hanging.
        if (bullets == 2) {
            QCOMPARE(
                lines.mid(1), QStringList({ QStringLiteral("• a — d"), QStringLiteral("• b") }));
        }
        // The activity names no person and no time, so "System" stands in for the first and the
        // part after the dot stays empty.
        QCOMPARE(finance_audit_tab::activityShape().subtitle(audit.activity[0]).constLast().text,
            QStringLiteral("System · "));
    }

    void aWrongTypeFailsTheLoad()
    {
        // A number where a name belongs fails the whole load instead of being turned into text.
        QVERIFY_THROWS_EXCEPTION(JsonParseError,
            MoneyOverview::fromJson(Json { { "accounts", Json::array({ { { "name", 5 } } }) } }));
        // A transfer cannot be read from an empty object, whereas a money overview accepts a
        // missing ready key and treats it as not ready.
        QVERIFY_THROWS_EXCEPTION(JsonParseError, TransferDetail::fromJson(Json::object()));
    }

    void aTransferIsRefusedWithoutSending_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("amount");
        QTest::newRow("same account") << 0 << 0 << "100";
        QTest::newRow("empty") << 0 << 1 << "";
        QTest::newRow("zero") << 0 << 1 << "0";
        QTest::newRow("negative") << 0 << 1 << "-5";
        QTest::newRow("letters") << 0 << 1 << "ten";
        // The comma is refused here and not dropped, unlike in the expense form, where 1,500 is
        // sent as 1500.0.
        QTest::newRow("a thousands comma") << 0 << 1 << "1,500";
        // The -1 tells the test to leave both boxes untouched, so the screen has no account on
        // either side.
        QTest::newRow("no accounts chosen") << -1 << -1 << "100";
    }

    void aTransferIsRefusedWithoutSending()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, amount);
        TestApp app;
        ShownNavigator shown;
        // The server would accept the transfer, so a count of zero shows that the screen itself
        // stopped it.
        app.server.on(
            QStringLiteral("POST"), kTransfers, FakeReply::json({ { "message", "Ok." } }));
        auto *screen = new FinanceTransferScreen(std::nullopt,
            { account(1, QStringLiteral("Cash")), account(2, QStringLiteral("Bank")) });
        shown.navigator.open(screen);
        auto *fromBox = screen->findChild<QComboBox *>(QStringLiteral("fromAccount"));
        auto *toBox = screen->findChild<QComboBox *>(QStringLiteral("toAccount"));
        // Setting the index changes what the box shows but does not emit activated, the signal of
        // a user's choice, so that is emitted separately.
        if (from >= 0) {
            fromBox->setCurrentIndex(from);
            Q_EMIT fromBox->activated(from);
            toBox->setCurrentIndex(to);
            Q_EMIT toBox->activated(to);
        }
        QLineEdit *amountInput = nullptr;
        for (FormField *field : screen->findChildren<FormField *>()) {
            if (field->input()
                && field->input()->inputMethodHints() & Qt::ImhFormattedNumbersOnly) {
                amountInput = field->input();
            }
        }
        // Stops here if no field carries the number hint, before the pointer is used.
        QVERIFY(amountInput);
        amountInput->setText(amount);
        screen->form().submit();
        QTRY_VERIFY(shown.noticeShown(QString::fromLatin1(FinanceTransferScreen::kRefused)));
        QCOMPARE(app.server.requests(QStringLiteral("POST"), kTransfers).size(), 0);
        // The refused text stays as typed, so the user can correct it.
        QCOMPARE(amountInput->text(), amount);
    }

    void theBodyHoldsSixKeys_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("sentReference"); // "null" for null
        // The expected value is the JSON text itself: a string comes with its quotes and null
        // comes bare, so the two cannot be confused.
        QTest::newRow("blank reference is null") << "   "
                                                 << "null";
        QTest::newRow("a reference is trimmed") << " R-7 "
                                                << "\"R-7\"";
    }

    void theBodyHoldsSixKeys()
    {
        QFETCH(QString, reference);
        QFETCH(QString, sentReference);
        // All six keys are present even when a text is blank; reference and notes then go out as
        // null and are not left out.
        const Json body = finance_extras::transferBody({ .fromAccountId = 1,
            .toAccountId = 2,
            .amount = 250,
            .transferredAt = QDate(2025, 3, 1),
            .reference = reference,
            .notes = QString() });
        QCOMPARE(body.size(), std::size_t(6));
        QCOMPARE(QString::fromStdString(body["reference"].dump()), sentReference);
        QVERIFY(body["notes"].is_null());
        QCOMPARE(QString::fromStdString(body["transferred_at"].get<std::string>()),
            QStringLiteral("2025-03-01"));
        QCOMPARE(body["amount"].get<double>(), 250.0);
    }

    void anEditSendsAnUnlistedAccountAndAFailedSaveKeepsTheInput()
    {
        TestApp app;
        ShownNavigator shown;
        const QString path = kTransfers + QStringLiteral("/4");
        // Account 77 is missing from the accounts list, as the test needs a transfer whose target
        // can no longer be chosen.
        app.server.on(QStringLiteral("GET"), path,
            FakeReply::json({ { "data",
                { { "accounts", Json::array({ { { "id", 1 }, { "name", "Cash" } } }) },
                    { "from_account_id", 1 }, { "to_account_id", 77 }, { "amount", 250 },
                    { "reference", "R" }, { "transferred_at", "2025-03-01" } } } }));
        app.server.on(QStringLiteral("PUT"), path,
            FakeReply::json(
                { { "message", "Refused." }, { "errors", { { "amount", { "Too much." } } } } },
                422));
        auto *screen = new FinanceTransferScreen(4, {});
        shown.navigator.open(screen);
        QTRY_VERIFY(!screen->isWaiting());
        auto *toBox = screen->findChild<QComboBox *>(QStringLiteral("toAccount"));
        QCOMPARE(screen->findChild<QComboBox *>(QStringLiteral("fromAccount"))->currentIndex(), 0);
        // The box can show nothing for account 77, so its index is -1. The id has to be kept
        // elsewhere, or the save would lose it.
        QCOMPARE(toBox->currentIndex(), -1);
        screen->form().submit();
        // The reply carries both a message and a field error, and the field error is the one
        // shown.
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Too much.")));
        const Json sent = app.server.lastRequest().json();
        // Saving without touching the box must send the stored target, so a transfer keeps an
        // account that is no longer listed.
        QCOMPARE(sent["to_account_id"].get<int>(), 77);
        QCOMPARE(sent["amount"].get<double>(), 250.0);
        QCOMPARE(QString::fromStdString(sent["transferred_at"].get<std::string>()),
            QStringLiteral("2025-03-01"));
        QCOMPARE(shown.navigator.top(), screen);
    }

    void aRemovedTransferReloadsTheStatement()
    {
        TestApp app;
        ShownNavigator shown;
        // This local path hides the helper function of the same name for the rest of the test.
        const QString account = QStringLiteral("/admin/finance/money/1");
        app.server.on(QStringLiteral("GET"), account,
            FakeReply::json({ { "data",
                { { "balance", 30 },
                    { "statement",
                        Json::array(
                            { { { "id", 9 }, { "kind", "transfer_in" }, { "label", "From Bank" },
                                { "amount", 30 }, { "balance", 30 } } }) } } } }));
        const QString path = kTransfers + QStringLiteral("/9");
        app.server.on(QStringLiteral("GET"), path,
            FakeReply::json({ { "data",
                { { "accounts", Json::array({ { { "id", 1 }, { "name", "Cash" } } }) },
                    { "amount", 30 } } } }));
        app.server.on(QStringLiteral("DELETE"), path,
            FakeReply::json({ { "message", "Transfer removed." } }));
        QWidget *page = new FinanceAccountScreen(1, QStringLiteral("Cash"));
        shown.navigator.setRoot(page);
        MoneyRecordList *statement = nullptr;
        // The doubled brackets mark the assignment as intended. The list exists once the statement
        // has loaded, so the search is repeated until then.
        QTRY_VERIFY((statement = page->findChild<MoneyRecordList *>(QStringLiteral("statement"))));
        // Item views take mouse events on their viewport, and visualRect is given in the
        // viewport's coordinates.
        QTest::mouseClick(statement->viewport(), Qt::LeftButton, {},
            statement->visualRect(statement->model()->index(0, 0)).center());
        QTRY_VERIFY(qobject_cast<FinanceTransferScreen *>(shown.navigator.top()));
        auto *screen = qobject_cast<FinanceTransferScreen *>(shown.navigator.top());
        QVERIFY(!screen->removeButton()->isVisibleTo(screen)); // not until it has loaded
        QTRY_VERIFY(!screen->isWaiting());
        // The same button that was hidden before the record came must now show, since there is
        // something to remove.
        QVERIFY(screen->removeButton()->isVisibleTo(screen));
        QCOMPARE(screen->removeButton()->toolTip(), QStringLiteral("Remove transfer"));

        screen->removeButton()->click();
        QTRY_VERIFY(shown.prompt());
        auto *reason = shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"));
        QCOMPARE(
            reason->textArea()->placeholderText(), QStringLiteral("Why is this transfer wrong?"));
        // The spaces around the reason are trimmed before it is sent, as the body compared below
        // shows.
        reason->setText(QStringLiteral(" Entered twice "));
        shown.answer("promptConfirm");
        // The wording is the server's own message, taken from the DELETE reply.
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Transfer removed.")));
        const auto deletes = app.server.requests(QStringLiteral("DELETE"), path);
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.front().json(), Json({ { "reason", "Entered twice" } }));
        // The removed transfer's screen closes first, and then the statement is read a second
        // time, so the list no longer rests on old data.
        QTRY_COMPARE(shown.navigator.top(), page);
        QTRY_COMPARE(app.server.requests(QStringLiteral("GET"), account).size(), 2);
    }

    void aTransferThatFailedToLoadCanOnlyBeLeft()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kTransfers + QStringLiteral("/9"),
            FakeReply::json({ { "message", "No such transfer." } }, 404));
        auto *screen = new FinanceTransferScreen(9, {});
        shown.navigator.open(screen);
        QTRY_COMPARE(screen->recordView()->shown(), AsyncValueViewBase::Shown::error);
        auto *text = screen->recordView()->findChild<QLabel *>(QStringLiteral("errorText"));
        QCOMPARE(text->text(), QStringLiteral("No such transfer."));
        QCOMPARE(text->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(text->palette().color(QPalette::WindowText), QColor(ThemeColors::dangerText));
        // Passes when there is no retry button and when there is a hidden one; what matters is
        // that the user is offered none.
        for (QuibButton *retry :
            screen->recordView()->findChildren<QuibButton *>(QStringLiteral("retry"))) {
            QVERIFY(!retry->isVisibleTo(screen));
        }
        QVERIFY(!screen->removeButton()->isVisibleTo(screen));
        // Without a record, the screen falls back to the bare title.
        QCOMPARE(screen->title(), QStringLiteral("Transfer"));
    }

    void aReadOnlyTransferOffersNothing()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kTransfers + QStringLiteral("/5"),
            FakeReply::json({ { "data",
                { { "accounts", Json::array() }, { "amount", 5 }, { "read_only", true } } } }));
        auto *screen = new FinanceTransferScreen(5, {});
        shown.navigator.open(screen);
        // The flag comes from the reply, so it turns true only after the load; the checks that
        // follow depend on that.
        QTRY_VERIFY(screen->isReadOnly());
        QVERIFY(
            screen->findChild<QLabel *>(QStringLiteral("transferReadOnly"))->isVisibleTo(screen));
        // Loading has finished here, so it is the read-only state that keeps the button hidden,
        // not the wait for the record.
        QVERIFY(!screen->removeButton()->isVisibleTo(screen));
    }
};

ZELQA_TEST(FinanceMoneyTest);
#include "finance_money_test.moc"
