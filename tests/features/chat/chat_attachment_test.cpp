/*
 * Checks how chat attachments are written to temporary files: how a file name is made fit for
 * disk, who can read the directory, which leftovers are cleaned up, and how the media player uses
 * all this. The first tests call the helper functions directly, on a QTemporaryDir where a
 * directory is needed. The last two open a player on a fake server reply and follow the file from
 * download to removal, or the error when the download fails.
 */
#include "features/chat/chat_media_player_screen.h"
#include "features/kit/chat_temp_files.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Passing nullopt gives a message that has a file but no name, which is how the player's fallback
// title is tested.
ChatMessage voiceNote(qint64 id, std::optional<QString> fileName)
{
    ChatMessage message;
    message.id = id;
    message.type = QStringLiteral("audio");
    message.hasFile = true;
    message.fileName = std::move(fileName);
    return message;
}

// Qt's permission flags use one hex digit per class of user, with group and other in the last two.
// A file with mode 0644 gives 0x44 here; 0 means that only the owner has access.
int groupAndOtherBits(const QString &path)
{
    return (QFileInfo(path).permissions() & 0x0077).toInt();
}

} // namespace

class ChatAttachmentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void safeFileNames_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("fileName"); // "<none>": absent
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << qint64(3) << "note-1_a.m4a"
                               << "note-1_a.m4a";
        QTest::newRow("absent") << qint64(12) << "<none>"
                                << "chat-12";
        // A name that is absent, empty, "." or ".." cannot serve as a file name, so "chat-" and
        // the message id are used instead.
        QTest::newRow("empty") << qint64(12) << ""
                               << "chat-12";
        QTest::newRow("dot") << qint64(5) << "."
                             << "chat-5";
        QTest::newRow("dot dot") << qint64(5) << ".."
                                 << "chat-5";
        QTest::newRow("spaces and brackets") << qint64(1) << "my clip (1).mp4"
                                             << "my_clip__1_.mp4";
        // One underscore replaces each character, not each UTF-8 byte: the space, ñ and é give
        // three.
        QTest::newRow("non-ASCII letters") << qint64(1) << "Sauti ya Zawadi ñé.ogg"
                                           << "Sauti_ya_Zawadi___.ogg";
        // Dots may stay because the separators are replaced. What remains is a single name that
        // cannot lead out of the directory.
        QTest::newRow("a path") << qint64(1) << "../../.bashrc"
                                << ".._.._.bashrc";
        QTest::newRow("backslashes") << qint64(1) << "..\\..\\x.wav"
                                     << ".._.._x.wav";
        QTest::newRow("slash only") << qint64(2) << "/"
                                    << "_";
        // The input has 204 characters and the result 120. The cut takes 84 from the front, so the
        // extension survives.
        QTest::newRow("too long keeps its end")
            << qint64(1) << QString(200, QLatin1Char('a')) + QStringLiteral(".mp3")
            << QString(116, QLatin1Char('a')) + QStringLiteral(".mp3");
    }

    void safeFileNames()
    {
        QFETCH(qint64, id);
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        // A QString column cannot hold an absent value, so the marker text is turned into nullopt
        // here.
        const auto name
            = fileName == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(fileName);
        QCOMPARE(safeChatFileName(id, name), expected);
    }

    void removesOnlyStaleDirectoriesOfThisClient()
    {
        QTemporaryDir base;
        QDir dir(base.path());
        // The name contains the id of this running process, so the directory is in use and must
        // survive. The stale one carries an id that no process is expected to have, and the
        // foreign one lacks the prefix.
        const QString own
            = QStringLiteral("chat-zelqa-%1-aaaaaa").arg(QCoreApplication::applicationPid());
        const QString stale = QStringLiteral("chat-zelqa-99999999-bbbbbb");
        const QString foreign = QStringLiteral("chat-something-else");
        for (const QString &name : { own, stale, foreign }) {
            // The inner directory and the file below make sure that the removal has to be
            // recursive.
            QVERIFY(dir.mkpath(name + QStringLiteral("/inner")));
        }
        QFile leftOver(dir.filePath(stale + QStringLiteral("/inner/clip.mp4")));
        QVERIFY(leftOver.open(QIODevice::WriteOnly));
        leftOver.close();

        removeStaleChatTempDirs(base.path());

        QVERIFY(!dir.exists(stale));
        QVERIFY(dir.exists(own));
        QVERIFY(dir.exists(foreign));
    }

    void temporaryDirectoryIsPrivate()
    {
        QTemporaryDir base;
        const auto dir = makeChatTempDir(base.path());
        QVERIFY(dir);
        QVERIFY(QFileInfo(dir->path()).fileName().startsWith(QStringLiteral("chat")));
        QCOMPARE(groupAndOtherBits(dir->path()), 0);
    }

    void playerCopyGoesWhenThePlayerCloses()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/chat/messages/31/file"),
            FakeReply::raw(QByteArray(2048, '\x7f'), "audio/ogg"));

        // Created on the heap so that the test can choose the moment of closing with delete.
        auto *player = new ChatMediaPlayerScreen(voiceNote(31, QStringLiteral("Voice (1).ogg")));
        QCOMPARE(player->title(), QStringLiteral("Voice (1).ogg"));
        player->show();
        QTRY_VERIFY_WITH_TIMEOUT(!player->temporaryDirectory().isEmpty(), 5000);
        const QString dir = player->temporaryDirectory();
        // The title keeps the name as sent, but the file on disk gets the cleaned one: the space
        // and both brackets become underscores.
        const QString copy = dir + QStringLiteral("/Voice__1_.ogg");
        QTRY_VERIFY(QFileInfo::exists(copy));
        QCOMPARE(QFileInfo(copy).size(), qint64(2048));
        QCOMPARE(groupAndOtherBits(copy), 0);

        delete player; // closing, ready or not
        QVERIFY(!QFileInfo::exists(dir));
    }

    void playerShowsAFailedFetch()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/chat/messages/32/file"),
            FakeReply::json({ { "message", "Gone." } }, 404));

        ChatMediaPlayerScreen player(voiceNote(32, std::nullopt));
        QCOMPARE(player.title(), QStringLiteral("Voice note"));
        // Attached right after construction; the signal has to come later, from the event loop
        // that wait() runs.
        QSignalSpy settled(&player, &ChatMediaPlayerScreen::settled);
        QVERIFY(settled.wait(5000));
        // The text names the status code and not the server's own message, "Gone.".
        QCOMPARE(player.errorText(), QStringLiteral("Request failed (404)."));
        QVERIFY(player.temporaryDirectory().isEmpty());
        QVERIFY(!player.player());
    }
};

ZELQA_TEST(ChatAttachmentTest);
#include "chat_attachment_test.moc"
