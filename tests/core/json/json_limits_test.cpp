/*
 * Feeds json::parse replies that are too deep, badly encoded, very long or out of number range,
 * and pins what comes back. The helpers turn a value and a JsonParseError alike into text, so one
 * table column can expect either. An expected text that ends in a colon and a space is matched as
 * a prefix, which leaves the parser's own wording after it free to change.
 */
#include "core/json.h"
#include "core/json_limits.h"
#include "support/test_registry.h"

#include <QTest>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace {

// The opener may be several bytes but the closer is one, repeated equally often: depth 2 with "["
// and an empty middle gives [[]].
QByteArray nested(int depth, const QByteArray &open, const QByteArray &inner, char close)
{
    return open.repeated(depth) + inner + QByteArray(depth, close);
}

// The parsed reply as compact JSON, or "fails: " and the parse error.
QString outcome(const QByteArray &reply)
{
    try {
        // The temporary document lives until the end of this statement, so the view from root() is
        // still valid while dump() runs.
        return QString::fromStdString(json::parse(reply).root().dump());
    } catch (const JsonParseError &e) {
        return QStringLiteral("fails: ") + QString::fromStdString(e.problem());
    }
}

// The read helpers look values up by key, so the bare number is wrapped as {"v":number} first. A
// failure in the parse and one in the read both end in the same handler.
template <typename Read> QString numberOutcome(const QByteArray &number, Read read)
{
    try {
        const auto value = read(json::parse("{\"v\":" + number + "}"));
        if constexpr (std::is_integral_v<decltype(value)>) {
            return QString::number(value);
        } else {
            // Seventeen significant digits tell any two doubles apart; the default six would hide
            // a lost bit.
            return QString::number(value, 'g', 17);
        }
    } catch (const JsonParseError &e) {
        return QStringLiteral("fails: ") + QString::fromStdString(e.problem());
    }
}

} // namespace

