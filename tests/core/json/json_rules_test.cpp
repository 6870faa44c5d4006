/*
 * Pins how the json helpers read a record: what a missing key, a null, the right kind and a wrong
 * kind each give, and which path a failure names. The key readers run over both a parsed document
 * and a tree built by nlohmann's reader, and must answer alike on both. The small Line record
 * carries the list, record and envelope tests. The last tests hold json::parse against nlohmann's
 * reader in values, order and look-ups, and check that documents stay readable while later replies
 * are parsed.
 */
#include "core/json.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

// A small record shaped like the real ones, to see the helpers compose.
struct Line
{
    qint64 id = 0;
    QString label;

    // The record helpers are given just the type, as in json::listOf<Line>, and build each entry
    // through this function. Errors thrown here reach them with a path relative to the entry,
    // which they extend.
    static Line fromJson(JsonView value)
    {
        // Checked before any key is read, so an entry that is no object fails as the entry itself,
        // for example lines[1] and not lines[1].id.
        const JsonView o = json::object(value);
        // Braced initialisers run left to right, so a record with a bad id and a bad label reports
        // the id. The word "none" covers a missing label, but a label of the wrong kind still
        // fails.
        return Line { json::requiredId(o), json::text(o, "label", QStringLiteral("none")) };
    }
};

// Returns the document, not a view: callers that take views from it must keep it in a variable for
// as long as they use them.
JsonDocument parsed(const QByteArray &text)
{
    return json::parse(text);
}

// The same bytes as a Json built by nlohmann's own reader: every rule reads it as it reads a
// parsed reply.
Json tree(const QByteArray &text)
{
    // On bad input nlohmann throws its own exception, not JsonParseError, so tables that use this
    // helper may hold just well-formed JSON.
    return Json::parse(text.cbegin(), text.cend());
}

QString describe(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("absent");
}

// The quotes keep an empty text, shown as "", apart from a value that is absent.
QString describe(const std::optional<QString> &value)
{
    return value ? QString(u'"' + *value + u'"') : QStringLiteral("absent");
}

// An optional turns into bool only when asked explicitly, so it cannot slip into this overload by
// accident.
QString describe(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Every helper that reads one key, each result written as text so one table covers them all.
using Reader = std::function<QString(JsonView)>;
// The keys are the names that the rows of readOneKey_data use, so a renamed entry has to be
// renamed there too. The map is built on the first call and shared afterwards.
const std::map<QString, Reader> &readers()
{
    // The fallbacks given here, 4, 0.5 and "pending", differ from zero and empty text, so a row
    // shows whether the fallback was really used.
    static const std::map<QString, Reader> all {
        { "requiredInteger",
            [](JsonView o) -> QString { return QString::number(json::requiredInteger(o, "v")); } },
        { "requiredReal",
            [](JsonView o) -> QString { return QString::number(json::requiredReal(o, "v")); } },
        { "integer",
            [](JsonView o) -> QString { return QString::number(json::integer(o, "v", 4)); } },
        { "optionalInteger",
            [](JsonView o) -> QString { return describe(json::optionalInteger(o, "v")); } },
        { "real", [](JsonView o) -> QString { return QString::number(json::real(o, "v", 0.5)); } },
        { "optionalReal",
            [](JsonView o) -> QString {
                const auto v = json::optionalReal(o, "v");
                return v ? QString::number(*v) : QStringLiteral("absent");
            } },
        { "text",
            [](JsonView o) -> QString { return describe(std::optional(json::text(o, "v"))); } },
        { "text(word)",
            [](JsonView o) -> QString {
                return describe(std::optional(json::text(o, "v", QStringLiteral("pending"))));
            } },
        { "optionalText",
            [](JsonView o) -> QString { return describe(json::optionalText(o, "v")); } },
        { "requiredText",
            [](JsonView o) -> QString {
                return describe(std::optional(json::requiredText(o, "v")));
            } },
        { "optionalTextForm",
            [](JsonView o) -> QString { return describe(json::optionalTextForm(o, "v")); } },
        { "isTrue", [](JsonView o) -> QString { return describe(json::isTrue(o, "v")); } },
        { "isTrue(default true)",
            [](JsonView o) -> QString { return describe(json::isTrue(o, "v", true)); } },
        { "isTrueOrOne",
            [](JsonView o) -> QString { return describe(json::isTrueOrOne(o, "v")); } },
        { "isPresent", [](JsonView o) -> QString { return describe(json::isPresent(o, "v")); } },
        { "textList", [](JsonView o) -> QString { return json::textList(o, "v").join(u'|'); } },
        { "textForms", [](JsonView o) -> QString { return json::textForms(o, "v").join(u'|'); } },
        { "optionalObject",
            [](JsonView o) -> QString {
                return json::optionalObject(o, "v") ? QStringLiteral("object")
                                                    : QStringLiteral("absent");
            } },
        { "requiredObject",
            [](JsonView o) -> QString {
                return QString::number(json::requiredObject(o, "v").size())
                    + QStringLiteral(" keys");
            } },
        { "dateTime",
            [](JsonView o) -> QString {
                // Shown in UTC so that the expected text does not depend on the machine's time
                // zone.
                const auto v = json::dateTime(o, "v");
                return v ? v->toUTC().toString(Qt::ISODate) : QStringLiteral("absent");
            } },
        { "date",
            [](JsonView o) -> QString {
                const auto v = json::date(o, "v");
                return v ? v->toString(Qt::ISODate) : QStringLiteral("absent");
            } },
    };
    return all;
}

// Stands for a thrown JsonParseError in the expected column. It must differ from every text the
// readers give in the table.
const QString kFails = QStringLiteral("<fails>");

} // namespace

