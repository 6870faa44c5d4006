/*
 * Checks the data side of the admin's research review: how server replies become typed rows, and
 * which requests the repository sends. The parsing tests hand a Json value to a summary helper
 * that flattens the parsed object into one line, or into kFails when parsing throws, so a table
 * row can compare a whole object with one string. The request tests set a route on the fake server
 * of a fresh TestApi, run one repository call with runTask and then read the last recorded
 * request.
 */
#include "core/json.h"
#include "data/admin/admin_research_repository.h"
#include "support/run_task.h"
#include "support/shown_values.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>

namespace admin_research_data_test {

using shown_values::kFails;
using shown_values::shown;

// Converts to UTC before printing, so the expected text does not depend on the time zone of the
// machine. An unset time gives `absent`, and so does a time in a reply that could not be read,
// such as `last week`.
QString shownTime(const std::optional<QDateTime> &time)
{
    return time ? time->toUTC().toString(Qt::ISODate) : QStringLiteral("absent");
}

/// A queue reply as one line: each row's fields with a rule, then the review count.
QString queueSummary(const Json &reply)
{
    try {
        const ReviewQueue queue = ReviewQueue::fromReply(reply);
        QStringList rows;
        for (const ReviewResearch &r : queue.data) {
            // The order here is the order in the expected strings. A row sent with only id 4 gives
            // `4||draft||0|absent|absent|absent|absent`: title and label fall back to empty text,
            // the status to draft, the chapter count to 0, and the four optional fields stay
            // unset.
            rows << QStringList { QString::number(r.id), r.title, r.status.text, r.statusLabel,
                QString::number(r.chaptersCount), shown(r.category), shown(r.author),
                shown(r.reviewer), shownTime(r.updatedAt) }
                        .join(u'|');
        }
        return rows.join(u';') + QStringLiteral(" / ") + QString::number(queue.reviewCount);
    } catch (const JsonParseError &) {
        // One bad row is enough to get here: the whole queue fails, and the rows read before it
        // are dropped with it.
        return kFails;
    }
}

/// A detail as one line: the rights, the content and the history.
QString detailSummary(const Json &json)
{
    try {
        const ReviewResearchDetail d = ReviewResearchDetail::fromJson(json);
        QStringList chapters;
        for (const ReviewChapter &c : d.chapters) {
            QStringList sections;
            for (const ReviewSection &s : c.sections) {
                sections << s.heading + u'=' + s.body;
            }
            // A chapter reads `title[heading=body,...]`. Without a title and sections it is `[]`,
            // and a section with only an id is `=`, so `Intro[Aims=**x**,=] []` means two
            // chapters, the second one bare.
            chapters << c.title + u'[' + sections.join(u',') + u']';
        }
        QStringList history;
        for (const ReviewHistory &h : d.history) {
            // An entry sent as an empty object gives `|absent|absent|absent`: the action falls
            // back to empty text, while the other three fields are optional.
            history << QStringList { h.action, shown(h.comment), shown(h.reviewer),
                shownTime(h.createdAt) }
                           .join(u'|');
        }
        // Seven parts in a fixed order. Without chapters and history, two empty parts stand next
        // to each other, which is why the short expected texts contain `view /  /  / absent`.
        return QStringList { d.research.status.text, d.canManage ? "manage" : "view",
            chapters.join(u' '), history.join(u' '), shown(d.summary), shown(d.reviewNote),
            shown(d.authorEmail) }
            .join(u" / ");
    } catch (const JsonParseError &) {
        return kFails;
    }
}

// The description comes last. An unset one prints `absent` and an empty one prints nothing, so a
// line that ends with a bar, like `3|Health|health|2|12|`, means that an empty text was sent and
// kept.
QString categorySummary(const Json &json)
{
    try {
        const auto c = admin_research::ResearchCategoryRow::fromJson(json);
        return QStringList { QString::number(c.id), c.name, c.slug, QString::number(c.position),
            QString::number(c.researchesCount), shown(c.description) }
            .join(u'|');
    } catch (const JsonParseError &) {
        return kFails;
    }
}

// Joins the pairs in the order in which the recorded request holds them, so a comparison with the
// result also fixes that order: `status` before `q`.
QString queryOf(const RecordedRequest &request)
{
    QStringList pairs;
    for (const auto &[key, value] : request.query) {
        pairs << key + u'=' + value;
    }
    return pairs.join(u'&');
}

} // namespace admin_research_data_test