/// What a broken or hostile server can send on purpose: each reply fails with JsonParseError
/// or reads as pinned here, never crashing or trusting bytes that are not text.
class JsonLimitsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expected");

        // The limit is spelled out in this text while the inputs are built from kMaxDepth, so the
        // two have to be kept in step.
        const QString tooDeep = QStringLiteral("fails: nested deeper than 256 lists and objects");
        const int most = json::kMaxDepth;
        // The limit is inclusive: exactly kMaxDepth lists are read and written back, one more
        // fails.
        QTest::newRow("lists at the limit")
            << nested(most, "[", "", ']') << QString::fromLatin1(nested(most, "[", "", ']'));
        QTest::newRow("lists one past the limit") << nested(most + 1, "[", "", ']') << tooDeep;
        QTest::newRow("objects one past the limit")
            << nested(most + 1, "{\"a\":", "1", '}') << tooDeep;
        // None of these lists is closed, yet the depth error is expected, so the depth has to be
        // refused before the missing closers are noticed.
        QTest::newRow("a million opened lists") << QByteArray(1'000'000, '[') << tooDeep;
        // The escaped quote does not end the text, so the brace after it is still text and must
        // not count as an opened object.
        QTest::newRow("brackets inside texts do not count")
            << "[\"" + QByteArray(1000, '[') + "\\\"{\"]"
            << "[\"" + QString(1000, u'[') + "\\\"{\"]";
        // A plain tally of brackets would drop to minus four here; the reply has to fail as
        // malformed, not as too deep.
        QTest::newRow("closing more than opened is malformed")
            << QByteArray("]]]]") << QStringLiteral("fails: malformed JSON: ");

        // The byte FF never occurs in UTF-8, so it alone is replaced and its neighbours stay. The
        // literal is split after it because a hex escape would take the following b as another
        // digit.
        QTest::newRow("invalid UTF-8 in a text") << QByteArray("{\"name\":\"a\xff"
                                                               "b\"}")
                                                 << QStringLiteral("{\"name\":\"a\uFFFDb\"}");
        QTest::newRow("invalid UTF-8 in a key")
            << QByteArray("{\"\xc3\":1}") << QStringLiteral("{\"\uFFFD\":1}");
        // C0 AF is a two-byte spelling of a slash, which UTF-8 forbids. It must not be read as a
        // slash, and each byte gets its own replacement mark.
        QTest::newRow("overlong slash")
            << QByteArray("[\"\xc0\xaf\"]") << QStringLiteral("[\"\uFFFD\uFFFD\"]");
        // ED A0 80 would be the surrogate U+D800, not a character, so three bytes give three
        // marks.
        QTest::newRow("encoded surrogate")
            << QByteArray("[\"\xed\xa0\x80\"]") << QStringLiteral("[\"\uFFFD\uFFFD\uFFFD\"]");
        // E2 82 begins a three-byte character whose last byte is missing; the closing quote must
        // not be swallowed as that byte.
        QTest::newRow("sequence cut short")
            << QByteArray("[\"\xe2\x82\"]") << QStringLiteral("[\"\uFFFD\uFFFD\"]");
        // Replacement helps only within texts: a replacement mark between values is still not
        // JSON.
        QTest::newRow("invalid UTF-8 outside texts")
            << QByteArray("[1,\xff]") << QStringLiteral("fails: malformed JSON: ");

        QTest::newRow("key given twice: first place, last value")
            << QByteArray(R"({"a":1,"b":2,"a":3})") << QStringLiteral(R"({"a":3,"b":2})");
        // 8 << 20 is 8,388,608 bytes.
        const QByteArray longText(8 << 20, 'x');
        QTest::newRow("eight megabytes of text") << "[\"" + longText + "\"]"
                                                 << "[\"" + QString::fromLatin1(longText) + "\"]";
        // Doubles end near 1.8e308, so this would become infinity if it were let through.
        QTest::newRow("a real past the double range")
            << QByteArray("[1e400]") << QStringLiteral("fails: malformed JSON: ");
        QTest::newRow("a negative real past the double range")
            << QByteArray("[-1e400]") << QStringLiteral("fails: malformed JSON: ");
    }

    void hostileReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);

        const QString got = outcome(reply);
        if (expected.endsWith(u": ")) {
            QVERIFY2(got.startsWith(expected), qPrintable(got.left(200)));
        } else {
            QCOMPARE(got, expected);
        }
    }

    void hugeNumbers_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QString>("asInteger");
        QTest::addColumn<QString>("asReal");

        const QString outOfRange = QStringLiteral("fails: number out of range");
        // Integers past 64 bits fail the whole reply, whatever reads them.
        const QString malformed = QStringLiteral("fails: malformed JSON: ");
        QTest::newRow("largest 64-bit integer")
            << QByteArray("9223372036854775807") << QStringLiteral("9223372036854775807")
            << QStringLiteral("9.2233720368547758e+18");
        // 2^63 fits an unsigned 64-bit integer, so the reply parses and only the integer read
        // fails. As a double it prints like the row above, since 2^63 - 1 rounds up to 2^63.
        QTest::newRow("one past it") << QByteArray("9223372036854775808") << outOfRange
                                     << QStringLiteral("9.2233720368547758e+18");
        QTest::newRow("largest unsigned") << QByteArray("18446744073709551615") << outOfRange
                                          << QStringLiteral("1.8446744073709552e+19");
        QTest::newRow("past 64 bits")
            << QByteArray("18446744073709551616") << malformed << malformed;
        QTest::newRow("smallest 64-bit integer")
            << QByteArray("-9223372036854775808") << QStringLiteral("-9223372036854775808")
            << QStringLiteral("-9.2233720368547758e+18");
        QTest::newRow("one below it")
            << QByteArray("-9223372036854775809") << malformed << malformed;
        QTest::newRow("four hundred digits")
            << QByteArray("1" + QByteArray(400, '0')) << malformed << malformed;
        QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << outOfRange
                                        << QStringLiteral("1.7976931348623157e+308");
        // The integer read cuts toward zero, so -2.9 gives -2 and not -3.
        QTest::newRow("real truncated to an integer")
            << QByteArray("-2.9") << QStringLiteral("-2") << QStringLiteral("-2.8999999999999999");
    }

    // An id or count never wraps: it is read or the record fails; a real is always finite.
    void hugeNumbers()
    {
        QFETCH(QByteArray, number);
        QFETCH(QString, asInteger);
        QFETCH(QString, asReal);

        const auto integer
            = numberOutcome(number, [](JsonView o) { return json::requiredInteger(o, "v"); });
        const auto real
            = numberOutcome(number, [](JsonView o) { return json::requiredReal(o, "v"); });
        for (const auto &[got, expected] : { std::pair { integer, asInteger }, { real, asReal } }) {
            if (expected.endsWith(u": ")) {
                QVERIFY2(got.startsWith(expected), qPrintable(got));
            } else {
                QCOMPARE(got, expected);
            }
        }
    }

    void validRepliesPassUncopied()
    {
        // Valid characters of two bytes (ë) and four bytes (🚀) must come through the screening
        // unchanged.
        const QByteArray reply = R"({"data":{"id":1,"name":"Zoë 🚀"}})";
        QCOMPARE(json::screened(reply).constData(), reply.constData());
    }
};

ZELQA_TEST(JsonLimitsTest);
#include "json_limits_test.moc"
