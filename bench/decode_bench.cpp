// Decoding one large list reply: 10,000 order-shaped rows, about 5 MB, from bytes to records.

#include "core/json.h"
#include "orders_reply.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace {

// The one size behind the rows built, the paging totals and the rows/s counter, so changing it
// keeps all of them in step.
constexpr int kRows = 10000;

// Stand-in for the order record: the same kinds of fields read by the same rules.
struct BenchPayment
{
    QString amountLabel;
    QString status;

    static BenchPayment fromJson(JsonView value)
    {
        // The id is read and dropped: the struct has no field for it, but the lookup still counts
        // in the measured time.
        const JsonView o = json::object(value);
        (void)json::requiredId(o);
        return { json::text(o, "amount_label"), json::text(o, "status") };
    }
};

struct BenchDelivery
{
    QString type;
    QString state;
    // Optional fields keep a missing value apart from an empty string, as pending rows carry no
    // delivery data at all.
    std::optional<QString> key;
    std::optional<QString> fileName;
    std::optional<QString> downloadUrl;
    std::optional<QDateTime> expiresAt;

    static BenchDelivery fromJson(JsonView value)
    {
        const JsonView o = json::object(value);
        return { json::text(o, "type", QStringLiteral("software")),
            json::text(o, "state", QStringLiteral("waiting")), json::optionalText(o, "key"),
            json::optionalText(o, "file_name"), json::optionalText(o, "download_url"),
            json::dateTime(o, "expires_at") };
    }
};

// An aggregate filled by position in fromJson, so the order of the fields is part of how it is
// read. Moving a field means moving its value there too; two swapped QString fields would still
// compile and silently trade contents.
struct BenchOrder
{
    qint64 id = 0;
    QString orderNumber;
    QString title;
    std::optional<QString> plan;
    QString amountLabel;
    QString status;
    bool canCancel = false;
    std::optional<QString> createdAgo;
    std::optional<QString> paymentInstructions;
    std::optional<QString> rejectionReason;
    std::vector<BenchPayment> payments;
    std::optional<BenchDelivery> delivery;
    std::optional<QDateTime> createdAt;

    static BenchOrder fromJson(JsonView value)
    {
        const JsonView o = json::object(value);
        return { json::requiredId(o), json::text(o, "order_number"),
            json::text(o, "title", QStringLiteral("Order")), json::optionalText(o, "plan"),
            json::text(o, "amount_label"), json::text(o, "status", QStringLiteral("pending")),
            json::isTrue(o, "can_cancel"), json::optionalText(o, "created_ago"),
            json::optionalText(o, "payment_instructions"),
            json::optionalText(o, "rejection_reason"), json::listOf<BenchPayment>(o, "payments"),
            json::optionalRecord<BenchDelivery>(o, "delivery"), json::dateTime(o, "created_at") };
    }
};

// Builds the reply from the row index alone, so each run decodes the same bytes and results can be
// compared. Row 0 is pending with a null plan, one payment and no delivery. Row 1 is confirmed,
// costs "TZS 11,000", has a plan and two payments, and its delivery is a "tool".
QByteArray ordersReply()
{
    static const char *const statuses[] = { "pending", "confirmed", "rejected" };
    Json rows = Json::array();
    for (int i = 0; i < kRows; ++i) {
        const std::string amount = "TZS " + std::to_string(10 + i % 90) + ",000";
        Json row = {
            { "id", 100000 + i },
            { "order_number", "ORD-2026-" + std::to_string(500000 + i) },
            { "title", "Analysis toolkit #" + std::to_string(i) },
            { "plan", i % 3 == 0 ? Json(nullptr) : Json("Professional (12 months)") },
            { "amount_label", amount },
            { "status", statuses[i % 3] },
            { "can_cancel", i % 3 == 0 },
            { "created_ago", std::to_string(1 + i % 59) + " minutes ago" },
            { "payment_instructions", i % 3 == 0 ? Json("Pay to till 123456.") : Json() },
            { "rejection_reason", i % 3 == 2 ? Json("Proof unreadable.") : Json() },
            { "payments", Json::array() },
            { "delivery", nullptr },
            { "created_at", "2026-03-04T10:20:30.123456+03:00" },
        };
        // Every order has a payment, half of them a retry; pending orders have no delivery yet.
        row["payments"].push_back(
            { { "id", 2 * i }, { "amount_label", amount }, { "status", "failed" } });
        // Ids 2 * i and 2 * i + 1 never meet across rows: row 1 uses 2 and 3, row 2 uses 4. The
        // retry carries the order's own status, while the first payment stays "failed".
        if (i % 2 == 1) {
            row["payments"].push_back(
                { { "id", 2 * i + 1 }, { "amount_label", amount }, { "status", statuses[i % 3] } });
        }
        // Index 0 of the statuses is "pending", so this test skips just those rows. Rejected rows
        // get a delivery as well as confirmed ones: row 2 is rejected and has the key "ZQ-4F2A-2".
        if (i % 3 != 0) {
            row["delivery"] = { { "type", i % 2 ? "tool" : "software" }, { "state", "open" },
                { "key", "ZQ-4F2A-" + std::to_string(i) },
                { "file_name", "setup-2.4." + std::to_string(i % 10) + ".exe" },
                { "download_url", "https://zelqa.test/d/" + std::to_string(i) },
                { "expires_at", "2026-04-04T10:20:30.000000Z" } };
        }
        // Moved because the row is finished with; a copy would duplicate its whole tree 10,000
        // times.
        rows.push_back(std::move(row));
    }
    // The paging describes a single full page, so total and per_page both equal the number of rows
    // in "data".
    const Json reply = {
        { "data", std::move(rows) },
        { "meta",
            { { "current_page", 1 }, { "last_page", 1 }, { "total", kRows },
                { "per_page", kRows } } },
    };
    return QByteArray::fromStdString(reply.dump());
}

