/*
 * Checks how products and currency rates are read from JSON: which members may be missing, what
 * they become then, and which values are refused. The texts are parsed first and handed to each
 * type's fromJson, which either returns a complete record or throws JsonParseError. A missing
 * member mostly takes a default, while one of the wrong type makes the whole record fail.
 */
#include "core/json.h"
#include "models/member/currency.h"
#include "models/member/product.h"
#include "support/test_registry.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

Json parse(const QByteArray &text)
{
    // The texts in these tests are all valid JSON, so an expected failure comes from fromJson and
    // not from here.
    return Json::parse(text.toStdString());
}

} // namespace

class ProductRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productDefaults()
    {
        // A fractional id is cut to a whole number, 3.7 to 3. Everything else is absent: texts
        // become empty, the image and price stay unset, and the count is zero.
        const Product product = Product::fromJson(parse(R"({"id": 3.7})"));
        QCOMPARE(product.id, qint64(3));
        QCOMPARE(product.name, QString());
        QCOMPARE(product.slug, QString());
        QCOMPARE(product.imageUrl, std::nullopt);
        QVERIFY(!product.isFeatured);
        QCOMPARE(product.plansCount, qint64(0));
        QCOMPARE(product.fromPrice, std::nullopt);
        QVERIFY(product.features.isEmpty());
        QVERIFY(product.plans.empty());
    }

    void productDetail()
    {
        const Product product = Product::fromJson(parse(R"({
            "id": 3, "name": "Writer Pro", "slug": "writer-pro", "is_featured": 1,
            "from_price": 25000, "plans_count": 2, "features": ["Unlimited drafts", 5, 2.5, null],
            "plans": [{"id": 9, "name": "Monthly", "duration": "1 month", "price": 25000.5},
                      {"id": 10}]})"));
        QVERIFY(!product.isFeatured); // only JSON true
        // A whole number in the JSON is accepted where a double is stored.
        QCOMPARE(product.fromPrice, 25000.0);
        // Entries that are not text are converted instead of refused: 5 becomes "5", 2.5 becomes
        // "2.5" and null becomes an empty text. The list keeps its length.
        QCOMPARE(product.features, (QStringList { "Unlimited drafts", "5", "2.5", "" }));
        QCOMPARE(product.plans.size(), std::size_t(2));
        QCOMPARE(product.plans[0].price, 25000.5);
        QCOMPARE(product.plans[0].duration, QStringLiteral("1 month"));
        // A plan needs nothing but its id.
        QCOMPARE(product.plans[1], (ProductPlan { 10, "", std::nullopt, "", 0 }));
    }

    void invalidProducts_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The id is the one member without a default.
        QTest::newRow("no id") << QByteArray(R"({"name": "x"})");
        QTest::newRow("name as number") << QByteArray(R"({"id": 1, "name": 5})");
        QTest::newRow("slug as list") << QByteArray(R"({"id": 1, "slug": []})");
        // Numbers written as text are not converted, although list entries above are turned into
        // text.
        QTest::newRow("price as text") << QByteArray(R"({"id": 1, "from_price": "25000"})");
        QTest::newRow("features not a list") << QByteArray(R"({"id": 1, "features": "fast"})");
        QTest::newRow("plans not a list") << QByteArray(R"({"id": 1, "plans": {}})");
        QTest::newRow("plan not an object") << QByteArray(R"({"id": 1, "plans": [9]})");
        // One bad plan makes the whole product fail; it is not skipped.
        QTest::newRow("plan without id") << QByteArray(R"({"id": 1, "plans": [{"name": "M"}]})");
        QTest::newRow("plan price as text")
            << QByteArray(R"({"id": 1, "plans": [{"id": 2, "price": "free"}]})");
    }

    void invalidProducts()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(JsonParseError, Product::fromJson(parse(json)));
    }

    void currencyRates_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("usd");
        QTest::addColumn<double>("cny");
        // The missing cny rate takes its default of 0.00255.
        QTest::newRow("inside data")
            << QByteArray(R"({"data": {"usd": 0.0004}})") << 0.0004 << 0.00255;
        // The rates may also stand at the top level, without a data member.
        QTest::newRow("without data")
            << QByteArray(R"({"usd": 0.0004, "cny": 0.003})") << 0.0004 << 0.003;
        // Null counts as missing, and a whole number is accepted as a rate.
        QTest::newRow("integers") << QByteArray(R"({"usd": 1, "cny": null})") << 1.0 << 0.00255;
        QTest::newRow("empty") << QByteArray("{}") << 0.00038 << 0.00255;
    }

    void currencyRates()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, usd);
        QFETCH(double, cny);
        const CurrencyRates rates = CurrencyRates::fromJson(parse(json));
        QCOMPARE(rates.usd, usd);
        QCOMPARE(rates.cny, cny);
    }

    void invalidCurrencyRates_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("rate as text") << QByteArray(R"({"usd": "0.0004"})");
        // A data member of the wrong kind is an error; the reader does not fall back to the outer
        // object or to the defaults.
        QTest::newRow("data not an object") << QByteArray(R"({"data": [1]})");
        QTest::newRow("rate as text inside data") << QByteArray(R"({"data": {"cny": "x"}})");
        QTest::newRow("not an object") << QByteArray("[]");
    }

    void invalidCurrencyRates()
    {
        QFETCH(QByteArray, json);
        // Assigning to std::ignore states that the result is dropped on purpose, as only the
        // exception matters.
        QVERIFY_THROWS_EXCEPTION(
            JsonParseError, std::ignore = CurrencyRates::fromJson(parse(json)));
    }
};

ZELQA_TEST(ProductRecordsTest);
#include "product_records_test.moc"
