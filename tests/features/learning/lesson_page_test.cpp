#include "data/member/learning_repository.h"
#include "features/learning/courses/lesson_body.h"
#include "features/learning/courses/lesson_comment_tile.h"
#include "features/learning/courses/lesson_player_screen.h"
#include "features/learning/courses/lesson_video.h"
#include "features/learning/scripted_video_player.h"
#include "support/link_recorder.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/chat_composer.h"

#include "widgets/async_value_view.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include <QPlainTextEdit>

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace lesson_page_test {

const QString kPath = QStringLiteral("/learning/videos/l1");

Json comment(int id, const char *body, Json extra = Json::object())
{
    Json value = { { "id", id }, { "body", body }, { "user", { { "name", "Halima" } } } };
    value.update(extra);
    return value;
}

Json lesson(Json extra = Json::object())
{
    Json value = { { "slug", "l1" }, { "title", "Your first model" }, { "can_play", true },
        { "sources", { { { "label", "720p" }, { "url", "https://cdn.example/l1-720.mp4" } } } },
        { "comments", { comment(1, "First!") } } };
    value.update(extra);
    return { { "data", value } };
}

/// The lesson screen on a fake server, with scripted players.
struct Page
{
    TestApp app;
    ScriptedPlayerFactory &players = ScriptedPlayerFactory::install(app.container);
    std::unique_ptr<LessonPlayerScreen> screen;

    explicit Page(const Json &reply = lesson())
    {
        app.server.on(QStringLiteral("GET"), kPath, FakeReply::json(reply));
        screen = std::make_unique<LessonPlayerScreen>(
            QStringLiteral("l1"), QStringLiteral("Your first model"));
        screen->resize(800, 900);
        screen->show();
    }

    // Waits for the lesson on screen.
    LessonBody &body() const
    {
        if (!QTest::qWaitFor([&] { return screen->body() != nullptr; })) {
            throw std::runtime_error("the lesson did not show");
        }
        return *screen->body();
    }

    template <typename W> W *named(const char *name) const
    {
        return screen->findChild<W *>(QLatin1String(name));
    }

    [[nodiscard]] ChatComposer &composer() const { return *named<ChatComposer>("lessonComposer"); }
    [[nodiscard]] QuibButton &completion() const { return *named<QuibButton>("lessonComplete"); }
    [[nodiscard]] QString notice() const
    {
        QLabel *label = named<QLabel>("noticeText");
        return label && label->isVisible() ? label->text() : QString();
    }

    /// The shown comments' texts, in order.
    [[nodiscard]] QStringList shownComments() const
    {
        QStringList texts;
        for (LessonCommentTile *tile : screen->findChildren<LessonCommentTile *>()) {
            if (tile->isVisibleTo(screen.get())) {
                texts << tile->findChild<QLabel *>(QStringLiteral("commentBody"))->text();
            }
        }
        return texts;
    }

    [[nodiscard]] int posts(const QString &path) const
    {
        return int(app.server.requests(QStringLiteral("POST"), path).size());
    }
};

class LessonPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commentSendRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("more"); // typed while the comment is on its way
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("posts");
        QTest::addColumn<QString>("composerAfter");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("shown");

        // The server answers with its list, in its order, which the page shows as it is.
        QTest::newRow("posted, then the server's list")
            << "  Which dataset?  "
            << "" << 1 << 201 << 1 << ""
            << "" << QStringList { "Which dataset?", "First!" };
        QTest::newRow("a second press while posting sends nothing more")
            << "Which dataset?"
            << "" << 2 << 201 << 1 << ""
            << "" << QStringList { "Which dataset?", "First!" };
        QTest::newRow("posted, and what was typed meanwhile stays")
            << "Which dataset?"
            << " And the code?" << 1 << 201 << 1 << "Which dataset? And the code?"
            << "" << QStringList { "Which dataset?", "First!" };
        QTest::newRow("only spaces send nothing") << "   "
                                                  << "" << 1 << 201 << 0 << "   "
                                                  << "" << QStringList { "First!" };
        QTest::newRow("refused: the message, and the text stays")
            << "Which dataset?"
            << "" << 1 << 422 << 1 << "Which dataset?"
            << "Comments are closed." << QStringList { "First!" };
    }

    void commentSendRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, more);
        QFETCH(int, presses);
        QFETCH(int, status);
        QFETCH(int, posts);
        QFETCH(QString, composerAfter);
        QFETCH(QString, notice);
        QFETCH(QStringList, shown);

        Page page;
        page.body();
        page.app.server.on(QStringLiteral("POST"), kPath + QStringLiteral("/comments"),
            status == 201 ? FakeReply::json({ { "data", comment(2, "Which dataset?") } }, 201)
                          : FakeReply::json({ { "message", "Comments are closed." } }, status));
        page.app.server.on(QStringLiteral("GET"), kPath,
            FakeReply::json(lesson(
                { { "comments", { comment(2, "Which dataset?"), comment(1, "First!") } } })));
        page.composer().setText(typed);
        for (int i = 0; i < presses; ++i) {
            page.composer().sendButton()->click();
        }
        if (posts > 0) {
            QVERIFY(page.composer().isSending());
            page.composer().field()->moveCursor(QTextCursor::End);
            page.composer().field()->insertPlainText(more);
            QTRY_VERIFY(!page.composer().isSending());
        }
        QTRY_COMPARE(page.shownComments(), shown);
        QCOMPARE(page.posts(kPath + QStringLiteral("/comments")), posts);
        QCOMPARE(page.composer().text(), composerAfter);
        QCOMPARE(page.notice(), notice);
    }

    void enterInTheCommentBoxStartsANewLine()
    {
        Page page;
        page.body();
        page.composer().setText(QStringLiteral("First line"));
        QTest::keyClick(page.composer().field(), Qt::Key_Return);
        QTest::keyClicks(page.composer().field(), QStringLiteral("second"));
        QCOMPARE(page.composer().text(), QStringLiteral("First line\nsecond"));
        QVERIFY(!page.composer().isSending());
        QCOMPARE(page.posts(kPath + QStringLiteral("/comments")), 0);
    }

    void completionToggle_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("homeLoads");
        QTest::addColumn<QString>("notice");

        QTest::newRow("done") << 200 << "Completed. Mark as not done" << 2 << "";
        QTest::newRow("refused") << 403 << "Mark as completed" << 1 << "Enrol to track progress.";
    }

    void completionToggle()
    {
        QFETCH(int, status);
        QFETCH(QString, label);
        QFETCH(int, homeLoads);
        QFETCH(QString, notice);

        Page page(lesson({ { "progress", { { "percent", 40 }, { "completed", false } } } }));
        page.app.server.on(
            QStringLiteral("GET"), QStringLiteral("/learning"), FakeReply::json(Json::object()));
        page.app.server.on(QStringLiteral("POST"), kPath + QStringLiteral("/complete"),
            FakeReply::json(
                { { "message", status == 200 ? "Done." : "Enrol to track progress." } }, status));
        // The learning home, as a screen behind this one would watch it.
        ProviderSubscription home = page.app.container.listen(learningHomeProvider, [] {});
        page.body();
        QTRY_COMPARE(
            page.app.server.requests(QStringLiteral("GET"), QStringLiteral("/learning")).size(), 1);
        QCOMPARE(page.completion().text(), QStringLiteral("Mark as completed"));

        page.completion().click();
        QTRY_VERIFY(!page.completion().isBusy());
        QCOMPARE(
            page.app.server.requests(QStringLiteral("POST"), kPath + QStringLiteral("/complete"))
                .front()
                .json(),
            Json({ { "completed", true } }));
        QCOMPARE(page.completion().text(), label);
        QCOMPARE(page.notice(), notice);
        QTRY_COMPARE(
            int(page.app.server.requests(QStringLiteral("GET"), QStringLiteral("/learning"))
                    .size()),
            homeLoads);
    }

    // The server learns of the end from the video's own beacon; the button only follows.
    void watchingToTheEndMarksItWithoutARequest()
    {
        Page page;
        page.app.server.onPrefix(QStringLiteral("POST"), kPath,
            [](const RecordedRequest &) { return FakeReply::json(Json::object()); });
        page.body();
        ScriptedVideoPlayer &player = *page.players.last();
        player.play();
        VideoPlayerValue end = player.value();
        end.playing = false;
        end.positionMs = end.durationMs;
        player.set(end);
        QCOMPARE(page.completion().text(), QStringLiteral("Completed. Mark as not done"));
        QTRY_COMPARE(page.posts(kPath + QStringLiteral("/progress")), 2);
        QCOMPARE(page.posts(kPath + QStringLiteral("/complete")), 0);

        page.completion().click();
        QTRY_COMPARE(page.posts(kPath + QStringLiteral("/complete")), 1);
        QCOMPARE(
            page.app.server.requests(QStringLiteral("POST"), kPath + QStringLiteral("/complete"))
                .front()
                .json(),
            Json({ { "completed", false } }));
        QTRY_COMPARE(page.completion().text(), QStringLiteral("Mark as completed"));
    }

    // Only web addresses open; any other address counts as none.
    void resourceAddresses_data()
    {
        QTest::addColumn<Json>("resource");
        QTest::addColumn<QString>("opens");

        QTest::newRow("link") << Json { { "type", "link" }, { "url", "https://example.org/read" } }
                              << "https://example.org/read";
        QTest::newRow("file by its download address")
            << Json { { "type", "file" }, { "download_url", "http://127.0.0.1:1/files/a.pdf" } }
            << "http://127.0.0.1:1/files/a.pdf";
        QTest::newRow("no address") << Json { { "type", "file" } } << "";
        QTest::newRow("script") << Json { { "type", "link" }, { "url", "javascript:alert(1)" } }
                                << "";
        QTest::newRow("relative") << Json { { "type", "file" }, { "url", "/files/a.pdf" } } << "";
        QTest::newRow("local file")
            << Json { { "type", "file" }, { "url", "file:///etc/passwd" } } << "";
    }

    void resourceAddresses()
    {
        QFETCH(Json, resource);
        QFETCH(QString, opens);

        LinkRecorder browser;
        resource["title"] = "Slides";
        resource["size_label"] = "1.2 MB";
        Page page(lesson({ { "resources", { resource } } }));
        page.body();
        auto *row = page.named<QuibCard>("lessonResource");
        QVERIFY(row);
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("resourceSize"))->text(),
            QStringLiteral("1.2 MB"));
        QCOMPARE(
            row->findChild<QLabel *>(QStringLiteral("resourceOpen")) != nullptr, !opens.isEmpty());
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(browser.opened, opens.isEmpty() ? QList<QUrl> {} : QList<QUrl> { QUrl(opens) });
    }

    void videoNotAvailable_data()
    {
        QTest::addColumn<Json>("detail");

        QTest::newRow("may not play") << lesson({ { "can_play", false } });
        QTest::newRow("no source") << lesson({ { "sources", Json::array() } });
    }

    void videoNotAvailable()
    {
        QFETCH(Json, detail);

        Page page(detail);
        page.body();
        QVERIFY(page.named<QWidget>("videoUnavailable"));
        QCOMPARE(page.named<QLabel>("videoUnavailableText")->text(),
            QStringLiteral("This lesson video is not available yet."));
        QVERIFY(page.players.made.isEmpty());
        QCOMPARE(page.shownComments(), QStringList { "First!" });
    }

    void commentTiles()
    {
        const Json replies
            = { comment(11, "Use the notebook.", { { "user", { { "name", "Dr Neema" } } } }),
                  { { "id", 12 }, { "body", "Thanks" } },
                  comment(13, "Me too", { { "can_delete", true } }) };
        Page page(lesson({ { "comments",
            { comment(1, "Which library?", { { "replies", replies } }),
                comment(2, "Mine", { { "can_delete", true } }) } } }));
        page.body();
        const QList<LessonCommentTile *> tiles = page.screen->findChildren<LessonCommentTile *>();
        QCOMPARE(tiles.size(), 2);
        QVERIFY(!tiles[0]->findChild<QToolButton *>(QStringLiteral("commentDelete")));
        QVERIFY(tiles[1]->findChild<QToolButton *>(QStringLiteral("commentDelete")));
        QStringList lines;
        for (QLabel *line : tiles[0]->findChildren<QLabel *>(QStringLiteral("commentReply"))) {
            lines << line->text();
        }
        QCOMPARE(lines,
            (QStringList { "Dr Neema: Use the notebook.", "User: Thanks", "Halima: Me too" }));
    }

    void deletingTheLastComment()
    {
        Page page(lesson({ { "comments", { comment(1, "Mine", { { "can_delete", true } }) } } }));
        page.body();
        page.app.server.on(QStringLiteral("DELETE"), kPath + QStringLiteral("/comments/1"),
            FakeReply::json({ { "message", "Comment deleted." } }));
        page.app.server.on(QStringLiteral("GET"), kPath,
            FakeReply::json(lesson({ { "comments", Json::array() } })));
        page.named<QToolButton>("commentDelete")->click();
        QTRY_VERIFY(page.shownComments().isEmpty());
        QTRY_VERIFY(page.named<QLabel>("emptyNoteText")
            && page.named<QLabel>("emptyNoteText")->isVisible());
        QCOMPARE(page.named<QLabel>("emptyNoteText")->text(), QStringLiteral("No comments yet."));
    }

    void deletingWithAFailedReload()
    {
        Page page(lesson({ { "comments", { comment(1, "Mine", { { "can_delete", true } }) } } }));
        page.body();
        page.app.server.on(QStringLiteral("DELETE"), kPath + QStringLiteral("/comments/1"),
            FakeReply::json({ { "message", "Comment deleted." } }));
        page.app.server.on(QStringLiteral("GET"), kPath,
            FakeReply::json({ { "message", "This lesson was removed." } }, 404));
        page.named<QToolButton>("commentDelete")->click();
        QTRY_COMPARE(page.screen->view().shown(), AsyncValueViewBase::Shown::error);
        QTRY_COMPARE(page.notice(), QStringLiteral("This lesson was removed."));
        QCOMPARE(page.screen->view().errorText(), QStringLiteral("This lesson was removed."));
    }

    // A refresh hands the new lesson to the same body: its texts and the quality menu follow,
    // the shown comments, the completion mark and the player stay.
    void refreshKeepsWhatThePageHolds()
    {
        Page page;
        LessonBody *body = &page.body();
        ScriptedVideoPlayer &player = *page.players.last();
        player.play();
        VideoPlayerValue end = player.value();
        end.playing = false;
        end.ended = true;
        player.set(end);

        page.app.server.on(QStringLiteral("GET"), kPath,
            FakeReply::json(lesson({ { "title", "Your first model, revised" },
                { "sources",
                    { { { "label", "720p" }, { "url", "https://cdn.example/l1-720.mp4" } },
                        { { "label", "360p" }, { "url", "https://cdn.example/l1-360.mp4" } } } },
                { "comments", { comment(5, "Newer") } } })));
        page.screen->view().refresh();
        QTRY_COMPARE(
            page.named<QLabel>("lessonTitle")->text(), QStringLiteral("Your first model, revised"));
        QCOMPARE(page.screen->body(), body);
        QCOMPARE(page.shownComments(), QStringList { "First!" });
        QCOMPARE(page.completion().text(), QStringLiteral("Completed. Mark as not done"));
        QCOMPARE(page.players.made.size(), 1);
        QVERIFY(page.players.last());
        QToolButton *quality = body->video()->qualityButton();
        QVERIFY(quality);
        QCOMPARE(quality->menu()->actions().size(), 2);
    }
};

} // namespace lesson_page_test

using lesson_page_test::LessonPageTest;
ZELQA_TEST(LessonPageTest);
#include "lesson_page_test.moc"