using namespace admin_research_data_test;

// QTest runs each private slot as a test and takes its rows from the slot with the same name plus
// `_data`, so the two must be renamed together. Q_OBJECT in a source file also needs the include
// of the generated moc file at the end.
class AdminResearchDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queue_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("expected");
        // The depth of the braces decides the shape: key and value pairs in braces make an object,
        // and one more pair of braces around it makes a list holding that object. Here `data` is a
        // list of one row, and without `meta` the review count falls back to 0.
        QTest::newRow("only ids, no meta") << Json { { "data", { { { "id", 4 } } } } }
                                           << "4||draft||0|absent|absent|absent|absent / 0";
        // Whole numbers may arrive as floating point: the id 4.7 is cut to 4, and the chapter
        // count 3.0 reads as 3.
        QTest::newRow("sent") << Json { { "data",
                                            { { { "id", 4.7 }, { "title", "Bed nets" },
                                                { "status", "submitted" },
                                                { "status_label", "Submitted" },
                                                { "chapters_count", 3.0 }, { "category", "Health" },
                                                { "author", "Amina" }, { "reviewer", "Juma" },
                                                { "updated_at", "2026-03-04T10:20:00Z" } } } },
            { "meta", { { "review_count", 7 } } } }
                              << "4|Bed nets|submitted|Submitted|3|Health|Amina|Juma|"
                                 "2026-03-04T10:20:00Z / 7";
        // A time that cannot be read is treated as not sent, unlike a field of the wrong type,
        // which fails the reply. A `meta` without the count behaves like no `meta`.
        QTest::newRow("unreadable time, meta without count")
            << Json { { "data", { { { "id", 4 }, { "updated_at", "last week" } } } },
                   { "meta", Json::object() } }
            << "4||draft||0|absent|absent|absent|absent / 0";
        // Only a missing status becomes draft. An unknown word is no error, and its text must
        // survive unchanged.
        QTest::newRow("a status the client does not know, kept as sent")
            << Json { { "data", { { { "id", 4 }, { "status", "in_translation" } } } } }
            << "4||in_translation||0|absent|absent|absent|absent / 0";
        // One pair of braces less than in the rows above, so `data` is an object and not a list.
        // From here on the rows have a wrong shape or type or lack the id, and each must throw
        // instead of falling back to a default.
        QTest::newRow("data not a list") << Json { { "data", { { "id", 4 } } } } << kFails;
        QTest::newRow("row without id") << Json { { "data", { { { "title", "x" } } } } } << kFails;
        // Digits in a text are not converted to a number, neither here nor for the two counts
        // below.
        QTest::newRow("id as text") << Json { { "data", { { { "id", "4" } } } } } << kFails;
        QTest::newRow("count as text")
            << Json { { "data", { { { "id", 4 }, { "chapters_count", "3" } } } } } << kFails;
        QTest::newRow("title as a number")
            << Json { { "data", { { { "id", 4 }, { "title", 5 } } } } } << kFails;
        // The list is valid and empty, so the failure can come only from the count in `meta`.
        QTest::newRow("review count as text")
            << Json { { "data", Json::array() }, { "meta", { { "review_count", "7" } } } }
            << kFails;
    }

    void queue()
    {
        QFETCH(Json, reply);
        QFETCH(QString, expected);
        QCOMPARE(queueSummary(reply), expected);
    }

    void detail_data()
    {
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("expected");
        // The id alone is enough for a detail; the rest has a default or stays unset.
        QTest::newRow("no chapters, no reviews")
            << Json { { "id", 9 } } << "draft / view /  /  / absent / absent / absent";
        // The second chapter and the second section carry only an id, and the second review is an
        // empty object, so the fallbacks are checked next to full entries. The review's time has a
        // blank in place of the `T` and still reads as the same moment.
        QTest::newRow("full") << Json { { "id", 9 }, { "status", "published" },
            { "can_manage", true },
            { "chapters",
                { { { "id", 1 }, { "title", "Intro" },
                      { "sections",
                          { { { "id", 2 }, { "heading", "Aims" }, { "body", "**x**" } },
                              { { "id", 3 } } } } },
                    { { "id", 4 } } } },
            { "reviews",
                { { { "action", "changes_requested" }, { "comment", "More" },
                      { "reviewer", "Juma" }, { "created_at", "2026-03-04 10:20:00Z" } },
                    Json::object() } },
            { "summary", "S" }, { "review_note", "N" }, { "author_email", "a@b.c" } }
                              << "published / manage / Intro[Aims=**x**,=] [] / "
                                 "changes_requested|More|Juma|2026-03-04T10:20:00Z "
                                 "|absent|absent|absent / S / N / a@b.c";
        // The number 1 neither counts as true nor fails the reply: the right to manage is simply
        // not given.
        QTest::newRow("manage only for true") << Json { { "id", 9 }, { "can_manage", 1 } }
                                              << "draft / view /  /  / absent / absent / absent";
        QTest::newRow("chapter without id")
            << Json { { "id", 9 }, { "chapters", { { { "title", "Intro" } } } } } << kFails;
        // The chapter has its id, so it is the section one level down that makes the whole detail
        // fail.
        QTest::newRow("section without id") << Json { { "id", 9 },
            { "chapters", { { { "id", 1 }, { "sections", { { { "heading", "A" } } } } } } } }
                                            << kFails;
        QTest::newRow("chapters not a list")
            << Json { { "id", 9 }, { "chapters", "none" } } << kFails;
        QTest::newRow("no id") << Json { { "title", "x" } } << kFails;
    }

    void detail()
    {
        QFETCH(Json, json);
        QFETCH(QString, expected);
        QCOMPARE(detailSummary(json), expected);
    }

    void category_data()
    {
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults") << Json { { "id", 3 } } << "3|||0|0|absent";
        QTest::newRow("sent") << Json { { "id", 3 }, { "name", "Health" }, { "slug", "health" },
            { "position", 2.0 }, { "researches_count", 12 }, { "description", "" } }
                              << "3|Health|health|2|12|";
        QTest::newRow("position as text") << Json { { "id", 3 }, { "position", "2" } } << kFails;
        QTest::newRow("no id") << Json { { "name", "x" } } << kFails;
    }

    void category()
    {
        QFETCH(Json, json);
        QFETCH(QString, expected);
        QCOMPARE(categorySummary(json), expected);
    }

    void queueQuery_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");
        // An empty search leaves `q` out of the query instead of sending it without a value.
        QTest::newRow("status alone") << "review"
                                      << ""
                                      << "status=review";
        QTest::newRow("with q") << "all"
                                << "amina"
                                << "status=all&q=amina";
    }

    void queueQuery()
    {
        QFETCH(QString, status);
        QFETCH(QString, search);
        QFETCH(QString, expected);
        TestApi api;
        // The empty list is a reply that parses, so the call can finish; the test itself looks
        // only at the query.
        api.server.on(QStringLiteral("GET"), QStringLiteral("/admin/research"),
            FakeReply::json({ { "data", Json::array() } }));
        AdminResearchRepository repository(api.client);
        runTask(repository.queue(status, search));
        QCOMPARE(queryOf(api.server.lastRequest()), expected);
    }

    void decide_data()
    {
        // The decision travels through the table as an int, and decide() casts it back to the
        // enum.
        QTest::addColumn<int>("decision");
        QTest::addColumn<std::optional<QString>>("comment");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("said");
        // The two replies differ in whether there is a message. With one, the repository returns
        // the server's words; without one, it returns `Saved.`.
        const FakeReply told = FakeReply::json({ { "message", "Research published." } });
        const FakeReply quiet = FakeReply::json(Json::object());
        QTest::newRow("approve, none") << int(ReviewDecision::approve) << std::optional<QString>()
                                       << told << "/admin/research/5/approve"
                                       << "{}"
                                       << "Research published.";
        // A comment that is set but empty must send the same body as no comment at all: `{}`,
        // without a `comment` key.
        QTest::newRow("reject, empty")
            << int(ReviewDecision::reject) << std::optional<QString>(QString()) << quiet
            << "/admin/research/5/reject"
            << "{}"
            << "Saved.";
        QTest::newRow("changes, a text")
            << int(ReviewDecision::requestChanges) << std::optional<QString>("Add a map") << quiet
            << "/admin/research/5/request-changes"
            << R"({"comment":"Add a map"})"
            << "Saved.";
        // This reply has no body, not even an empty object, and must still count as success with
        // the default text.
        QTest::newRow("unpublish, empty reply")
            << int(ReviewDecision::unpublish) << std::optional<QString>() << FakeReply::empty()
            << "/admin/research/5/unpublish"
            << "{}"
            << "Saved.";
    }

    void decide()
    {
        QFETCH(int, decision);
        QFETCH(std::optional<QString>, comment);
        QFETCH(FakeReply, reply);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QString, said);
        TestApi api;
        // The route answers a POST to any path below the prefix, so a wrong path still gets its
        // reply and shows up in the comparison of paths further down.
        api.server.onPrefix(QStringLiteral("POST"), QStringLiteral("/admin/research/"),
            [reply](const auto &) { return reply; });
        AdminResearchRepository repository(api.client);
        // The call has to finish before lastRequest() is read, and runTask() also hands back its
        // result, the text to tell the user.
        QCOMPARE(runTask(repository.decide(5, ReviewDecision(decision), comment)), said);
        const RecordedRequest sent = api.server.lastRequest();
        QCOMPARE(sent.path, path);
        QCOMPARE(QString::fromUtf8(sent.body), body);
    }

    // This DELETE carries a body, unlike the one for a category, which must be empty.
    void removeSendsTheReason()
    {
        TestApi api;
        api.server.on(
            QStringLiteral("DELETE"), QStringLiteral("/admin/research/5"), FakeReply::empty());
        AdminResearchRepository repository(api.client);
        runTask(repository.remove(5, QStringLiteral("Duplicate")));
        QCOMPARE(QString::fromUtf8(api.server.lastRequest().body),
            QStringLiteral(R"({"reason":"Duplicate"})"));
    }

    void saveCategory_data()
    {
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<std::optional<QString>>("description");
        QTest::addColumn<std::optional<qint64>>("position");
        QTest::addColumn<QString>("request");
        // The two unset values are handled differently: the description goes out as null, while
        // the position is left out of the body.
        QTest::newRow("new, bare")
            << std::optional<qint64>() << std::optional<QString>() << std::optional<qint64>()
            << R"(POST /admin/research-categories {"name":"Energy","description":null})";
        // Position 0 is a real value and has to be sent, so what counts is whether the optional is
        // set, not whether its number is zero. An id turns the POST into a PUT and becomes the end
        // of the path.
        QTest::newRow("edit, all")
            << std::optional<qint64>(3) << std::optional<QString>("Power")
            << std::optional<qint64>(0)
            << R"(PUT /admin/research-categories/3 {"name":"Energy","description":"Power","position":0})";
    }

    void saveCategory()
    {
        QFETCH(std::optional<qint64>, id);
        QFETCH(std::optional<QString>, description);
        QFETCH(std::optional<qint64>, position);
        QFETCH(QString, request);
        TestApi api;
        // The `*` lets the handler take POST and PUT alike, so the method is judged by the
        // comparison below and not by the route. The reply holds an id because a category without
        // one does not parse.
        api.server.onPrefix(
            QStringLiteral("*"), QStringLiteral("/admin/research-categories"), [](const auto &) {
                return FakeReply::json({ { "data", { { "id", 3 } } } });
            });
        AdminResearchRepository repository(api.client);
        runTask(repository.saveCategory(id, QStringLiteral("Energy"), description, position));
        const RecordedRequest sent = api.server.lastRequest();
        // Method, path and body are compared as one text, so the order of the JSON keys matters
        // too: name, description, position.
        QCOMPARE(sent.method + u' ' + sent.path + u' ' + QString::fromUtf8(sent.body), request);
    }

    void deleteCategoryHasNoBody()
    {
        TestApi api;
        api.server.on(QStringLiteral("DELETE"), QStringLiteral("/admin/research-categories/3"),
            FakeReply::json({ { "message", "Deleted." } }));
        AdminResearchRepository repository(api.client);
        runTask(repository.deleteCategory(3));
        // Nothing at all may be sent here, not even the `{}` that a decision without a comment
        // sends.
        QVERIFY(api.server.lastRequest().body.isEmpty());
    }
};

ZELQA_TEST(AdminResearchDataTest);
#include "admin_research_data_test.moc"