// The class has no fields: each slot parses its own input, so a slot can be run alone or moved
// without touching the others.
class JsonRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requiredId_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<qint64>("expected");
        // Where this is true the expected value is not looked at; the zero in those rows is a
        // filler.
        QTest::addColumn<bool>("fails");

        QTest::newRow("integer") << QByteArray(R"({"id":7})") << qint64(7) << false;
        QTest::newRow("real truncated") << QByteArray(R"({"id":7.9})") << qint64(7) << false;
        // Cutting toward zero gives -7; rounding down would give -8.
        QTest::newRow("negative real toward zero")
            << QByteArray(R"({"id":-7.9})") << qint64(-7) << false;
        // This is 2^53 + 1, which no double can hold. A read that passed through a double would
        // return 9007199254740992, another record's id.
        QTest::newRow("beyond a double's precision")
            << QByteArray(R"({"id":9007199254740993})") << qint64(9007199254740993) << false;
        // A number written as text is not converted: an id of the wrong kind fails the record.
        QTest::newRow("text") << QByteArray(R"({"id":"7"})") << qint64(0) << true;
        QTest::newRow("null") << QByteArray(R"({"id":null})") << qint64(0) << true;
        QTest::newRow("missing") << QByteArray(R"({"name":"x"})") << qint64(0) << true;
        QTest::newRow("boolean") << QByteArray(R"({"id":true})") << qint64(0) << true;
        // The range has to be checked before the cast, since casting a real of this size to qint64
        // is undefined.
        QTest::newRow("real out of range") << QByteArray(R"({"id":1e300})") << qint64(0) << true;
        // 2^64 - 1 parses as an unsigned integer; a plain cast to qint64 would wrap it to -1.
        QTest::newRow("unsigned out of range")
            << QByteArray(R"({"id":18446744073709551615})") << qint64(0) << true;
        // The list does contain a good record, but the record asked for is the list itself, so
        // there is no key to name in the error.
        QTest::newRow("not an object") << QByteArray(R"([{"id":7}])") << qint64(0) << true;
    }

    void requiredId()
    {
        QFETCH(QByteArray, input);
        QFETCH(qint64, expected);
        QFETCH(bool, fails);

        const JsonDocument document = parsed(input);
        const Json built = tree(input);
        // The views refer to the document and to the built tree, so both are locals that outlive
        // the loop.
        for (const JsonView value : { document.root(), JsonView(built) }) {
            if (!fails) {
                QCOMPARE(json::requiredId(value), expected);
                continue;
            }
            try {
                (void)json::requiredId(value);
                // QFAIL marks the failure and leaves the slot, so the handler below deals only
                // with errors from requiredId.
                QFAIL("the parse should fail");
            } catch (const JsonParseError &e) {
                // The key is named, except when the record itself is not an object.
                if (value.isObject()) {
                    // At the top level the path is the bare key, with no dot or prefix in front.
                    QCOMPARE(e.path(), std::string("id"));
                    QVERIFY2(std::string_view(e.what()).find("\"id\"") != std::string_view::npos,
                        e.what());
                }
            }
        }
    }

    // Each helper with a missing key, null, its own type and a wrong type.
    void readOneKey_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");

        // The expected text is read as UTF-8, which the accented rows need, and the reader name as
        // Latin-1. The input ends at its first zero byte, so a row cannot hold one.
        const auto row = [](const char *name, const char *reader, const char *input,
                             const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(reader) << QByteArray(input) << expected;
        };

        row("requiredReal integer", "requiredReal", R"({"v":3})", "3");
        row("requiredReal missing", "requiredReal", R"({})", kFails);
        // Integers and reals stand in for each other: 3 reads as a real, and 2.99 reads as the
        // integer 2.
        row("requiredInteger real", "requiredInteger", R"({"v":2.99})", "2");

        // A missing key and a null mean the same to readers with a fallback: both give it.
        row("integer missing", "integer", R"({})", "4");
        row("integer null", "integer", R"({"v":null})", "4");
        row("integer real", "integer", R"({"v":12.7})", "12");
        // The fallback does not cover a wrong kind. The text "12" becomes neither 12 nor 4; it
        // fails.
        row("integer text", "integer", R"({"v":"12"})", kFails);
        row("integer boolean", "integer", R"({"v":false})", kFails);
        row("optionalInteger missing", "optionalInteger", R"({})", "absent");
        // A zero that is present is a value, not an absence.
        row("optionalInteger zero", "optionalInteger", R"({"v":0})", "0");
        row("optionalInteger text", "optionalInteger", R"({"v":"3"})", kFails);

        row("real missing", "real", R"({})", "0.5");
        row("real integer", "real", R"({"v":2})", "2");
        row("real real", "real", R"({"v":2.25})", "2.25");
        row("real text", "real", R"({"v":"2.25"})", kFails);
        row("optionalReal null", "optionalReal", R"({"v":null})", "absent");
        row("optionalReal list", "optionalReal", R"({"v":[1]})", kFails);

        row("text missing", "text", R"({})", "\"\"");
        row("text null", "text", R"({"v":null})", "\"\"");
        row("text text", "text", R"({"v":"Mary"})", "\"Mary\"");
        row("text unicode", "text", R"({"v":"Zoë ✓"})", "\"Zoë ✓\"");
        // The plain text readers do not turn numbers into text; optionalTextForm below is the one
        // that does.
        row("text number", "text", R"({"v":5})", kFails);
        row("text boolean", "text", R"({"v":true})", kFails);
        row("text object", "text", R"({"v":{}})", kFails);
        row("text with word missing", "text(word)", R"({})", "\"pending\"");
        // The fallback word replaces a missing or null value, while an empty text from the reply
        // is kept as it is.
        row("text with word empty", "text(word)", R"({"v":""})", "\"\"");
        row("optionalText missing", "optionalText", R"({})", "absent");
        row("optionalText empty", "optionalText", R"({"v":""})", "\"\"");
        row("optionalTextForm missing", "optionalTextForm", R"({})", "absent");
        row("optionalTextForm null", "optionalTextForm", R"({"v":null})", "absent");
        row("optionalTextForm empty", "optionalTextForm", R"({"v":""})", "\"\"");
        // The written kind survives: a real 2.0 gives 2.0, not 2.
        row("optionalTextForm number", "optionalTextForm", R"({"v":2.0})", "\"2.0\"");
        row("optionalTextForm false", "optionalTextForm", R"({"v":false})", "\"false\"");
        row("optionalText number", "optionalText", R"({"v":1})", kFails);
        row("requiredText missing", "requiredText", R"({})", kFails);
        row("requiredText number", "requiredText", R"({"v":1})", kFails);

        row("isTrue true", "isTrue", R"({"v":true})", "true");
        // Only a JSON true counts. Other kinds answer false here instead of failing, unlike the
        // number and text readers.
        row("isTrue 1", "isTrue", R"({"v":1})", "false");
        row("isTrue text true", "isTrue", R"({"v":"true"})", "false");
        row("isTrue missing", "isTrue", R"({})", "false");
        row("isTrue default true missing", "isTrue(default true)", R"({})", "true");
        // The default applies to a missing key or a null. Any other value has to be true itself,
        // so 0 gives false even when the default is true.
        row("isTrue default true null", "isTrue(default true)", R"({"v":null})", "true");
        row("isTrue default true false", "isTrue(default true)", R"({"v":false})", "false");
        row("isTrue default true 0", "isTrue(default true)", R"({"v":0})", "false");
        row("isTrueOrOne true", "isTrueOrOne", R"({"v":true})", "true");
        row("isTrueOrOne 1", "isTrueOrOne", R"({"v":1})", "true");
        // Numbers are compared by value, so the real 1.0 counts as one, while the text "1" does
        // not.
        row("isTrueOrOne 1.0", "isTrueOrOne", R"({"v":1.0})", "true");
        row("isTrueOrOne text 1", "isTrueOrOne", R"({"v":"1"})", "false");
        row("isTrueOrOne 0", "isTrueOrOne", R"({"v":0})", "false");
        row("isTrueOrOne 2", "isTrueOrOne", R"({"v":2})", "false");
        row("isTrueOrOne false", "isTrueOrOne", R"({"v":false})", "false");
        // Presence asks just whether the key is there and not null, so an empty text and a false
        // both count.
        row("isPresent empty text", "isPresent", R"({"v":""})", "true");
        row("isPresent false", "isPresent", R"({"v":false})", "true");
        row("isPresent null", "isPresent", R"({"v":null})", "false");
        row("isPresent missing", "isPresent", R"({})", "false");

        // A missing list reads as an empty one, which joins to empty text.
        row("textList missing", "textList", R"({})", "");
        row("textList texts", "textList", R"({"v":["a","b"]})", "a|b");
        row("textList object", "textList", R"({"v":{"a":1}})", kFails);
        // One entry of the wrong kind fails the whole list; it is not skipped. The error path is
        // then v[1].
        row("textList number entry", "textList", R"({"v":["a",2]})", kFails);
        row("textForms missing", "textForms", R"({"v":null})", "");
        // Each entry is written as its own kind would be: 5 without a point, 2.0 with one, true as
        // a word.
        row("textForms any entries", "textForms", R"({"v":["a",5,2.0,true]})", "a|5|2.0|true");
        // A single text is not taken as a list of one.
        row("textForms not a list", "textForms", R"({"v":"a"})", kFails);

        row("optionalObject missing", "optionalObject", R"({})", "absent");
        row("optionalObject null", "optionalObject", R"({"v":null})", "absent");
        // An empty object is still an object, so it is not reported as absent.
        row("optionalObject empty", "optionalObject", R"({"v":{}})", "object");
        row("optionalObject list", "optionalObject", R"({"v":[]})", kFails);
        row("requiredObject object", "requiredObject", R"({"v":{"a":1}})", "1 keys");
        row("requiredObject null", "requiredObject", R"({"v":null})", kFails);
        // JSON written inside a text is not parsed a second time.
        row("requiredObject text", "requiredObject", R"({"v":"{}"})", kFails);

        // 10:20:30 at three hours east is 07:20:30 in UTC.
        row("dateTime offset", "dateTime", R"({"v":"2026-03-04T10:20:30+03:00"})",
            "2026-03-04T07:20:30Z");
        // Text that cannot be read as a time gives nothing, while a value that is no text at all,
        // like the number two rows down, fails.
        row("dateTime unreadable", "dateTime", R"({"v":"soon"})", "absent");
        row("dateTime null", "dateTime", R"({"v":null})", "absent");
        row("dateTime number", "dateTime", R"({"v":1700000000})", kFails);
        // This instant is 04:30 on 5 March in UTC. The date is taken as written, 4 March, without
        // passing through a zone.
        row("date written date", "date", R"({"v":"2026-03-04T23:30:00-05:00"})", "2026-03-04");
        row("date number", "date", R"({"v":20260304})", kFails);
    }

    void readOneKey()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);

        const JsonDocument document = parsed(input);
        const Json built = tree(input);
        // A reader name that is not in the map throws std::out_of_range, which the JsonParseError
        // handler below does not catch.
        const Reader &read = readers().at(reader);
        for (const JsonView value : { document.root(), JsonView(built) }) {
            // Declared inside the loop so that the second view cannot pass on a result left by the
            // first.
            QString actual;
            try {
                actual = read(value);
            } catch (const JsonParseError &e) {
                // The key itself, or one of its entries ("v[1]").
                QVERIFY2(e.path() == "v" || e.path().starts_with("v["), e.what());
                // A failure becomes ordinary text, so the single comparison after the handler also
                // catches a read that should have failed but did not.
                actual = kFails;
            }
            QCOMPARE(actual, expected);
        }
    }

    void textForm_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("integer") << QByteArray("5") << QStringLiteral("5");
        QTest::newRow("negative integer") << QByteArray("-12") << QStringLiteral("-12");
        // 2^64 - 1 is too big for qint64, so it must not pass through one on its way to text.
        QTest::newRow("big unsigned")
            << QByteArray("18446744073709551615") << QStringLiteral("18446744073709551615");
        QTest::newRow("whole real") << QByteArray("5.0") << QStringLiteral("5.0");
        // A whole real of this size is written out in digits with its .0, not in the e form it
        // arrived in.
        QTest::newRow("large whole real")
            << QByteArray("1e15") << QStringLiteral("1000000000000000.0");
        QTest::newRow("real") << QByteArray("5.25") << QStringLiteral("5.25");
        // The shortest digits that read back as the same double are used, so its inexact binary
        // tail does not show.
        QTest::newRow("shortest round trip") << QByteArray("0.1") << QStringLiteral("0.1");
        // A text comes without its quotes, unlike in dump().
        QTest::newRow("text") << QByteArray(R"("abc")") << QStringLiteral("abc");
        QTest::newRow("empty text") << QByteArray(R"("")") << QString();
        QTest::newRow("true") << QByteArray("true") << QStringLiteral("true");
        QTest::newRow("false") << QByteArray("false") << QStringLiteral("false");
        // Null and the empty text both give an empty string, so a caller cannot tell them apart by
        // this form.
        QTest::newRow("null") << QByteArray("null") << QString();
        // Lists are rewritten compactly, so the space after the comma goes.
        QTest::newRow("list") << QByteArray("[1, \"a\"]") << QStringLiteral("[1,\"a\"]");
    }

    void textForm()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);

        QCOMPARE(json::textForm(parsed(input)), expected);
        QCOMPARE(json::textForm(tree(input)), expected);
        // The same value is read again behind a key, and both forms of textForm must agree. This
        // is why an input row has to be one complete JSON value.
        const JsonDocument holder = parsed("{\"id\":" + input + "}");
        QCOMPARE(json::textForm(holder, "id"), expected);
    }

    // An absent key gives empty text where the required readers would fail.
    void textFormOfMissingKeyIsEmpty() { QCOMPARE(json::textForm(parsed("{}"), "id"), QString()); }

    void recordLists()
    {
        // The second line has a real id and no label, so it shows both rules of Line at work
        // inside a list: id 2 and label "none".
        const JsonDocument order
            = parsed(R"({"lines":[{"id":1,"label":"a"},{"id":2.5}], "one":{"id":9}})");
        const std::vector<Line> lines = json::listOf<Line>(order, "lines");
        // Checked before indexing, since a failed comparison leaves the slot and a short list
        // would otherwise be read past its end.
        QCOMPARE(lines.size(), std::size_t(2));
        QCOMPARE(lines[0].id, 1);
        QCOMPARE(lines[0].label, QStringLiteral("a"));
        QCOMPARE(lines[1].id, 2);
        QCOMPARE(lines[1].label, QStringLiteral("none"));

        // No list and a null list both mean no records.
        QVERIFY(json::listOf<Line>(parsed(R"({})"), "lines").empty());
        QVERIFY(json::listOf<Line>(parsed(R"({"lines":null})"), "lines").empty());
        QCOMPARE(json::record<Line>(order, "one").id, 9);
        // A missing optional record gives nothing, while the present one below is read in full.
        QVERIFY(!json::optionalRecord<Line>(order, "other"));
        QCOMPARE(json::optionalRecord<Line>(order, "one")->id, 9);
    }

    // The error names where in the reply the fault is, down to the entry.
    void failuresNameTheirPlace_data()
    {
        QTest::addColumn<QByteArray>("input");
        // A path is built from the outside in: a key, then an index counted from zero in brackets,
        // then a dot and the next key.
        QTest::addColumn<QString>("path");

        // The list itself has the wrong kind, so no index is named.
        QTest::newRow("list is an object") << QByteArray(R"({"lines":{"id":1}})") << "lines";
        QTest::newRow("entry not an object")
            << QByteArray(R"({"lines":[{"id":1},3]})") << "lines[1]";
        // A key that is missing is still named, so the path can point at something that is not in
        // the reply.
        QTest::newRow("entry without id")
            << QByteArray(R"({"lines":[{"id":1},{"label":"b"}]})") << "lines[1].id";
        QTest::newRow("entry with a bad text")
            << QByteArray(R"({"lines":[{"id":1,"label":2}]})") << "lines[0].label";
    }

    void failuresNameTheirPlace()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, path);

        try {
            (void)json::listOf<Line>(parsed(input), "lines");
            QFAIL("the parse should fail");
        } catch (const JsonParseError &e) {
            QCOMPARE(QString::fromStdString(e.path()), path);
            QVERIFY2(QString::fromUtf8(e.what()).contains(u'"' + path + u'"'), e.what());
        }
        // Optional means that the record may be absent, not that it may be broken: a record
        // without its id must fail and not read as nothing.
        const JsonDocument nested = parsed(R"({"one":{"label":"x"}})");
        try {
            (void)json::optionalRecord<Line>(nested, "one");
            QFAIL("the parse should fail");
        } catch (const JsonParseError &e) {
            QCOMPARE(e.path(), std::string("one.id"));
        }
    }

    void envelope()
    {
        const JsonDocument list = parsed(R"({"data":[{"id":1},{"id":2}],"meta":{"current_page":2,
                                    "last_page":3,"total":41,"per_page":20}})");
        const std::vector<Line> lines = json::dataListOf<Line>(list);
        QCOMPARE(lines.size(), std::size_t(2));
        QCOMPARE(lines[1].id, 2);
        // Page 2 of 3, so there is more to fetch. The key per_page is present too and does not
        // disturb the read.
        const json::PageMeta meta = json::pageMeta(list);
        QCOMPARE(meta.currentPage, 2);
        QCOMPARE(meta.lastPage, 3);
        QCOMPARE(meta.total, 41);
        QVERIFY(meta.hasMore());

        // Other keys beside data, such as message, are ignored.
        QCOMPARE(json::dataRecord<Line>(parsed(R"({"data":{"id":5},"message":"Saved."})")).id, 5);

        // The VPN service says "page"; a reply without meta is one page.
        const json::PageMeta vpn
            = json::pageMeta(parsed(R"({"data":[],"meta":{"page":3,"last_page":3}})"));
        // The page number is found under the other key name as well. Page 3 of 3 is the last one,
        // so hasMore() is false.
        QCOMPARE(vpn.currentPage, 3);
        QVERIFY(!vpn.hasMore());
        // The defaults describe page 1 of 1 with a total of 0.
        const json::PageMeta none = json::pageMeta(parsed(R"({"data":[]})"));
        QCOMPARE(none.currentPage, 1);
        QCOMPARE(none.lastPage, 1);
        QCOMPARE(none.total, 0);
    }

    void envelopeOfTheWrongShapeFails_data()
    {
        QTest::addColumn<QByteArray>("input");
        // Chooses the function under test: true reads data as a list, false reads it as one record
        // and then reads the page details.
        QTest::addColumn<bool>("wantsList");
        QTest::addColumn<QString>("path");

        // The fault is in the reply as a whole, so the path is empty.
        QTest::newRow("bare list") << QByteArray(R"([{"id":1}])") << true << "";
        // Unlike listOf, where a missing list is empty, the envelope needs its data key: a reply
        // without it fails and does not look like an empty result.
        QTest::newRow("no data") << QByteArray(R"({"items":[]})") << true << "data";
        QTest::newRow("data is an object") << QByteArray(R"({"data":{"id":1}})") << true << "data";
        QTest::newRow("data entry not an object")
            << QByteArray(R"({"data":[1]})") << true << "data[0]";
        QTest::newRow("record without id")
            << QByteArray(R"({"data":[{"x":1}]})") << true << "data[0].id";
        QTest::newRow("data is a list") << QByteArray(R"({"data":[]})") << false << "data";
        QTest::newRow("data record without id")
            << QByteArray(R"({"data":{}})") << false << "data.id";
        // The data here is good, so dataRecord succeeds and the failure has to come from pageMeta.
        QTest::newRow("meta is a list")
            << QByteArray(R"({"data":{"id":1},"meta":[]})") << false << "meta";
    }

    void envelopeOfTheWrongShapeFails()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, wantsList);
        QFETCH(QString, path);

        const JsonDocument reply = parsed(input);
        try {
            // Exactly one of these calls throws in each row; the paths do not say which function
            // it was.
            if (wantsList) {
                (void)json::dataListOf<Line>(reply);
            } else {
                (void)json::dataRecord<Line>(reply);
                (void)json::pageMeta(reply);
            }
            QFAIL("the parse should fail");
        } catch (const JsonParseError &e) {
            QCOMPARE(QString::fromStdString(e.path()), path);
        }
    }

    void parseBytes_data()
    {
        QTest::addColumn<QByteArray>("input");

        // No bytes at all is malformed, not the same as a null.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << QByteArray("<html>secret-token</html>");
        QTest::newRow("cut short") << QByteArray(R"({"data":[{"id":1})");
        // A complete object at the start is not enough: the parse has to reach the end of the
        // input.
        QTest::newRow("trailing text") << QByteArray(R"({"id":1} secret-token)");
        // The doubled backslash puts a JSON escape in the input, and half of a surrogate pair is
        // no character. Escapes like this fail the reply; they are not replaced with a mark.
        QTest::newRow("lone surrogate") << QByteArray("{\"name\":\"\\ud800\"}");
        // JSON demands that control characters below 0x20 inside texts be escaped.
        QTest::newRow("raw control character") << QByteArray("{\"name\":\"a\x01\"}");
        QTest::newRow("leading zero") << QByteArray(R"({"id":01})");
        QTest::newRow("trailing comma") << QByteArray(R"({"id":1,})");
        // JSON has no NaN, so a reader cannot meet one in a parsed reply.
        QTest::newRow("NaN") << QByteArray(R"({"id":NaN})");
    }

    void parseBytes()
    {
        QFETCH(QByteArray, input);

        // nlohmann's own error messages quote the text near the fault, so they cannot be passed on
        // word for word.
        try {
            (void)json::parse(input);
            QFAIL("malformed input should fail");
        } catch (const JsonParseError &e) {
            // Bodies never reach a message: it may be logged or shown.
            QVERIFY2(!QByteArray(e.what()).contains("secret-token"), e.what());
            QVERIFY(QByteArray(e.what()).contains("malformed"));
        }
    }

    void parseReadsAsTheReferenceReader_data()
    {
        QTest::addColumn<QByteArray>("input");

        QTest::newRow("list reply") << QByteArray(R"({"data":[{"id":7,"title":"Order","plan":null,
            "payments":[{"id":1,"status":"failed"}],"delivery":{"key":"ZQ-1"}}],
            "meta":{"current_page":1,"last_page":3,"total":41}})");
        // The keys are out of alphabetical order on both levels, which a reader that sorts them
        // would change.
        QTest::newRow("key order") << QByteArray(R"({"zeta":1,"alpha":{"b":1,"a":2},"mid":[]})");
        // The key keeps its first place and takes its last value: {"a":3,"b":2}.
        QTest::newRow("key given twice") << QByteArray(R"({"a":1,"b":2,"a":3})");
        QTest::newRow("escapes") << QByteArray(
            "[\"\\u00e9t\\u00e9\", \"\\ud83d\\ude00\", \"a\\nb\", \"q\\\"q\", \"\\\\\", \"\\/\"]");
        QTest::newRow("UTF-8 text") << QByteArray("[\"Zoë 🚀 東京\"]");
        // The values sit on both sides of the signed limit: 9223372036854775807 is the last that
        // fits qint64, and the next one needs an unsigned integer.
        QTest::newRow("integers") << QByteArray(
            "[0,-1,9223372036854775807,9223372036854775808,18446744073709551615,"
            "-9223372036854775808]");
        // Here 5.0 and 1e3 are whole in value but must stay reals.
        QTest::newRow("reals") << QByteArray("[1.5,5.0,1e3,1E-7,-2.25,0.1,1.7976931348623157e308]");
        QTest::newRow("empty ones") << QByteArray(R"({"a":{},"b":[],"c":"","d":[{}]})");
        // The three mark bytes at the start are skipped and are not part of the value.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"id\":1}");
        QTest::newRow("white space")
            << QByteArray(" \n\t{ \"id\" : [ 1 , true , false , null ] }\r\n");
        QTest::newRow("nested lists") << QByteArray("[[[[[]]]],[[1]]]");
        // A reply need not be an object or a list; a single value is valid JSON too.
        QTest::newRow("text alone") << QByteArray(R"("just text")");
        QTest::newRow("number alone") << QByteArray("42");
        QTest::newRow("null alone") << QByteArray("null");
    }

    // nlohmann's own reader is the reference: the same values, kinds, order and text.
    void parseReadsAsTheReferenceReader()
    {
        QFETCH(QByteArray, input);
        const Json expected = Json::parse(input.cbegin(), input.cend());
        // json::tree turns the parsed document into a Json, while the tree() helper above reads
        // bytes with nlohmann. This local also hides the parsed() helper until the slot ends.
        const Json parsed = json::tree(json::parse(input));
        // Compared as text first because a failure then prints both sides, and text shows the key
        // order too.
        QCOMPARE(parsed.dump(), expected.dump());
        QVERIFY(parsed == expected);
        if (expected.is_array()) {
            for (std::size_t i = 0; i < expected.size(); ++i) {
                // nlohmann finds 1 equal to 1.0, so equal values do not prove equal kinds. The
                // check covers the direct entries of a list, which is why the number rows are
                // lists.
                QCOMPARE(int(parsed[i].type()), int(expected[i].type()));
            }
        }
    }

    void lookUpsInAnyOrder_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("keys");

        const QByteArray plain = R"({"id":1,"name":"a","size":2,"note":null,"inner":{"id":9}})";
        // A dot steps into an inner object: inner.id looks up inner and then id within it.
        const QStringList inner { QStringLiteral("inner.id") };
        QTest::newRow("in the reply's order")
            << plain << QStringList { "id", "name", "size", "note", "inner" } + inner;
        // A search that just carried on from the last match would miss each key after the first
        // here.
        QTest::newRow("backwards")
            << plain << QStringList { "inner", "note", "size", "name", "id" };
        // Mixes a repeat, a key that is not there and steps into the inner object and back, so a
        // place remembered from one look-up must not mislead the next.
        QTest::newRow("again, missing, between objects")
            << plain
            << QStringList { "size", "size", "gone", "id" } + inner
                + QStringList { "name", "inner.gone", "note", "id" };
        // The key a appears three times with other keys between, and each look-up has to give the
        // last value, 5, wherever the search begins.
        const QByteArray twice = R"({"a":1,"bb":2,"a":3,"cc":4,"a":5})";
        QTest::newRow("key given twice, in order") << twice << QStringList { "a", "bb", "cc", "a" };
        QTest::newRow("key given twice, backwards") << twice << QStringList { "cc", "bb", "a" };
        // Asked twice, so that a failed look-up is followed by another.
        QTest::newRow("empty object") << QByteArray("{}") << QStringList { "a", "a" };
    }

    // Each look-up finds what the reference reader finds, whatever came before it.
    void lookUpsInAnyOrder()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, keys);
        const JsonDocument document = json::parse(input);
        const Json expected = Json::parse(input.cbegin(), input.cend());
        // as_const keeps the loop from detaching the Qt list.
        for (const QString &path : std::as_const(keys)) {
            const QStringList steps = path.split(u'.');
            // Each path starts from the root of the same document, so look-ups made for earlier
            // paths have already touched it.
            JsonView view = document.root();
            // A pointer, so that it can move down to an inner value; assigning through a reference
            // would overwrite the expected tree.
            const Json *want = &expected;
            bool found = true;
            for (const QString &step : steps) {
                const std::string key = step.toStdString();
                const std::optional<JsonView> next = view.find(key);
                const auto wanted = want->find(key);
                // Both sides must agree at each step, so after this a missing key is known to be
                // missing in the reference as well.
                QCOMPARE(bool(next), wanted != want->end());
                if (!next) {
                    found = false;
                    break;
                }
                view = *next;
                want = &*wanted;
            }
            // For a missing key the agreement above was the whole test, and there is no value to
            // compare.
            if (found) {
                QCOMPARE(QString::fromStdString(view.dump()), QString::fromStdString(want->dump()));
            }
        }
    }

    // Parse buffers are reused for later replies, never while a reply that holds them lives.
    void repliesStayReadableWhileLaterOnesParse()
    {
        // The label carries the id, so a document that read another reply's bytes would show the
        // wrong row. The return type is spelled out to give a real QByteArray even where Qt's
        // string builder is on, whose result would refer to temporaries.
        const auto reply = [](int id) -> QByteArray {
            return QByteArray("{\"data\":[{\"id\":") + QByteArray::number(id) + ",\"label\":\"row "
                + QByteArray::number(id) + "\"}]}";
        };
        // Held in an optional so that it can be released early, while the second document lives
        // on.
        std::optional<JsonDocument> first = json::parse(reply(1));
        // The reply's bytes are a temporary that is gone after this line, so the document cannot
        // lean on them.
        const JsonDocument second = json::parse(reply(2));
        const JsonDocument copy = second;
        // What the first document held is given up here, before the loop, so that the parses below
        // have something to reuse while the second must stay untouched.
        first.reset();
        // Four more replies, ids 3 to 6, each released at the end of its comparison, so what one
        // held can be taken up by the next.
        for (int id = 3; id < 7; ++id) {
            QCOMPARE(json::dataListOf<Line>(json::parse(reply(id))).front().label,
                QStringLiteral("row %1").arg(id));
        }
        // Read after the loop, as this is when bytes overwritten by a later reply would show. The
        // copy has to hold up as well as the document it was made from.
        QCOMPARE(json::dataListOf<Line>(second).front().label, QStringLiteral("row 2"));
        QCOMPARE(json::dataListOf<Line>(copy).front().id, 2);
    }

    void parseKeepsTheServersKeyOrder()
    {
        // The tree is used after the temporary document is gone, so it must hold its own values.
        const Json value = json::tree(json::parse(R"({"zeta":1,"alpha":2,"mid":3})"));
        // Sorted keys would put alpha first and zeta last; the reply's order has zeta first and
        // mid last.
        QCOMPARE(value.begin().key(), std::string("zeta"));
        QCOMPARE(std::prev(value.end()).key(), std::string("mid"));
    }
};

ZELQA_TEST(JsonRulesTest);
#include "json_rules_test.moc"