using bench_orders::reply;

// Call it after the timing loop, when the iteration count is final. It relies on each iteration
// having handled the whole reply once.
void describeRun(benchmark::State &state)
{
    // Widened before multiplying, so many iterations of a 5 MB reply do not overflow a 32-bit
    // product.
    state.SetBytesProcessed(qint64(state.iterations()) * reply().size());
    // The library multiplies this kind of counter by the iterations and divides by the time: 10
    // iterations in 0.5 s give 200,000 rows/s.
    state.counters["rows/s"]
        = benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
    // Decimal megabytes: 5,120,000 bytes would read as 5.12 MB.
    state.SetLabel(QStringLiteral("%1 rows, %2 MB per reply")
                       .arg(kRows)
                       .arg(double(reply().size()) / 1e6, 0, 'f', 2)
                       .toStdString());
}

// The whole path a list reply takes: bytes, document, records. Letting the records go is not
// part of it (nor is it on the V8 side, where they are left to the collector); it happens while
// the clock is stopped.
void decodeOrdersReply(benchmark::State &state)
{
    // The first call builds the reply, so it is made before the loop starts the clock.
    const QByteArray &bytes = reply();
    std::vector<BenchOrder> previous;
    for (auto _ : state) {
        const JsonDocument document = json::parse(bytes);
        std::vector<BenchOrder> orders = json::dataListOf<BenchOrder>(document);
        benchmark::DoNotOptimize(orders.data());
        benchmark::DoNotOptimize(json::pageMeta(document).total);
        state.PauseTiming();
        // Frees the records of the iteration before and keeps these alive past the end of the
        // body, where they would otherwise be destroyed with the clock running again. The document
        // does go out of scope there, on the clock.
        previous = std::move(orders);
        state.ResumeTiming();
    }
    describeRun(state);
}

// The two halves on their own, to see where the time goes.
void parseBytesOnly(benchmark::State &state)
{
    const QByteArray &bytes = reply();
    for (auto _ : state) {
        const JsonDocument document = json::parse(bytes);
        benchmark::DoNotOptimize(document.root().isObject());
    }
    describeRun(state);
}

// Parses once outside the loop, so just the reading of records is timed. The records are freed
// inside the timed body here, so this time and the parse time need not add up to that of
// decodeOrdersReply.
void recordsFromDocumentOnly(benchmark::State &state)
{
    const JsonDocument document = json::parse(reply());
    for (auto _ : state) {
        std::vector<BenchOrder> orders = json::dataListOf<BenchOrder>(document);
        benchmark::DoNotOptimize(orders.data());
    }
    describeRun(state);
}

} // namespace

// Defined outside the unnamed namespace so that the main program can link to it and write the same
// bytes to a file.
const QByteArray &bench_orders::reply()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every caller.
    static const QByteArray bytes = ordersReply();
    return bytes;
}

BENCHMARK(decodeOrdersReply)->Unit(benchmark::kMillisecond);
BENCHMARK(parseBytesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(recordsFromDocumentOnly)->Unit(benchmark::kMillisecond);
