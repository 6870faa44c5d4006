/*
 * Checks how each kind of research record is read from JSON: what is filled in, what is converted
 * and what is refused. A row of the table names a reader, gives JSON text and states the expected
 * result as one string. The test looks up the reader, which parses the record and joins the fields
 * of interest with "|", and a JsonParseError is turned into kFails so that refusals fit the same
 * column. A new record needs an entry in readers() and rows that use its name.
 */
#include "core/json.h"
#include "models/member/research.h"
#include "support/shown_values.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace research_records_test {

using shown_values::kFails;
using shown_values::shown;

// Writes ids as "[7,8]" and an empty list as "[]", so an empty list can be told from an empty text
// in a joined result.
QString shown(const std::vector<qint64> &ids)
{
    QStringList texts;
    for (const qint64 id : ids) {
        texts << QString::number(id);
    }
    return u'[' + texts.join(u',') + u']';
}

// Writes "3:Intro", or "5:" for a chapter that has an id but no title, which keeps it apart from
// "absent".
QString shown(const std::optional<ChapterRef> &chapter)
{
    return chapter ? QString::number(chapter->id) + u':' + chapter->title
                   : QStringLiteral("absent");
}

// Each reader parses one record and writes what a row checks as text, so one table covers
// every record.
using Reader = std::function<QString(JsonView)>;
// The map is built on the first call and then shared, so returning a reference is fine for as long
// as the tests run.
const std::map<QString, Reader> &readers()
{
    static const std::map<QString, Reader> all {
        { "home",
            [](JsonView o) -> QString {
                // Writes the three list sizes alone: one category, two recent and one to continue
                // give "1|2|1".
                const ResearchHome h = ResearchHome::fromJson(o);
                return QStringLiteral("%1|%2|%3")
                    .arg(h.categories.size())
                    .arg(h.recent.size())
                    .arg(h.continueReading.size());
            } },
        { "area",
            [](JsonView o) -> QString {
                const ResearchCategoryRow a = ResearchCategoryRow::fromJson(o);
                return QStringList { a.slug, a.name, shown(a.description),
                    QString::number(a.count) }
                    .join(u'|');
            } },
        { "card",
            [](JsonView o) -> QString {
                const ResearchCard c = ResearchCard::fromJson(o);
                return QStringList { c.slug, shown(c.author), shown(c.publishedAgo),
                    shown(c.percent) }
                    .join(u'|');
            } },
        { "category",
            [](JsonView o) -> QString {
                // The name and description come from the "category" object, while the items come
                // from the "data" list beside it.
                const ResearchCategoryPage p = ResearchCategoryPage::fromJson(o);
                return p.name + u'|' + shown(p.description) + u'|'
                    + QString::number(p.items.size());
            } },
        { "detail",
            [](JsonView o) -> QString {
                // Each chapter is written as its id and its number of sections, so "1:2,2:0" is
                // chapter 1 with two sections and chapter 2 with none.
                const ResearchDetail d = ResearchDetail::fromJson(o);
                QStringList chapters;
                for (const ResearchChapterRef &c : d.chapters) {
                    chapters << QString::number(c.id) + u':' + QString::number(c.sections.size());
                }
                return QStringList { QString::number(d.views), QString::number(d.percent),
                    shown(d.publishedAt), chapters.join(u',') }
                    .join(u'|');
            } },
        { "chapter",
            [](JsonView o) -> QString {
                // Six fields in a fixed order: paper title, chapter title, sections, previous,
                // next and read ids. Sections are joined with commas so that "|" still separates
                // the fields.
                const ResearchChapterContent c = ResearchChapterContent::fromJson(o);
                QStringList sections;
                for (const ResearchSection &s : c.sections) {
                    sections << QString::number(s.id) + u':' + s.heading;
                }
                return QStringList { c.researchTitle, c.title, sections.join(u','), shown(c.prev),
                    shown(c.next), shown(c.doneSectionIds) }
                    .join(u'|');
            } },
        { "mark",
            [](JsonView o) -> QString {
                // The ids come first and the percent second, the other way round from the JSON in
                // the rows.
                const ResearchMarkResult m = ResearchMarkResult::fromJson(o);
                return shown(m.done) + u'|' + QString::number(m.percent);
            } },
        { "mine",
            [](JsonView o) -> QString {
                // The slug and the status label are not written, so rows about them can show a
                // refusal but not a value.
                const MyResearchRow r = MyResearchRow::fromJson(o);
                return QStringList { QString::number(r.id), r.status, shown(r.category),
                    QString::number(r.chaptersCount), shown(r.reviewNote) }
                    .join(u'|');
            } },
    };
    return all;
}

class ResearchRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readOneRecord_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");

        // Puts the reader name and the JSON into the column types, so that a row can be written
        // with plain literals.
        const auto row = [](const char *name, const char *reader, const char *input,
                             const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(reader) << QByteArray(input) << expected;
        };

        row("home empty", "home", R"({})", "0|0|0");
        row("home lists", "home",
            R"({"categories":[{}],"recent":[{},{}],"continue":[{"percent":10}]})", "1|2|1");
        // A value of the wrong type is refused and not taken for an empty list.
        row("home recent not a list", "home", R"({"recent":{}})", kFails);
        // Slug and name default to empty text, the description to absent and the count to 0, hence
        // the two bars with nothing before them.
        row("area defaults", "area", R"({})", "||absent|0");
        // A whole number written as 2.0 is accepted as a count, but the text "2" in the next row
        // is not.
        row("area count real", "area", R"({"slug":"ph","name":"Health","count":2.0})",
            "ph|Health|absent|2");
        row("area count as text", "area", R"({"count":"2"})", kFails);

        // A card that does not say how far the member is has no percent, not 0.
        row("card without percent", "card", R"({"slug":"p"})", "p|absent|absent|absent");
        // The fraction is cut off and not rounded: 42.9 becomes 42.
        row("card percent real", "card", R"({"slug":"p","percent":42.9})", "p|absent|absent|42");
        // An explicit null reads the same as a missing key.
        row("card percent null", "card", R"({"slug":"p","percent":null})",
            "p|absent|absent|absent");
        row("card author as number", "card", R"({"author":7})", kFails);

        row("category page", "category",
            R"({"category":{"name":"Health","description":"D"},"data":[{},{}]})", "Health|D|2");
        // An empty "category" object is enough, but both it and "data" have to be present, as the
        // next rows show.
        row("category object empty", "category", R"({"category":{},"data":[]})", "|absent|0");
        row("category without category", "category", R"({"data":[]})", kFails);
        row("category without data", "category", R"({"category":{"name":"Health"}})", kFails);
        row("category data as object", "category", R"({"category":{},"data":{}})", kFails);

        // A detail that does not say has 0 per cent.
        row("detail defaults", "detail", R"({})", "0|0|absent|");
        row("detail reals", "detail", R"({"views":3.0,"percent":42.9,"published_at":"1 May"})",
            "3|42|1 May|");
        row("detail contents", "detail",
            R"({"chapters":[{"id":1,"sections":[{"id":7,"heading":"A"},{"id":8}]},{"id":2}]})",
            "0|0|absent|1:2,2:0");
        // Ids are required at both levels, for a chapter and for a section in it. Titles and
        // headings may be missing.
        row("detail chapter without id", "detail", R"({"chapters":[{"title":"One"}]})", kFails);
        row("detail section without id", "detail",
            R"({"chapters":[{"id":1,"sections":[{"heading":"A"}]}]})", kFails);
        row("detail section id as text", "detail",
            R"({"chapters":[{"id":1,"sections":[{"id":"7"}]}]})", kFails);

        // The ids 7 and 8.0 are both read as whole numbers, and the next chapter has no title,
        // which gives "5:".
        row("chapter full", "chapter",
            R"({"data":{"research_title":"Nets","chapter":{"id":4,"title":"Methods",
                "sections":[{"id":7,"heading":"Sampling"}]},"prev":{"id":3,"title":"Intro"},
                "next":{"id":5},"done_section_ids":[7,8.0]}})",
            "Nets|Methods|7:Sampling|3:Intro|5:|[7,8]");
        // A null "prev" and a missing "next" both read as absent. The three leading bars stand
        // after an empty paper title, chapter title and section list.
        row("chapter first, null prev", "chapter", R"({"data":{"chapter":{"id":4},"prev":null}})",
            "|||absent|absent|[]");
        row("chapter without id", "chapter", R"({"data":{"chapter":{"title":"Methods"}}})", kFails);
        row("chapter without chapter", "chapter", R"({"data":{}})", kFails);
        // The chapter has to be wrapped in "data"; the same object at the top level is refused.
        row("chapter without data", "chapter", R"({"chapter":{"id":4}})", kFails);
        row("chapter section without id", "chapter",
            R"({"data":{"chapter":{"id":4,"sections":[{"heading":"A"}]}}})", kFails);
        // A neighbour may be left out, but one that is given must have an id.
        row("chapter next without id", "chapter",
            R"({"data":{"chapter":{"id":4},"next":{"title":"B"}}})", kFails);
        // One bad id makes the whole record fail; it is not skipped.
        row("chapter done id as text", "chapter",
            R"({"data":{"chapter":{"id":4},"done_section_ids":["7"]}})", kFails);

        row("mark", "mark", R"({"data":{"percent":50.5,"done_section_ids":[1,2]}})", "[1,2]|50");
        // Zero and an empty list are valid answers, for instance after the last mark is removed.
        // Leaving out either key is an error, as the rows below show.
        row("mark nothing left", "mark", R"({"data":{"percent":0,"done_section_ids":[]}})", "[]|0");
        row("mark without percent", "mark", R"({"data":{"done_section_ids":[]}})", kFails);
        row("mark without ids", "mark", R"({"data":{"percent":10}})", kFails);
        row("mark without data", "mark", R"({"percent":10,"done_section_ids":[]})", kFails);

        // A row that gives no status is read as "draft"; the id and the number of chapters become
        // 0.
        row("mine defaults", "mine", R"({})", "0|draft|absent|0|absent");
        row("mine full", "mine",
            R"({"id":5,"status":"changes_requested","category":"Health","chapters_count":2.0,
                "review_note":"Add a table.","slug":"p","status_label":"Changes requested"})",
            "5|changes_requested|Health|2|Add a table.");
        // Fields that the reader does not write are still checked for their type.
        row("mine slug as number", "mine", R"({"id":5,"slug":5})", kFails);
        row("mine status label as bool", "mine", R"({"id":5,"status_label":true})", kFails);
    }

    void readOneRecord()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);

        QString got;
        // Catches JsonParseError and nothing else. A misspelt reader name makes at() throw
        // std::out_of_range, which is not caught here and so cannot pass as an expected refusal.
        try {
            got = readers().at(reader)(json::parse(input));
        } catch (const JsonParseError &) {
            got = kFails;
        }
        QCOMPARE(got, expected);
    }
};

ZELQA_TEST(ResearchRecordsTest);

} // namespace research_records_test

#include "research_records_test.moc"
