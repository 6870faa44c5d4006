/*
 * Checks the text and number rules behind the catalogue cards and forms, with no server or screen.
 * Prices are turned into text, typed numbers are tested against a rule and then read, and product
 * records become card subtitles. Qt Test calls a slot ending in _data first to fill a table, then
 * runs the slot of the same name once per row.
 */
#include "catalogue_fixtures.h"
#include "features/admin/catalogue/catalogue_card.h"
#include "features/admin/catalogue/catalogue_numbers.h"
#include "features/admin/catalogue/catalogue_products_tab.h"
#include "models/admin/admin_catalogue.h"
#include "support/test_registry.h"

#include <QPixmap>
#include <QTest>
#include <nlohmann/json.hpp>

class CatalogueCardsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void priceText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 15000.0 << QStringLiteral("15000");
        QTest::newRow("fraction") << 99.5 << QStringLiteral("99.5");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        QTest::newRow("long fraction") << 0.1 << QStringLiteral("0.1");
    }
    void priceText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(catalogue::num(value), text);
    }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("priceHolds");
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("daysHold");
        QTest::addColumn<qint64>("days");
        // Empty input passes both rules and falls back to a default: 0 for the price, 30 for the
        // days.
        QTest::newRow("empty") << QString() << true << 0.0 << true << qint64(30);
        QTest::newRow("blanks around")
            << QStringLiteral(" 45 ") << true << 45.0 << true << qint64(45);
        // A price may have a fraction but days may not; the 30 here is never compared, as daysHold
        // is false.
        QTest::newRow("fraction") << QStringLiteral("4.5") << true << 4.5 << false << qint64(30);
        QTest::newRow("grouped") << QStringLiteral("1,000") << false << 0.0 << false << qint64(30);
        QTest::newRow("letters") << QStringLiteral("ten") << false << 0.0 << false << qint64(30);
        QTest::newRow("not finite") << QStringLiteral("inf") << false << 0.0 << false << qint64(30);
    }
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, priceHolds);
        QFETCH(bool, daysHold);
        QCOMPARE(catalogue::priceRule().holds(typed), priceHolds);
        QCOMPARE(catalogue::daysRule().holds(typed), daysHold);
        // The readers are tried only on text their rule accepts; what they return for refused text
        // is not checked.
        if (priceHolds) {
            QTEST(catalogue::readPrice(typed), "price");
        }
        if (daysHold) {
            QTEST(catalogue::readDays(typed), "days");
        }
    }

    void productCard_data()
    {
        QTest::addColumn<Json>("product");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("software") << Json { { "id", 1 }, { "type", "software" },
            { "price_label", "TZS 15,000" }, { "plans_count", 2 }, { "orders_count", 7 } }
                                  << QStringLiteral("software · TZS 15,000 · 2 plans · 7 orders");
        // Without a type the card says subscription, and a missing price label leaves its place
        // between the dots empty.
        QTest::newRow("empty price label")
            << Json { { "id", 2 } } << QStringLiteral("subscription ·  · 0 plans · 0 orders");
    }
    void productCard()
    {
        QFETCH(Json, product);
        // The leading :: reaches the free function; inside this slot the plain name would find the
        // slot itself.
        QTEST(::productCard(CatProduct::fromJson(product)).subtitle, "subtitle");
    }

    void starOnlyWhenFeatured()
    {
        const CatalogueCard plain { .title = QStringLiteral("A"),
            .status = QStringLiteral("draft") };
        // Only the flag differs from plain, so the star can come from nothing else.
        CatalogueCard featured = plain;
        featured.featured = true;
        QVERIFY(!catalogue_card::starOf(plain));
        QCOMPARE(catalogue_card::starOf(featured)->text, QStringLiteral("star"));
        QVERIFY(catalogue_card::linesOf(plain).isEmpty()); // no subtitle, no line
    }
};

ZELQA_TEST(CatalogueCardsTest);
#include "catalogue_cards_test.moc"
