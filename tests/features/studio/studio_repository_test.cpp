/*
 * Runs the studio repository against a fake server and checks the requests it sends, the texts it
 * makes of replies and the course of a video upload. An upload is announced first, which yields a
 * token and a piece size; the pieces then go one after another, and a completion request closes
 * it. When a piece or the completion fails, the upload is discarded with a DELETE that may arrive
 * after the error has reached the caller, so tests wait for it. Routes are set up before the
 * repository is called, and the recorded requests are examined afterwards.
 */
#include "core/api_exception.h"
#include "core/json.h"
#include "data/member/studio_repository.h"
#include "features/studio/studio_fixture.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace studio_repository_test {

using namespace studio_test;

// Lets calls with different result types share the one Call signature. The task is taken by value,
// so the coroutine's own frame keeps it alive until it has finished; exceptions still pass
// through.
template <typename T> QCoro::Task<> dropResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}

using Call = std::function<QCoro::Task<>(StudioRepository &)>;
// One entry for each row of requestsAsTheServerSeesThem, found by the row's name. The ids and
// slugs used here reappear in the expected paths there, so the two lists must be changed together.
const std::map<QString, Call> &calls()
{
    static const std::map<QString, Call> all {
        { "home", [](StudioRepository &r) { return dropResult(r.home()); } },
        { "room", [](StudioRepository &r) { return dropResult(r.room(5)); } },
        { "video", [](StudioRepository &r) { return dropResult(r.video(9)); } },
        { "startRoom", [](StudioRepository &r) { return r.startRoom(QStringLiteral("a/b c")); } },
        { "endRoom", [](StudioRepository &r) { return r.endRoom(QStringLiteral("abs")); } },
        { "cancelRoom", [](StudioRepository &r) { return dropResult(r.cancelRoom(5)); } },
        { "saveRoom new",
            [](StudioRepository &r) {
                // The empty first argument means there is no id yet, which makes this a POST to
                // the collection instead of a PUT to room 5.
                return dropResult(r.saveRoom({}, Json { { "a", 1 } }));
            } },
        { "saveRoom",
            [](StudioRepository &r) {
                return dropResult(r.saveRoom(5, Json { { "a", 1 } }));
            } },
        { "saveVideo new",
            [](StudioRepository &r) {
                return dropResult(r.saveVideo({}, Json { { "a", 1 } }));
            } },
        { "saveVideo",
            [](StudioRepository &r) {
                return dropResult(r.saveVideo(9, Json { { "a", 1 } }));
            } },
        { "publish", [](StudioRepository &r) { return dropResult(r.setPublished(9, true)); } },
        { "unpublish", [](StudioRepository &r) { return dropResult(r.setPublished(9, false)); } },
    };
    return all;
}

// Any record a call reads, and no words.
FakeReply anyReply(const RecordedRequest &)
{
    // Home and room keys are merged in one object, so a single reply can be parsed as a home, a
    // room or a video. It holds no "message", so the write calls have to manage without one.
    return data(with(home(), room()));
}

// Stands for a JsonParseError in the expected column of writeReplies.
const QString kFails = QStringLiteral("<fails>");

