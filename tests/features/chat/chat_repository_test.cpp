/*
 * Runs the chat repository against the fake server of a TestApp and checks both directions: what
 * the caller gets back and what went over the wire. Each test registers a reply for a method and
 * path, reads the repository from the app's container, drives the returned task to its end with
 * runTask, and then inspects the last recorded request. Loading, sending text and uploading a file
 * are covered, the last one with a real temporary file and a progress callback.
 */
#include "data/member/chat_repository.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTemporaryDir>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {
// The stored message sits under "data". The nested braces follow nlohmann's rule: a list made up
// solely of pairs that start with a string becomes an object, and other lists become arrays.
const Json kStored = { { "data",
    { { "id", 41 }, { "body", "Receipt" }, { "type", "image" }, { "has_file", true },
        { "file_name", "receipt.png" } } } };
}

class ChatRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheConversation()
    {
        TestApp app;
        // The additional brace level around the message makes "messages" an array holding one
        // object.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/chat"),
            FakeReply::json({ { "messages", { { { "id", 1 }, { "body", "Hi" } } } },
                { "support_online", true } }));
        const ChatState state = runTask(app.container.read(chatRepositoryProvider).load());
        QCOMPARE(state.messages.size(), std::size_t(1));
        QCOMPARE(state.messages[0].body, QStringLiteral("Hi"));
        QVERIFY(state.supportOnline);
        // Loading the conversation adds no query parameters to the path.
        QCOMPARE(app.server.lastRequest().rawQuery, QString());
    }

    void sendsText()
    {
        TestApp app;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/chat"),
            FakeReply::json({ { "data", { { "id", 9 }, { "body", "Hello" } } } }, 201));
        const ChatMessage stored
            = runTask(app.container.read(chatRepositoryProvider).send(QStringLiteral("Hello")));
        QCOMPARE(stored.id, qint64(9));
        const RecordedRequest request = app.server.lastRequest();
        // The whole body is compared, so an additional key beside "body" would fail the test.
        QCOMPARE(request.json(), (Json { { "body", "Hello" } }));
    }

    void sendsFileAsTheServerSeesIt_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QStringList>("names");

        // The order counts as well as the names: the slot compares the lists element by element.
        const QStringList withCaption { "type", "body", "file" };
        const QStringList without { "type", "file" };
        QTest::newRow("captioned png") << "receipt.png"
                                       << "Receipt"
                                       << "image/png" << withCaption;
        // An empty caption leaves the "body" part out altogether; it is not sent as an empty part.
        QTest::newRow("no caption") << "clip.mp4"
                                    << ""
                                    << "video/mp4" << without;
        // An extension with no known type falls back to the generic binary content type.
        QTest::newRow("unknown extension") << "note.zzq"
                                           << ""
                                           << "application/octet-stream" << without;
    }

    void sendsFileAsTheServerSeesIt()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, caption);
        QFETCH(QString, contentType);
        QFETCH(QStringList, names);

        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed before the upload so that its 70000 bytes are flushed to disk when
        // the repository reads them.
        file.write(QByteArray(70000, 'x'));
        file.close();

        TestApp app;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/chat"), FakeReply::json(kStored));
        qint64 lastSent = 0;
        qint64 lastTotal = 0;
        // The callback writes to lastSent and lastTotal by reference, so both have to live until
        // runTask returns. Only the values of the final call remain for the checks below.
        const ChatMessage stored = runTask(
            app.container.read(chatRepositoryProvider)
                .sendFile(path, QStringLiteral("image"), caption, [&](qint64 sent, qint64 total) {
                    lastSent = sent;
                    lastTotal = total;
                }));
        QCOMPARE(stored.id, qint64(41));
        // The total counts the whole multipart body, with boundaries, part headers and the other
        // fields, so it exceeds the 70000 bytes of the file. The last report has to reach that
        // total.
        QVERIFY(lastTotal > 70000);
        QCOMPARE(lastSent, lastTotal);

        const RecordedRequest request = app.server.lastRequest();
        QStringList sentNames;
        for (const auto &part : request.parts) {
            sentNames << part.name;
        }
        QCOMPARE(sentNames, names);
        // The type is what the caller passed in. It stays "image" even for clip.mp4, so it is not
        // derived from the file name.
        QCOMPARE(request.part(QStringLiteral("type"))->content, QByteArray("image"));
        // Without a caption there is no "body" part to look up, so the pointer is only followed
        // when one was sent.
        if (!caption.isEmpty()) {
            QCOMPARE(request.part(QStringLiteral("body"))->content, caption.toUtf8());
        }
        const auto *filePart = request.part(QStringLiteral("file"));
        QCOMPARE(filePart->fileName, fileName);
        QCOMPARE(filePart->contentType, contentType);
        QCOMPARE(filePart->content.size(), qsizetype(70000));
    }
};

ZELQA_TEST(ChatRepositoryTest);
#include "chat_repository_test.moc"
