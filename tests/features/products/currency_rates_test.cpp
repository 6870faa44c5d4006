/*
 * Checks how shilling prices are shown in two other currencies and where the exchange rates come
 * from. The label tests use the built-in fallback rates, so their numbers are fixed. The provider
 * tests let a fake server answer the rates request and watch two providers: one with the request's
 * loading, error or value, and one that has usable rates at every moment checked. A result, good
 * or bad, is kept, and later reads must not send another request.
 */
#include "core/format.h"
#include "data/member/currency_repository.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/text/price_label.h"

#include <QTest>
#include <cmath>

using Json = nlohmann::ordered_json;

// Lets a FakeReply be stored in a QVariant, which is how a test's data rows carry their values.
Q_DECLARE_METATYPE(FakeReply)

class CurrencyRatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void priceLabel_data()
    {
        QTest::addColumn<double>("amount"); // NaN: absent
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("approximation");

        // With the fallback rates, 25000 × 0.00038 = 9.50 and 25000 × 0.00255 = 63.75.
        QTest::newRow("small") << 25000.0 << ""
                               << "TZS 25,000"
                               << "≈ $9.50  ·  ≈ ¥63.75";
        QTest::newRow("large") << 1000000.0 << ""
                               << "TZS 1,000,000"
                               << "≈ $380  ·  ≈ ¥2,550";
        // Each currency is formatted by itself: 45.60 is below 100 and keeps two decimals, 306 has
        // none.
        QTest::newRow("mixed") << 120000.0 << ""
                               << "TZS 120,000"
                               << "≈ $45.60  ·  ≈ ¥306";
        // The approximations use the unrounded amount: 49.5 × 0.00255 is about 0.126, shown as
        // 0.13.
        QTest::newRow("rounded shillings") << 49.5 << ""
                                           << "TZS 50"
                                           << "≈ $0.02  ·  ≈ ¥0.13";
        QTest::newRow("with prefix") << 25000.0 << "From "
                                     << "From TZS 25,000"
                                     << "≈ $9.50  ·  ≈ ¥63.75";
        QTest::newRow("zero") << 0.0 << ""
                              << "Free"
                              << "";
        // A negative amount is treated like zero and has no second line.
        QTest::newRow("negative") << -10.0 << ""
                                  << "Free"
                                  << "";
        QTest::newRow("absent") << qQNaN() << ""
                                << "Free"
                                << "";
        QTest::newRow("free with prefix") << 0.0 << "From "
                                          << "From Free"
                                          << "";
    }

    void priceLabel()
    {
        QFETCH(double, amount);
        QFETCH(QString, prefix);
        QFETCH(QString, main);
        QFETCH(QString, approximation);
        // The column is a plain double, so NaN stands for a missing price and becomes an empty
        // optional here.
        const std::optional<double> shillings
            = std::isnan(amount) ? std::nullopt : std::optional(amount);
        const CurrencyRates &rates = CurrencyRates::fallback();
        const PriceLabel label(shillings, { rates.usd, rates.cny }, prefix);
        QCOMPARE(label.mainText(), main);
        QCOMPARE(label.approximationText(), approximation);
        // Two lines when priced, one otherwise.
        const PriceLabel single(std::nullopt, { rates.usd, rates.cny }, prefix);
        // The unpriced label with the same prefix is the measure of one line; the tested label
        // must be higher exactly when it has an approximation.
        QCOMPARE(label.sizeHint().height() > single.sizeHint().height(), !approximation.isEmpty());
    }

    void approximation_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 9.5 << "9.50";
        // The number of decimals is chosen before rounding: 99.996 is below 100, so it gets two
        // and reads "100.00", while 100.0 reads "100".
        QTest::newRow("rounds up below 100") << 99.996 << "100.00";
        QTest::newRow("one hundred") << 100.0 << "100";
        QTest::newRow("half rounds away") << 1329.5 << "1,330";
        QTest::newRow("grouped") << 1234567.0 << "1,234,567";
    }

    void approximation()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(format::approximation(value), text);
    }

    void serverRatesReplaceTheFallbackOnce()
    {
        TestApp app;
        // The delay leaves time to see the fallback first. The reply has no cny rate, which must
        // then come from the fallback.
        app.server.on("GET", "/currency-rates",
            FakeReply::json({ { "data", { { "usd", 0.0004 } } } })
                .after(std::chrono::milliseconds(100)));
        // Held as a reference, so the later checks see the updated state without another read.
        auto &value = app.container.read(currencyRatesValueProvider);
        QCOMPARE(value.state(), CurrencyRates::fallback()); // while the request runs
        int changes = 0;
        ProviderSubscription watch
            = app.container.listen(currencyRatesValueProvider, [&changes] { ++changes; });
        (void)app.container.read(currencyRatesProvider);

        QTRY_COMPARE(value.state().usd, 0.0004);
        QCOMPARE(value.state().cny, CurrencyRates::fallback().cny);
        // The new rates arrive as one change, not one per currency.
        QCOMPARE(changes, 1);
        // The future gives the rates already loaded; the count below confirms that no second
        // request was needed.
        QCOMPARE(runTask(app.container.future(currencyRatesProvider)).usd, 0.0004);
        QCOMPARE(app.server.requests("GET", "/currency-rates").size(), qsizetype(1));
    }

    void failures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("isError"); // otherwise the fallback rates are the value

        // A failing server or connection yields the fallback as a normal value, whereas an answer
        // with the wrong content is an error.
        QTest::newRow("server error") << FakeReply::json({ { "message", "Down" } }, 503) << false;
        QTest::newRow("dropped connection") << FakeReply::dropped() << false;
        QTest::newRow("rate as text") << FakeReply::json({ { "usd", "0.0004" } }) << true;
        QTest::newRow("not an object") << FakeReply::json(Json::array({ 1 })) << true;
    }

    void failures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, isError);
        TestApp app;
        app.server.on("GET", "/currency-rates", reply);
        // The subscription keeps the provider in use while the reply is awaited.
        ProviderSubscription watch = app.container.listen(currencyRatesProvider, [] {});
        QTRY_VERIFY(!app.container.read(currencyRatesProvider).isLoading());

        const AsyncValue<CurrencyRates> &rates = app.container.read(currencyRatesProvider);
        QCOMPARE(rates.hasError(), isError);
        if (!isError) {
            QCOMPARE(rates.value(), CurrencyRates::fallback());
        }
        // Even when the request ends in an error, this provider still has the fallback rates.
        QCOMPARE(app.container.read(currencyRatesValueProvider).state(), CurrencyRates::fallback());

        // Not asked again during the process. (The network layer itself may retry a dropped
        // connection once, so count from here.)
        const auto asked = app.server.requests("GET", "/currency-rates").size();
        // Without a listener the result could be dropped; the reads below show that it is kept.
        watch.reset();
        QTest::qWait(20);
        (void)app.container.read(currencyRatesValueProvider);
        (void)app.container.read(currencyRatesProvider);
        // A request started by the reads would need this time to reach the server and be counted.
        QTest::qWait(20);
        QCOMPARE(app.server.requests("GET", "/currency-rates").size(), asked);
    }
};

ZELQA_TEST(CurrencyRatesTest);
#include "currency_rates_test.moc"