/// A file of `size` bytes whose byte i is i % 251, so pieces out of place show.
QString writeFile(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    // The bytes may start uninitialized because the loop sets every one of them.
    QByteArray bytes(size, Qt::Uninitialized);
    // 251 doesn't divide the piece size: 65536 % 251 is 25, so the second piece starts with 25 and
    // the third with 50. A period of 256 would make all full pieces alike and hide a swap.
    for (qint64 i = 0; i < size; ++i) {
        bytes[i] = char(i % 251);
    }
    const QString path = dir.filePath(name);
    QFile file(path);
    // Stops the whole run, since a missing or short file would make later checks fail for the
    // wrong reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

/// An upload server: the announcement answers `opened`, pieces and completion 200.
void serveUploads(FakeServer &server, const Json &opened)
{
    server.on(QStringLiteral("POST"), QStringLiteral("/studio/uploads"), FakeReply::json(opened));
    // Answers any method below the uploads path, the discarding DELETE included. A test that needs
    // a failure adds its own route after calling this.
    server.onMatch(QStringLiteral("*"), QStringLiteral("/studio/uploads/.+"),
        [](const RecordedRequest &) { return FakeReply::json(Json::object()); });
}

// The piece requests recorded so far for one token, counting those the server refused.
QList<RecordedRequest> pieces(const FakeServer &server, const QString &token = QStringLiteral("t1"))
{
    return server.requests(
        QStringLiteral("POST"), QStringLiteral("/studio/uploads/%1/chunk").arg(token));
}

// Each test function makes its own TestApi, so routes and recorded requests don't carry over from
// one row to the next.
class StudioRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestsAsTheServerSeesThem_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("rawPath");
        QTest::addColumn<QByteArray>("body");

        // Names the row after the call, so a failure shows which one. The body defaults to empty,
        // which is itself checked: such a request must send none.
        const auto row
            = [](const char *call, const char *method, const char *path, const char *body = "") {
                  QTest::newRow(call) << QString::fromLatin1(call) << QString::fromLatin1(method)
                                      << QString::fromLatin1(path) << QByteArray(body);
              };
        row("home", "GET", "/api/studio");
        row("room", "GET", "/api/studio/rooms/5");
        row("video", "GET", "/api/studio/videos/9");
        // The slash and the blank in "a/b c" are escaped, so the slug stays one path segment and
        // can't reach another route.
        row("startRoom", "POST", "/api/learning/rooms/a%2Fb%20c/start");
        row("endRoom", "POST", "/api/learning/rooms/abs/end");
        // Cancelling sends an empty JSON object, while starting and ending a room send no body at
        // all.
        row("cancelRoom", "POST", "/api/studio/rooms/5/cancel", "{}");
        row("saveRoom new", "POST", "/api/studio/rooms", R"({"a":1})");
        row("saveRoom", "PUT", "/api/studio/rooms/5", R"({"a":1})");
        row("saveVideo new", "POST", "/api/studio/videos", R"({"a":1})");
        // Changing a video is a POST to its own path, whereas changing a room is a PUT.
        row("saveVideo", "POST", "/api/studio/videos/9", R"({"a":1})");
        row("publish", "POST", "/api/studio/videos/9/publish");
        row("unpublish", "POST", "/api/studio/videos/9/unpublish");
    }

    void requestsAsTheServerSeesThem()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, rawPath);
        QFETCH(QByteArray, body);

        TestApi api;
        // Whatever path is asked for gets a good reply, so a wrong path shows up in the
        // comparisons below and not as a failed call.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), anyReply);
        StudioRepository repository(api.client);
        runTask(calls().at(call)(repository));

        // A call must not send a second request, for example to read the record again after a
        // write.
        QCOMPARE(api.server.requestCount(), 1);
        const RecordedRequest request = api.server.lastRequest();
        QCOMPARE(request.method, method);
        // The raw path keeps the "/api" prefix and the percent escapes, so "a%2Fb%20c" can be told
        // from "a/b c".
        QCOMPARE(request.rawPath, rawPath);
        QCOMPARE(request.body, body);
    }

    void writeReplies_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("expected");

        // A reply without a message is still a success, and the repository supplies its own text
        // for the action.
        QTest::newRow("cancel, empty object")
            << "cancel" << FakeReply::json(Json::object()) << "Class cancelled.";
        QTest::newRow("cancel with a message")
            << "cancel" << FakeReply::json({ { "message", "Cancelled; learners told." } })
            << "Cancelled; learners told.";
        // A null message counts as a missing one; a number, in the last row, doesn't.
        QTest::newRow("save, message null")
            << "save" << FakeReply::json({ { "message", nullptr } }) << "Saved.";
        QTest::newRow("publish with a message")
            << "publish" << FakeReply::json({ { "message", "Lesson published." } })
            << "Lesson published.";
        // The reply has to be a JSON object. A list, plain text or an empty 204 is a parse error
        // even though the status reports success.
        QTest::newRow("save, a list") << "save" << FakeReply::json(Json::array()) << kFails;
        QTest::newRow("save, plain text")
            << "save" << FakeReply::text(QStringLiteral("ok")) << kFails;
        QTest::newRow("save, empty body") << "save" << FakeReply::empty(204) << kFails;
        QTest::newRow("publish, message a number")
            << "publish" << FakeReply::json({ { "message", 5 } }) << kFails;
    }

    void writeReplies()
    {
        QFETCH(QString, call);
        QFETCH(FakeReply, reply);
        QFETCH(QString, expected);

        TestApi api;
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"),
            [reply](const RecordedRequest &) { return reply; });
        StudioRepository repository(api.client);
        QString actual;
        try {
            // A name other than "cancel" or "save" ends up as a publish, so a new kind of row
            // needs its own branch here.
            actual = call == u"cancel" ? runTask(repository.cancelRoom(5))
                : call == u"save"      ? runTask(repository.saveRoom(5, Json::object()))
                                       : runTask(repository.setPublished(9, true));
        } catch (const JsonParseError &) {
            actual = kFails;
        }
        QCOMPARE(actual, expected);
    }

    void uploadSendsThePiecesInOrder_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<Json>("chunkBytes");
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QStringList>("progress");

        // 150,000 bytes make two full pieces of 65,536 and a rest of 18,928. Progress is the share
        // sent after each piece: 65536 / 150000 is 0.4369 and 131072 / 150000 is 0.8738.
        const QList<qint64> least { 65536, 65536, 18928 };
        const QStringList thirds { "0.4369", "0.8738", "1.0000" };
        // An empty file is still announced and completed, but has no piece and so reports no
        // progress.
        QTest::newRow("empty file")
            << qint64(0) << Json(65536) << QList<qint64> {} << QStringList {};
        QTest::newRow("one piece exactly")
            << qint64(65536) << Json(65536) << QList<qint64> { 65536 } << QStringList { "1.0000" };
        QTest::newRow("150,000 bytes") << qint64(150000) << Json(65536) << least << thirds;
        // 65,536 is the smallest piece size: 0, -1 and 1,000 are all raised to it, so the pieces
        // are the same as in the row above.
        QTest::newRow("server asks for 0") << qint64(150000) << Json(0) << least << thirds;
        QTest::newRow("server asks for -1") << qint64(150000) << Json(-1) << least << thirds;
        QTest::newRow("server asks for 1,000") << qint64(150000) << Json(1000) << least << thirds;
        // A whole real is taken as a size. It is larger than the file, so everything fits in one
        // piece.
        QTest::newRow("server asks for 1,048,576 as a real")
            << qint64(150000) << Json(1048576.0) << QList<qint64> { 150000 }
            << QStringList { "1.0000" };
        // A server value never makes a whole video one piece in memory.
        QTest::newRow("server asks for 64 MiB: pieces of 16 MiB")
            << qint64(16'777'216 + 1000) << Json(67'108'864) << QList<qint64> { 16'777'216, 1000 }
            << QStringList { "0.9999", "1.0000" };
    }

    void uploadSendsThePiecesInOrder()
    {
        QFETCH(qint64, size);
        QFETCH(Json, chunkBytes);
        QFETCH(QList<qint64>, sizes);
        QFETCH(QStringList, progress);

        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("clip.mp4"), size);
        TestApi api;
        serveUploads(api.server, { { "token", "t1" }, { "chunk_bytes", chunkBytes } });
        StudioRepository repository(api.client);
        QStringList reported;
        // Rounding to four decimals gives texts that can be compared exactly, where the fractions
        // themselves might differ in their last bits.
        const QString token = runTask(repository.uploadVideo(
            path, [&](double fraction) { reported << QString::number(fraction, 'f', 4); }));

        QCOMPARE(token, QStringLiteral("t1"));
        QCOMPARE(reported, progress);
        const auto requests = api.server.requests();
        // The two extra requests are the announcement before the pieces and the completion after
        // them.
        QCOMPARE(requests.size(), sizes.size() + 2);
        // The announcement carries the bare file name, without its folder, and the size in bytes.
        QCOMPARE(requests.first().json().dump(),
            Json({ { "purpose", "video" }, { "filename", "clip.mp4" }, { "size", size } }).dump());
        // Reading the file again in step with the requests checks each piece against its own
        // range: every read goes on where the last one stopped.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (int i = 0; i < sizes.size(); ++i) {
            // Request 0 is the announcement, so piece i is request i + 1.
            const RecordedRequest &piece = requests[i + 1];
            QCOMPARE(piece.path, QStringLiteral("/studio/uploads/t1/chunk"));
            // The index counts from 0 and travels as decimal text in the multipart form.
            QCOMPARE(piece.part(QStringLiteral("index"))->content, QByteArray::number(i));
            const RecordedRequest::Part *chunk = piece.part(QStringLiteral("chunk"));
            QCOMPARE(chunk->fileName, QStringLiteral("blob"));
            QCOMPARE(chunk->contentType, QStringLiteral("application/octet-stream"));
            QCOMPARE(chunk->content, file.read(sizes[i]));
        }
        QCOMPARE(requests.last().path, QStringLiteral("/studio/uploads/t1/complete"));
    }

    void uploadFailures_data()
    {
        // "failing" selects the fault that uploadFailures() sets up. "pieces" counts the piece
        // requests that were sent, the refused one among them.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("discarded");

        // "piece 1" is the index, so this is the second of three pieces. Two are sent, the third
        // never is, and the completion isn't tried.
        QTest::newRow("second piece") << "piece 1" << 2 << false << true;
        QTest::newRow("completion") << "complete" << 3 << true << true;
        // Without a token there is no upload to address, so neither a piece nor a DELETE may
        // follow.
        QTest::newRow("announcement without a token") << "no token" << 0 << false << false;
        // A text isn't converted to a number, even "65536". The announcement can't be read, so the
        // upload ends there without a DELETE.
        QTest::newRow("announcement with a text size") << "text size" << 0 << false << false;
    }

    void uploadFailures()
    {
        QFETCH(QString, failing);
        QFETCH(int, pieces);
        QFETCH(bool, completed);
        QFETCH(bool, discarded);

        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("clip.mp4"), 150000);
        TestApi api;
        // Changed before serveUploads() gets it, because the reply is built from it at that point.
        Json opened = { { "token", "t1" }, { "chunk_bytes", 65536 } };
        if (failing == u"no token") {
            opened.erase("token");
        } else if (failing == u"text size") {
            opened["chunk_bytes"] = "65536";
        }
        serveUploads(api.server, opened);
        // Comes after serveUploads() and has to take the place of its general route for pieces. It
        // refuses index 1 alone and accepts the others.
        api.server.on(QStringLiteral("POST"), QStringLiteral("/studio/uploads/t1/chunk"),
            [failing](const RecordedRequest &request) {
                const bool fails = failing == u"piece 1"
                    && request.part(QStringLiteral("index"))->content == "1";
                return fails ? FakeReply::json({ { "message", "Disk full." } }, 422)
                             : FakeReply::json(Json::object());
            });
        if (failing == u"complete") {
            api.server.on(QStringLiteral("POST"), QStringLiteral("/studio/uploads/t1/complete"),
                FakeReply::json({ { "message", "Pieces missing." } }, 422));
        }
        StudioRepository repository(api.client);

        try {
            // The empty second argument shows that an upload works without a progress callback.
            runTask(repository.uploadVideo(path, {}));
            QFAIL("the upload succeeded");
        } catch (const ApiException &error) {
            // The server's own message must reach the caller unchanged, not the outcome of the
            // discard that follows.
            QCOMPARE(error.message(),
                failing == u"complete" ? QStringLiteral("Pieces missing.")
                                       : QStringLiteral("Disk full."));
        } catch (const JsonParseError &) {
            QVERIFY(failing.startsWith(u"no token") || failing == u"text size");
        }
        const QString discard = QStringLiteral("/studio/uploads/t1");
        if (discarded) {
            // The DELETE may still be under way when the error arrives, so this polls for it
            // instead of looking once.
            QTRY_COMPARE(api.server.requests(QStringLiteral("DELETE"), discard).size(), 1);
        }
        // The qualified name is needed because the fetched int "pieces" hides the function here.
        QCOMPARE(studio_repository_test::pieces(api.server).size(), pieces);
        QCOMPARE(api.server.requests(QStringLiteral("POST"), discard + QStringLiteral("/complete"))
                     .size(),
            completed ? 1 : 0);
        if (!discarded) {
            QCOMPARE(api.server.requests(QStringLiteral("DELETE"), discard).size(), 0);
        }
    }

    void aFileThatShrinksFailsAndIsDiscarded()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("clip.mp4"), 150000);
        TestApi api;
        serveUploads(api.server, { { "token", "t1" }, { "chunk_bytes", 65536 } });
        StudioRepository repository(api.client);
        // Runs when the first piece is reported. 70,000 bytes leave only 4,464 after it, too few
        // for the second piece of 65,536, so the read comes up short.
        const auto shrink = [&](double) { QFile::resize(path, 70000); };

        try {
            runTask(repository.uploadVideo(path, shrink));
            QFAIL("the upload succeeded");
        } catch (const ApiException &error) {
            // The message names the file without its folder.
            QCOMPARE(error.message(), QStringLiteral("The file \"clip.mp4\" could not be read."));
        }
        QTRY_COMPARE(
            api.server.requests(QStringLiteral("DELETE"), QStringLiteral("/studio/uploads/t1"))
                .size(),
            1);
        // The short second piece must not be sent, so the server has seen only the first.
        QCOMPARE(pieces(api.server).size(), 1);
    }

    // The token is the upload's key: failures are logged with it hidden, the discard's too.
    void noLogLineHoldsTheUploadToken()
    {
        const QString token = QStringLiteral("s3cr3t-t0k3n");
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("clip.mp4"), 1000);
        TestApi api;
        api.server.on(QStringLiteral("POST"), QStringLiteral("/studio/uploads"),
            FakeReply::json({ { "token", token.toStdString() }, { "chunk_bytes", 65536 } }));
        // Everything after the announcement fails, the DELETE too, so that both failures get
        // logged.
        api.server.onMatch(
            QStringLiteral("*"), QStringLiteral("/studio/uploads/.+"), [](const RecordedRequest &) {
                return FakeReply::json({ { "message", "Broken." } }, 500);
            });
        StudioRepository repository(api.client);
        // Has to exist before the upload starts, or the lines it writes would be missed.
        LogCapture log;
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(repository.uploadVideo(path, {})));
        const auto logged = [](const QString &what) {
            return std::any_of(LogCapture::lines().cbegin(), LogCapture::lines().cend(),
                [&](const QString &line) { return line.contains(what); });
        };
        // Waiting for the DELETE's line comes first: it is the last one expected, and the check
        // that the token is nowhere in the log would mean little before it is written.
        QTRY_VERIFY(logged(QStringLiteral("DELETE /api/studio/uploads/<hidden> failed (500)")));
        QVERIFY(logged(QStringLiteral("POST /api/studio/uploads/<hidden>/chunk failed (500)")));
        QVERIFY(!logged(token));
    }

    void aFileThatCannotBeReadSendsNothing()
    {
        QTemporaryDir dir;
        TestApi api;
        serveUploads(api.server, { { "token", "t1" }, { "chunk_bytes", 65536 } });
        StudioRepository repository(api.client);
        QVERIFY_THROWS_EXCEPTION(ApiException,
            runTask(repository.uploadVideo(dir.filePath(QStringLiteral("gone.mp4")), {})));
        // The file is opened before the upload is announced, so a missing one leaves nothing to
        // discard on the server.
        QCOMPARE(api.server.requestCount(), 0);
    }

    void theTokenStaysOnePathSegmentAndOneRequestRunsAtATime()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("clip.mp4"), 200000);
        TestApi api;
        // A slash and a question mark in the token would split the path or start a query if they
        // were not escaped.
        api.server.on(QStringLiteral("POST"), QStringLiteral("/studio/uploads"),
            FakeReply::json({ { "token", "a/b?c" }, { "chunk_bytes", 65536 } }));
        // Atomic because the handlers could overlap, which is just what is being measured:
        // requests in progress now, and the highest number seen.
        std::atomic<int> running = 0;
        std::atomic<int> most = 0;
        // The slash at the end leaves out the announcement, so pieces and completion are the
        // requests counted.
        api.server.onPrefix(QStringLiteral("POST"), QStringLiteral("/studio/uploads/"),
            [&](const RecordedRequest &) {
                most = std::max(most.load(), ++running);
                // Holds each request open for a while, so that a second one sent without waiting
                // would be counted beside it.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                --running;
                return FakeReply::json(Json::object());
            });
        StudioRepository repository(api.client);
        // The caller gets the token as the server gave it; the escaping is for paths only.
        QCOMPARE(runTask(repository.uploadVideo(path, {})), QStringLiteral("a/b?c"));

        QStringList paths;
        for (const RecordedRequest &request : api.server.requests()) {
            paths << request.rawPath;
        }
        const QString base = QStringLiteral("/api/studio/uploads/a%2Fb%3Fc");
        // 200,000 bytes make four pieces: three of 65,536 and a last one of 3,392.
        QCOMPARE(paths,
            QStringList({ "/api/studio/uploads", base + "/chunk", base + "/chunk", base + "/chunk",
                base + "/chunk", base + "/complete" }));
        QCOMPARE(most.load(), 1);
    }

    void aLessonSaveTellsTheHomeOnlyWhenItEndsWell()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("clip.mp4"), 1000);
        TestApi api;
        serveUploads(api.server, { { "token", "t1" }, { "chunk_bytes", 65536 } });
        api.server.on(QStringLiteral("POST"), QStringLiteral("/studio/videos"),
            FakeReply::json({ { "message", "Lesson saved as a draft." } }));
        int told = 0;
        // The callback is to run once for each save that succeeds, and not for the upload requests
        // that come before it.
        StudioRepository repository(api.client, [&] { ++told; });
        LessonForm form;
        form.title = QStringLiteral("Sampling");

        // No id and a file: the clip is uploaded first, then the lesson is created as a draft.
        QCOMPARE(runTask(repository.submitLesson({}, form, path, false, {})),
            QStringLiteral("Lesson saved as a draft."));
        QCOMPARE(told, 1);
        // The save is the last request, and it must carry the token that the upload returned.
        QCOMPARE(QString::fromStdString(api.server.lastRequest().json().value("upload_token", "")),
            QStringLiteral("t1"));

        // Takes the place of the successful answer for the same route, so the next save is
        // refused.
        api.server.on(QStringLiteral("POST"), QStringLiteral("/studio/videos"),
            invalid(
                QStringLiteral("The title field is required."), { { "title", { "Required." } } }));
        // Without a file there is no upload, so the exception can only come from the save itself.
        QVERIFY_THROWS_EXCEPTION(
            ApiException, runTask(repository.submitLesson({}, form, std::nullopt, false, {})));
        // Still 1 from the first save: the refused one didn't run the callback.
        QCOMPARE(told, 1);
    }
};

} // namespace studio_repository_test

using studio_repository_test::StudioRepositoryTest;
ZELQA_TEST(StudioRepositoryTest);
#include "studio_repository_test.moc"
