#include "core/json.h"
#include "core/json/local_zone.h"
#include "features/learning/learning_tile_painters.h"
#include "features/learning/learning_widgets.h"
#include "support/test_registry.h"
#include "theme/theme_colors.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace learning_tiles_test {

using namespace learning_tiles;

class LearningTilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void courseTile_data()
    {
        QTest::addColumn<QByteArray>("course");
        QTest::addColumn<int>("extra");
        QTest::addColumn<QString>("info");

        const int none = int(CourseExtra::none);
        QTest::newRow("started: bar")
            << QByteArray(R"({"slug":"a","is_enrolled":true,"progress":{"started":true,
                             "percent":40}})")
            << int(CourseExtra::progress) << "";
        QTest::newRow("not started but enrolled: badge, no bar")
            << QByteArray(R"({"slug":"a","is_enrolled":true,"progress":{"started":false}})")
            << int(CourseExtra::enrolled) << "";
        QTest::newRow("enrolled unknown: neither") << QByteArray(R"({"slug":"a"})") << none << "";
        QTest::newRow("not enrolled: neither")
            << QByteArray(R"({"slug":"a","is_enrolled":false})") << none << "";
        QTest::newRow("every part of the line")
            << QByteArray(R"({"slug":"a","instructor":{"name":"Dr Neema"},"lessons_count":12,
                             "level_label":"Beginner"})")
            << none << "Dr Neema · 12 lessons · Beginner";
        QTest::newRow("only the level")
            << QByteArray(R"({"slug":"a","level_label":"Advanced"})") << none << "Advanced";
    }

    void courseTile()
    {
        QFETCH(QByteArray, course);
        QFETCH(int, extra);
        QFETCH(QString, info);

        const CourseCard card = CourseCard::fromJson(json::parse(course));
        QCOMPARE(int(courseExtra(card)), extra);
        QCOMPARE(courseInfo(card), info);
    }

    void lessonTile_data()
    {
        QTest::addColumn<QByteArray>("lesson");
        QTest::addColumn<int>("position"); // 0: none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<bool>("check");

        const QByteArray tokens = R"({"slug":"l","title":"Tokens","duration_label":"12 min",
                                      "course":{"title":"AI basics"}})";
        QTest::newRow("in a list: the course") << tokens << 0 << "Tokens"
                                               << "12 min · AI basics" << false << false;
        QTest::newRow("in its course: the position") << tokens << 3 << "3. Tokens"
                                                     << "12 min" << false << false;
        QTest::newRow("at 0 per cent: no bar")
            << QByteArray(R"({"slug":"l","progress":{"percent":0}})") << 0 << ""
            << "" << false << false;
        QTest::newRow("under way: bar")
            << QByteArray(R"({"slug":"l","progress":{"percent":40}})") << 0 << ""
            << "" << true << false;
        QTest::newRow("completed: check, no bar")
            << QByteArray(R"({"slug":"l","progress":{"percent":40,"completed":true}})") << 0 << ""
            << "" << false << true;
    }

    void lessonTile()
    {
        QFETCH(QByteArray, lesson);
        QFETCH(int, position);
        QFETCH(QString, title);
        QFETCH(QString, info);
        QFETCH(bool, bar);
        QFETCH(bool, check);

        const LessonCard card = LessonCard::fromJson(json::parse(lesson));
        const std::optional<int> at = position ? std::optional(position) : std::nullopt;
        QCOMPARE(lessonTitle(card, at), title);
        QCOMPARE(lessonInfo(card, at), info);
        QCOMPARE(lessonShowsBar(card), bar);
        QCOMPARE(lessonCompleted(card), check);
    }

    void roomLine_data()
    {
        QTest::addColumn<QByteArray>("room");
        QTest::addColumn<QString>("line");

        QTest::newRow("live wins over the time")
            << QByteArray(R"({"slug":"r","is_live":true,"scheduled_at":"2026-03-04T10:00:00Z",
                             "host":{"name":"Ali"}})")
            << "Live now · Ali";
        QTest::newRow("scheduled, local time")
            << QByteArray(R"({"slug":"r","scheduled_at":"2026-03-04T10:00:00Z",
                             "host":{"name":"Ali"}})")
            << "Wed 4 Mar, 13:00 · Ali";
        QTest::newRow("neither: the host")
            << QByteArray(R"({"slug":"r","host":{"name":"Ali"}})") << "Ali";
        QTest::newRow("nothing") << QByteArray(R"({"slug":"r"})") << "";
    }

    void roomLine()
    {
        QFETCH(QByteArray, room);
        QFETCH(QString, line);

        const LocalZone zone(kThreeHoursEast);
        QCOMPARE(learning_tiles::roomLine(RoomCard::fromJson(json::parse(room))), line);
    }

    void instructorInitial_data()
    {
        QTest::addColumn<QByteArray>("instructor");
        QTest::addColumn<QString>("initial");

        QTest::newRow("lower case") << QByteArray(R"({"name":"amani"})") << "A";
        QTest::newRow("missing name") << QByteArray(R"({})") << "I";
        QTest::newRow("empty name") << QByteArray(R"({"name":""})") << "?";
    }

    void instructorInitial()
    {
        QFETCH(QByteArray, instructor);
        QFETCH(QString, initial);

        QCOMPARE(initialOf(InstructorCard::fromJson(json::parse(instructor)).name), initial);
    }

    // Without a picture, or with one that cannot load, the box is light indigo.
    void thumbFallsBackToTheIndigoBox_data()
    {
        QTest::addColumn<QString>("url"); // empty: none

        QTest::newRow("no address") << QString();
        QTest::newRow("address that cannot load") << QStringLiteral("ftp://example.org/a.png");
    }

    void thumbFallsBackToTheIndigoBox()
    {
        QFETCH(QString, url);

        QImage image(96, 60, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintThumb(painter, image.rect(), url.isEmpty() ? std::nullopt : std::optional(url),
                u"school");
        }
        QCOMPARE(image.pixelColor(12, 30), ThemeColors::chipSelected);
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white)); // the rounded corner
    }

    // The thin widget and the list delegate share one measure; a longer title may take a
    // second line but never a third.
    void tileHeightFollowsTheTitle()
    {
        LessonCard lesson;
        lesson.slug = QStringLiteral("l");
        lesson.title = QStringLiteral("Short");
        const int one = LessonTilePainter::height(lesson, std::nullopt, 320);
        lesson.title = QStringLiteral("Tokens and embeddings ").repeated(20);
        const int capped = LessonTilePainter::height(lesson, std::nullopt, 320);
        QVERIFY(capped > one);
        QCOMPARE(LessonTilePainter::height(lesson, std::nullopt, 200), capped);

        LessonTile tile(lesson);
        QCOMPARE(tile.child()->heightForWidth(320), capped);
    }
};

ZELQA_TEST(LearningTilesTest);

} // namespace learning_tiles_test

#include "learning_tiles_test.moc"
