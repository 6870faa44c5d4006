/*
 * Checks the finance data layer in both directions, and the money text shown to users. For
 * replies, a named reader parses JSON into records and flattens them into one line of text, so a
 * table row can hold the expected result or the marker for a failed parse. For requests, a
 * repository call runs to its end against the fake server, and the recorded method, path and body
 * are compared. The reader and call names in the tables are the link to the code that handles
 * them, so both sides must change together.
 */
#include "core/json.h"
#include "data/admin/finance/admin_finance_repository.h"
#include "features/admin/finance/finance_texts.h"
#include "support/run_task.h"
#include "support/shown_values.h"
#include "support/test_app.h"
#include "support/test_images.h"
#include "support/test_registry.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace finance_data_test {

using shown_values::kFails;
using shown_values::shown;

// Writes key, label, capital, income, expenses and balance, parted by bars. QString::number keeps
// six significant digits by default, so longer figures in a new row would come out rounded or in
// exponent form.
QString figures(const FinanceRow &row)
{
    return QStringList { shown(row.key), row.label, QString::number(row.capital),
        QString::number(row.income), QString::number(row.expenses), QString::number(row.balance) }
        .join(u'|');
}

// Each reader parses one reply and writes what a row checks as text.
using Reader = std::function<QString(const Json &)>;
// The map is built on the first call and shared by all rows after that. Its keys are the values of
// the `reader` column.
const std::map<QString, Reader> &readers()
{
    static const std::map<QString, Reader> all {
        { "status",
            [](const Json &reply) -> QString {
                const FinanceStatus s = json::dataRecord<FinanceStatus>(reply);
                return QStringList { s.unlocked ? "unlocked" : "locked",
                    s.pinSet ? "pin" : "no pin" }
                    .join(u'|');
            } },
        { "overview",
            [](const Json &reply) -> QString {
                const FinanceOverview o = FinanceOverview::fromReply(reply);
                // The totals go first, so they lead the expected text and the rows follow after a
                // comma.
                QStringList rows { figures(o.totals) };
                for (const FinanceRow &row : o.rows) {
                    rows << figures(row);
                }
                return rows.join(u',');
            } },
        { "expenses",
            [](const Json &reply) -> QString {
                QStringList rows;
                for (const FinanceExpenseRow &r : json::dataListOf<FinanceExpenseRow>(reply)) {
                    rows << QStringList { QString::number(r.id), r.label, r.amountLabel,
                        shown(r.category), shown(r.target), shown(r.spentAt) }
                                .join(u'|');
                }
                return rows.join(u',');
            } },
        { "capital",
            [](const Json &reply) -> QString {
                QStringList rows;
                for (const FinanceCapitalRow &r : json::dataListOf<FinanceCapitalRow>(reply)) {
                    rows << QStringList { QString::number(r.id), r.label, shown(r.source),
                        r.isLoan ? "loan" : "own", shown(r.target) }
                                .join(u'|');
                }
                return rows.join(u',');
            } },
        { "expense detail",
            [](const Json &reply) -> QString {
                // The id is left out of the text although the record cannot be read without it; a
                // row of its own covers that.
                const auto d = json::dataRecord<FinanceExpenseDetail>(reply);
                return QStringList { d.label, QString::number(d.amount), shown(d.category),
                    shown(d.description), shown(d.spentAt) }
                    .join(u'|');
            } },
        { "targets",
            [](const Json &reply) -> QString {
                // Only the categories are written out. Products and tools are covered by the rows
                // in which a fault in them fails the whole reply.
                return json::dataRecord<FinanceTargets>(reply).categories.join(u',');
            } },
    };
    return all;
}

// Wraps a value the way the server's replies are wrapped. Brace depth decides what goes in: pairs
// alone make one record, and a further level around them makes a list of records.
Json data(Json inner)
{
    return Json { { "data", std::move(inner) } };
}

// The balance agrees with the other figures, 10 + 5.5 - 3 = 12.5, but is sent as a field of its
// own, and the totals fail to parse without it.
const Json kTotals
    = { { "capital", 10 }, { "income", 5.5 }, { "expenses", 3 }, { "balance", 12.5 } };
const Json kLists
    = { { "products", { { { "id", 1 }, { "name", "A" } } } }, { "tools", Json::array() } };

// Builds a complete targets reply around the given categories. It works on a copy, so the shared
// lists stay as they are for other rows.
Json targets(Json categories)
{
    Json reply = kLists;
    reply["categories"] = std::move(categories);
    return data(reply);
}

// Taken from the app's own container, so that its requests reach the fake server of the same
// TestApp.
AdminFinanceRepository &repository(TestApp &app)
{
    return app.container.read(adminFinanceRepositoryProvider);
}

} // namespace finance_data_test

using namespace finance_data_test;

class FinanceDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows mark the line between what a reader tolerates and what makes it fail: a missing
    // optional text reads as absent, while a missing id or a value of the wrong type rejects the
    // whole reply.
    void recordsReadTheServersReplies_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("expected");

        // The number 1 does not count as true, so `unlocked` reads as locked while the real true
        // for the PIN is accepted.
        QTest::newRow("status: only true counts")
            << "status" << data({ { "unlocked", 1 }, { "pin_set", true } }) << "locked|pin";
        QTest::newRow("status without data") << "status" << Json { { "unlocked", true } } << kFails;
        // The label "Total" is not in the reply; the parser supplies it. The figures of a row may
        // be missing and read 0, unlike those of the totals, as the next row shows.
        QTest::newRow("overview: a line without figures reads 0")
            << "overview"
            << data({ { "totals", kTotals }, { "rows", { { { "label", "Tool" } } } } })
            << "absent|Total|10|5.5|3|12.5,absent|Tool|0|0|0|0";
        Json noBalance = kTotals;
        noBalance.erase("balance");
        QTest::newRow("overview: totals without balance fail")
            << "overview" << data({ { "totals", noBalance }, { "rows", Json::array() } }) << kFails;
        QTest::newRow("overview without rows")
            << "overview" << data({ { "totals", kTotals } }) << kFails;
        // The id 4.9 is cut to 4, not rounded to 5. The two empty places after it are the label
        // and the amount label, which default to empty text instead of absent.
        QTest::newRow("expenses: only an id")
            << "expenses" << data({ { { "id", 4.9 } } }) << "4|||absent|absent|absent";
        QTest::newRow("expenses: one without id fails the list")
            << "expenses" << data({ { { "id", 4 } }, { { "label", "x" } } }) << kFails;
        // An optional field may be missing, but one that is present with the wrong type is an
        // error and does not read as absent.
        QTest::newRow("expenses: a number for a text fails")
            << "expenses" << data({ { { "id", 4 }, { "category", 5 } } }) << kFails;
        QTest::newRow("capital: is_loan 1 is no loan")
            << "capital"
            << data({ { { "id", 1 }, { "is_loan", 1 }, { "source", "Bank" } },
                   { { "id", 2 }, { "is_loan", true }, { "target", "Slides" } } })
            << "1||Bank|own|absent,2||absent|loan|Slides";
        QTest::newRow("expense detail needs its id")
            << "expense detail" << data({ { "label", "x" } }) << kFails;
        // The text begins with a bar because the label is missing and reads as empty.
        QTest::newRow("expense detail")
            << "expense detail"
            << data({ { "id", 3 }, { "amount", 1500.75 }, { "spent_at", "2025-03-05" } })
            << "|1500.75|absent|absent|2025-03-05";
        // The number's JSON form is kept, so 5 and 5.0 give different texts.
        QTest::newRow("targets: numbers as their text")
            << "targets" << targets({ "Hosting", 5, 5.0 }) << "Hosting,5,5.0";
        Json noTools = targets(Json::array());
        // The key sits inside the envelope, so it is erased from there; products and categories
        // remain, which leaves the missing tools as the cause of the failure.
        noTools["data"].erase("tools");
        QTest::newRow("targets without tools fail") << "targets" << noTools << kFails;
        QTest::newRow("targets: a product without id fails")
            << "targets"
            << data({ { "categories", Json::array() }, { "products", { { { "name", "A" } } } },
                   { "tools", Json::array() } })
            << kFails;
    }

    void recordsReadTheServersReplies()
    {
        QFETCH(QString, reader);
        QFETCH(Json, reply);
        QFETCH(QString, expected);
        QString actual;
        // Only a parse error becomes the failure marker. An unknown reader name makes at() throw
        // std::out_of_range, which is not caught here and so cannot pass for an expected failure.
        try {
            actual = readers().at(reader)(reply);
        } catch (const JsonParseError &) {
            actual = kFails;
        }
        QCOMPARE(actual, expected);
    }

    // The `call` column picks the branch in the test below; the other columns describe the request
    // it must lead to.
    void requestsCarryWhatTheServerExpects_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("body"); // null: none, or multipart

        QTest::newRow("unlock: the PIN as a text, its leading 0 kept")
            << "unlock"
            << "POST"
            << "/admin/finance/unlock" << Json { { "pin", "012345" } };
        // The empty description is sent as an empty text, whereas a category that was not chosen
        // is left out altogether. The amount is written 1500.0 because bodies are compared as
        // text.
        QTest::newRow("expense as JSON, no category unless chosen")
            << "add expense"
            << "POST"
            << "/admin/finance/expenses"
            << Json { { "label", "Paper" }, { "amount", 1500.0 }, { "description", "" },
                   { "spent_at", "2025-03-05" } };
        QTest::newRow("expense update with its category")
            << "update expense"
            << "PUT"
            << "/admin/finance/expenses/9"
            << Json { { "label", "Paper" }, { "amount", 1500.0 }, { "category", "Office" },
                   { "description", "" }, { "spent_at", "2025-03-05" } };
        // Source and notes are not set by the call and still go out, as empty texts.
        QTest::newRow("capital") << "add capital"
                                 << "POST"
                                 << "/admin/finance/capital"
                                 << Json { { "label", "Loan" }, { "amount", 2.5 }, { "source", "" },
                                        { "is_loan", true }, { "notes", "" } };
        QTest::newRow("delete expense with a reason")
            << "delete expense"
            << "DELETE"
            << "/admin/finance/expenses/9" << Json { { "reason", "Typed twice" } };
        QTest::newRow("delete capital with a reason")
            << "delete capital"
            << "DELETE"
            << "/admin/finance/capital/9" << Json { { "reason", "Typed twice" } };
    }

    void requestsCarryWhatTheServerExpects()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(Json, body);
        TestApp app;
        // Answers whatever method and path the call uses, so that a wrong one shows up in the
        // comparisons below.
        app.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"),
            [](const RecordedRequest &) { return FakeReply::json({}); });
        AdminFinanceRepository &finance = repository(app);
        // The draft starts without a category, and only the update branch adds one. That is how
        // the add row can show the key being left out.
        FinanceExpenseDraft expense { .label = QStringLiteral("Paper"),
            .amount = 1500,
            .description = QString(),
            .spentAt = QStringLiteral("2025-03-05") };
        if (call == "unlock") {
            runTask(finance.unlock(QStringLiteral("012345")));
        } else if (call == "add expense") {
            // No receipt path is given, so the expense goes as JSON; the receipt test below covers
            // the form.
            runTask(finance.addExpense(expense, std::nullopt));
        } else if (call == "update expense") {
            expense.category = QStringLiteral("Office");
            runTask(finance.updateExpense(9, expense));
        } else if (call == "add capital") {
            runTask(finance.addCapital(
                { .label = QStringLiteral("Loan"), .amount = 2.5, .isLoan = true }));
        } else if (call == "delete expense") {
            runTask(finance.deleteExpense(9, QStringLiteral("Typed twice")));
        } else {
            // This branch takes whatever name is left, at present "delete capital". A new kind of
            // call needs a branch of its own above, or it would end up here.
            runTask(finance.deleteCapital(9, QStringLiteral("Typed twice")));
        }
        const RecordedRequest sent = app.server.lastRequest();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.path, path);
        // Compared as dumped text because Json equality treats 1500 and 1500.0 as the same number,
        // while the text tells them apart.
        QCOMPARE(QString::fromStdString(sent.json().dump()), QString::fromStdString(body.dump()));
    }

    // Giving a picture path switches the same call from JSON to a multipart form, with the receipt
    // as one more part after the fields.
    void anExpenseWithAReceiptGoesAsAForm()
    {
        TestApp app;
        app.server.on(
            QStringLiteral("POST"), QStringLiteral("/admin/finance/expenses"), FakeReply::json({}));
        QTemporaryDir dir;
        const QString picture = writeImage(dir, QStringLiteral("till.png"), 30, 20);
        runTask(repository(app).addExpense({ .label = QStringLiteral("Paper"),
                                               .amount = 1500,
                                               .category = QStringLiteral("5"),
                                               .description = QStringLiteral("A4"),
                                               .spentAt = QStringLiteral("2025-03-05") },
            picture));
        const RecordedRequest sent = app.server.lastRequest();
        QVERIFY(sent.header(QStringLiteral("Content-Type")).startsWith("multipart/form-data"));
        QStringList parts;
        for (const RecordedRequest::Part &part : sent.parts) {
            // A part with a file name is represented by that name in place of its bytes, which
            // keeps the picture's binary content out of the comparison.
            parts << part.name + u'='
                    + (part.fileName.isEmpty() ? QString::fromUtf8(part.content) : part.fileName);
        }
        // The order of the parts is checked too. The amount reads 1500.0, the same form as in the
        // JSON body.
        QCOMPARE(parts,
            QStringList({ "label=Paper", "amount=1500.0", "category=5", "description=A4",
                "spent_at=2025-03-05", "receipt=till.png" }));
    }

    // Amounts are rounded to whole shillings with halves going away from zero, so -1234.5 gives
    // 1,235 behind its sign. The sign follows the amount before rounding: -0.4 keeps it although
    // its digits come out as 0, while negative zero, which is not below zero, gets none.
    void moneyPutsTheSignBeforeTheCurrency_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped, rounded down") << 1234567.4 << "TZS 1,234,567";
        QTest::newRow("a half away from zero") << -1234.5 << "-TZS 1,235";
        QTest::newRow("small") << 999.0 << "TZS 999";
        QTest::newRow("zero") << 0.0 << "TZS 0";
        QTest::newRow("negative zero") << -0.0 << "TZS 0";
        QTest::newRow("below zero, rounds to 0") << -0.4 << "-TZS 0";
    }

    void moneyPutsTheSignBeforeTheCurrency()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(finance_texts::money(amount), text);
    }
};

ZELQA_TEST(FinanceDataTest);
#include "finance_data_test.moc"
