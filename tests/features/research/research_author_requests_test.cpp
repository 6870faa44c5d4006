/*
 * Drives a ResearchAuthorRepository against a fake server and checks both directions: the method,
 * path and body that go out, and what is made of the reply that comes back. The request rows are
 * tied to a table of calls by name, so the tag of a row picks the lambda to run. The repository's
 * coroutines are run to their end with runTask, and a test that needs a server builds its own
 * TestApi, so canned replies and request counts do not carry over. Record readings are joined into
 * one line of text, which lets a row state a whole expected record, or a failure, as a plain
 * string.
 */
#include "core/json.h"
#include "data/member/research_author_repository.h"
#include "support/run_task.h"
#include "support/shown_values.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace research_author_requests_test {

using Call = std::function<QCoro::Task<>(ResearchAuthorRepository &)>;

// Calls return tasks of different result types, while Call allows a single type. Awaiting the task
// here and discarding its value evens them out; an exception from the task still passes through
// the co_await. The task is taken by value so that this coroutine owns it until it has finished.
template <typename T> QCoro::Task<> dropResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// The keys must match the row names in requestsAsTheServerSeesThem_data, since the test looks the
// call up with at(), which throws for a name that is not here. An entry without a row is simply
// not run.
const std::map<QString, Call> &calls()
{
    using R = ResearchAuthorRepository;
    // Built once on first use, so the reference handed out stays valid. The lambdas capture
    // nothing and get the repository as an argument, which lets one table serve a new repository
    // for each row.
    static const std::map<QString, Call> all {
        { "get", [](R &r) { return dropResult(r.get(5)); } },
        { "create", [](R &r) { return dropResult(r.create("Maize yields")); } },
        { "details", [](R &r) { return dropResult(r.updateDetails(5, "T", 3, "S")); } },
        { "details, no category",
            [](R &r) { return dropResult(r.updateDetails(5, "T", std::nullopt, "")); } },
        { "delete", [](R &r) { return r.deleteDraft(5); } },
        { "submit", [](R &r) { return dropResult(r.submit(5)); } },
        { "add chapter", [](R &r) { return r.addChapter(5, "Methods"); } },
        { "rename chapter", [](R &r) { return r.renameChapter(11, "Results"); } },
        { "delete chapter", [](R &r) { return r.deleteChapter(11); } },
        { "add section", [](R &r) { return dropResult(r.addSection(11, "Sampling")); } },
        { "section", [](R &r) { return dropResult(r.section(21)); } },
        { "save section", [](R &r) { return r.saveSection(21, "H", "\n Body \n"); } },
        { "delete section", [](R &r) { return r.deleteSection(21); } },
        { "reorder chapters",
            [](R &r) {
                // The ids are out of numeric order on purpose: the body has to keep the order
                // given, and a sorted list would no longer match the row.
                return r.reorder(5, DraftLevel::chapter, { 12, 11, 13 });
            } },
        { "reorder sections",
            [](R &r) {
                return r.reorder(5, DraftLevel::section, { 22, 21 });
            } },
        { "categories", [](R &r) { return dropResult(r.categories()); } },
    };
    return all;
}

// A reply every call can read.
FakeReply anyReply(const RecordedRequest &request)
{
    // The categories call reads a list under "data", where the other calls that read a record
    // expect an object.
    if (request.path.endsWith(u"/categories")) {
        return FakeReply::json({ { "data", Json::array() } });
    }
    // An id is enough for a draft to be read; its other fields have defaults, as the "bare draft"
    // row of records_data shows.
    return FakeReply::json({ { "data", { { "id", 1 } } } });
}

class ResearchAuthorRequestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Paths here carry the "/api" prefix because they are compared with rawPath. The routes
    // registered on the fake server in the other tests leave it out.
    void requestsAsTheServerSeesThem_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");

        // A row without a body argument gets an empty one, which the test takes to mean that the
        // request must carry no body.
        const auto row
            = [](const char *call, const char *method, const char *path, const char *body = "") {
                  QTest::newRow(call) << QString::fromLatin1(method) << QString::fromLatin1(path)
                                      << QByteArray(body);
              };
        row("get", "GET", "/api/my-research/5");
        row("create", "POST", "/api/my-research", R"({"title":"Maize yields"})");
        row("details", "PUT", "/api/my-research/5",
            R"({"title":"T","research_category_id":3,"summary":"S"})");
        // No category is a null the server clears it with, not a missing key.
        row("details, no category", "PUT", "/api/my-research/5",
            R"({"title":"T","research_category_id":null,"summary":""})");
        row("delete", "DELETE", "/api/my-research/5");
        row("submit", "POST", "/api/my-research/5/submit");
        row("add chapter", "POST", "/api/my-research/5/chapters", R"({"title":"Methods"})");
        row("rename chapter", "PUT", "/api/my-research/chapters/11", R"({"title":"Results"})");
        row("delete chapter", "DELETE", "/api/my-research/chapters/11");
        row("add section", "POST", "/api/my-research/chapters/11/sections",
            R"({"heading":"Sampling","body":""})");
        row("section", "GET", "/api/my-research/sections/21");
        // Inside the raw string \n is the two-character JSON escape. Json::parse turns it into a
        // line break, so it equals the "\n Body \n" passed in calls(), and the outer blanks must
        // arrive untrimmed.
        row("save section", "PUT", "/api/my-research/sections/21",
            R"({"heading":"H","body":"\n Body \n"})");
        row("delete section", "DELETE", "/api/my-research/sections/21");
        row("reorder chapters", "POST", "/api/my-research/5/reorder",
            R"({"type":"chapter","ids":[12,11,13]})");
        row("reorder sections", "POST", "/api/my-research/5/reorder",
            R"({"type":"section","ids":[22,21]})");
        row("categories", "GET", "/api/my-research/categories");
    }

    void requestsAsTheServerSeesThem()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);

        TestApi api;
        // Whatever method and path the call uses gets a reply, so a wrong one shows up in the
        // comparisons below with its actual value.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), anyReply);
        ResearchAuthorRepository repository(api.client);
        // The tag of the current row is the key into calls(), for example "details, no category".
        runTask(calls().at(QString::fromLatin1(QTest::currentDataTag()))(repository));

        // Exactly one request: a call that also fetched something on the side would fail here, and
        // lastRequest() is then surely the one meant.
        QCOMPARE(api.server.requestCount(), 1);
        const RecordedRequest request = api.server.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.rawPath, path);
        if (body.isEmpty()) {
            // Nothing at all may be sent, so an empty JSON object or a null would fail too.
            QVERIFY(request.body.isEmpty());
        } else {
            // Both sides are compared as parsed JSON, so spacing does not matter, while the order
            // of ids in an array does.
            QCOMPARE(request.json(), Json::parse(body));
        }
    }

    // A file goes as "document" alone, under its base name and the type of its extension; a
    // pasted text as the field "text" alone, as typed.
    void importSendsOnlyItsOwnPart_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("contentType");

        // An empty fileName selects the pasted-text branch of the test. The contentType column is
        // compared for files alone, which is why the pasted rows leave it empty.
        QTest::newRow("markdown") << "notes.md" << QString() << "document"
                                  << "text/markdown";
        QTest::newRow("word") << "thesis.docx" << QString() << "document"
                              << "application/vnd.openxmlformats-officedocument.wordprocessingml."
                                 "document";
        QTest::newRow("pasted") << QString() << "\n\n# One\n\n## Two\n\nText  \n\n"
                                << "text" << QString();
        // Only a caller that skips the screen's check sends blanks; they go as they are.
        QTest::newRow("blanks") << QString() << " \n "
                                << "text" << QString();
    }

    void importSendsOnlyItsOwnPart()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, text);
        QFETCH(QString, part);
        QFETCH(QString, contentType);

        TestApi api;
        api.server.on(QStringLiteral("POST"), QStringLiteral("/my-research/5/import"),
            FakeReply::json(Json::object()));
        ResearchAuthorRepository repository(api.client);
        // The directory is deleted with its contents when this object goes out of scope, so it has
        // to live until the import has read the file.
        QTemporaryDir dir;
        DraftImport source;
        if (!fileName.isEmpty()) {
            QFile file(dir.filePath(fileName));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("# Title\n");
            // Closing flushes the buffered bytes to disk; the import opens the file by its path
            // and could otherwise find it empty.
            file.close();
            // This is the full path in the temporary directory, while the name expected in the
            // request is just "notes.md" or "thesis.docx".
            source.filePath = file.fileName();
        } else {
            source.text = text;
        }
        // The reply is an empty object without a message, so the fixed words come back.
        QCOMPARE(runTask(repository.importContent(5, source)), QStringLiteral("Imported."));

        const RecordedRequest request = api.server.lastRequest();
        // One part in total rules out an empty "text" sent along with a file, or an empty
        // "document" along with a pasted text.
        QCOMPARE(request.parts.size(), 1);
        const RecordedRequest::Part &sent = request.parts.constFirst();
        QCOMPARE(sent.name, part);
        if (fileName.isEmpty()) {
            QCOMPARE(QString::fromUtf8(sent.content), text);
            // A part without a file name is an ordinary form field and not an upload.
            QVERIFY(sent.fileName.isEmpty());
        } else {
            QCOMPARE(sent.fileName, fileName);
            QCOMPARE(sent.contentType, contentType);
            QCOMPARE(sent.content, QByteArray("# Title\n"));
        }
    }

    // The server's words when it sends some, else the fixed ones.
    void submitAndImportTellWhatHappened_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("told");

        QTest::newRow("submit, message")
            << "submit" << Json { { "message", "In review." } } << "In review.";
        QTest::newRow("submit, none") << "submit" << Json::object() << "Submitted.";
        QTest::newRow("import, message")
            << "import" << Json { { "message", "Imported 2 chapters." } } << "Imported 2 chapters.";
        // The reply is JSON null and not an empty object, so looking for the message must also
        // cope with a reply that has no keys to look in.
        QTest::newRow("import, none") << "import" << Json(nullptr) << "Imported.";
    }

    void submitAndImportTellWhatHappened()
    {
        QFETCH(QString, call);
        QFETCH(Json, reply);
        QFETCH(QString, told);

        TestApi api;
        api.server.onPrefix(QStringLiteral("POST"), QStringLiteral("/"),
            [reply](const RecordedRequest &) { return FakeReply::json(reply); });
        ResearchAuthorRepository repository(api.client);
        const QString got = call == u"submit"
            ? runTask(repository.submit(5))
            : runTask(repository.importContent(5, { .text = QStringLiteral("x") }));
        QCOMPARE(got, told);
    }

    // The expected text joins ten values with "|": id, title, summary, category id, category,
    // status, review note, may edit, may submit and the number of chapters. Optional values that
    // are missing read "absent", whereas a missing title is an empty text and a missing status
    // reads "draft".
    void records_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("read");

        using shown_values::kFails;
        QTest::newRow("bare draft")
            << Json { { "id", 5 } } << "5||absent|absent|absent|draft|absent|false|false|0";
        // The id comes as 5.0 and still reads as 5. The single chapter, with a section that has
        // nothing but an id, counts as 1 at the end.
        QTest::newRow("full draft") << Json { { "id", 5.0 }, { "title", "T" }, { "summary", "S" },
            { "category_id", 3 }, { "category", "Health" }, { "status", "changes_requested" },
            { "status_label", "Changes requested" }, { "review_note", "Add a table." },
            { "can_edit", true }, { "can_submit", true },
            { "chapters", { { { "id", 11 }, { "sections", { { { "id", 21 } } } } } } } }
                                    << "5|T|S|3|Health|changes_requested|Add a table.|true|true|1";
        // The flags are true only for JSON true.
        QTest::newRow("flags as numbers") << Json { { "id", 5 }, { "can_edit", 1 },
            { "can_submit", "true" } } << "5||absent|absent|absent|draft|absent|false|false|0";
        // The id has no default, so a record without one is refused as a whole.
        QTest::newRow("no id") << Json { { "title", "T" } } << kFails;
        // A fault in a nested record is not skipped over: one chapter without an id makes the
        // whole draft unreadable.
        QTest::newRow("chapter without id")
            << Json { { "id", 5 }, { "chapters", { { { "title", "A" } } } } } << kFails;
    }

    void records()
    {
        QFETCH(Json, reply);
        QFETCH(QString, read);

        using shown_values::shown;
        // Starts out as the failure marker, so a JsonParseError, caught and dropped below, leaves
        // it standing. Another kind of exception is not caught and fails the test.
        QString got = shown_values::kFails;
        try {
            // dataRecord reads the record from under "data", so the row's bare record is wrapped
            // first.
            const auto draft = json::dataRecord<ResearchDraft>(Json { { "data", reply } });
            got = QStringList { QString::number(draft.id), draft.title, shown(draft.summary),
                shown(draft.categoryId), shown(draft.category), draft.status,
                shown(draft.reviewNote), shown(std::optional<bool>(draft.canEdit)),
                shown(std::optional<bool>(draft.canSubmit)),
                QString::number(draft.chapters.size()) }
                      .join(u'|');
        } catch (const JsonParseError &) { }
        QCOMPARE(got, read);
    }

    // Missing lists and counts read as empty, a null body as absent (the editor then starts
    // from an empty text).
    void sectionDefaults()
    {
        TestApi api;
        api.server.on(QStringLiteral("GET"), QStringLiteral("/my-research/5"),
            FakeReply::json({ { "data", { { "id", 5 }, { "chapters", { { { "id", 11 } } } } } } }));
        api.server.on(QStringLiteral("GET"), QStringLiteral("/my-research/sections/21"),
            FakeReply::json({ { "data", { { "id", 21 }, { "body", nullptr } } } }));
        ResearchAuthorRepository repository(api.client);
        // Chapter 11 was sent without a "sections" key.
        QVERIFY(runTask(repository.get(5)).chapters.front().sections.empty());
        const DraftSection section = runTask(repository.section(21));
        QCOMPARE(section.words, 0);
        QCOMPARE(section.heading, QString());
        QVERIFY(!section.body);
    }

    void categories_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QStringList>("names");

        // The server's order is kept: ids 2, 1 and names B, A are sorted by neither.
        QTest::newRow("in order") << Json {
            { "data", { { { "id", 2 }, { "name", "B" } }, { { "id", 1 }, { "name", "A" } } } }
        } << QStringList { "B", "A" };
        // A list may be missing and then reads as empty, unlike the single record in
        // aReplyWithoutItsRecordFails, whose absence is an error.
        QTest::newRow("no data") << Json::object() << QStringList();
        // One row without a name fails the whole list.
        QTest::newRow("missing name")
            << Json { { "data", { { { "id", 2 }, { "name", "B" } }, { { "id", 1 } } } } }
            << QStringList { shown_values::kFails };
        QTest::newRow("name not text") << Json { { "data", { { { "id", 1 }, { "name", 7 } } } } }
                                       << QStringList { shown_values::kFails };
    }

    void categories()
    {
        QFETCH(Json, reply);
        QFETCH(QStringList, names);

        TestApi api;
        api.server.on(QStringLiteral("GET"), QStringLiteral("/my-research/categories"),
            FakeReply::json(reply));
        ResearchAuthorRepository repository(api.client);
        QStringList got;
        try {
            for (const ResearchCategoryChoice &choice : runTask(repository.categories())) {
                got << choice.name;
            }
        } catch (const JsonParseError &) {
            // An unreadable list becomes the one-item list the failing rows expect, which keeps it
            // apart from a list that was read and is empty.
            got = QStringList { shown_values::kFails };
        }
        QCOMPARE(got, names);
    }

    // A write whose reply lacks the record is not taken as done.
    void aReplyWithoutItsRecordFails()
    {
        TestApi api;
        // The reply is a success with a message but no "data", so create() has no draft to return
        // and must throw.
        api.server.on(QStringLiteral("POST"), QStringLiteral("/my-research"),
            FakeReply::json({ { "message", "Created." } }));
        ResearchAuthorRepository repository(api.client);
        QVERIFY_THROWS_EXCEPTION(JsonParseError, runTask(repository.create("T")));
    }
};

ZELQA_TEST(ResearchAuthorRequestsTest);

} // namespace research_author_requests_test

#include "research_author_requests_test.moc"
