/*
 * Checks how studio records are read from JSON and how the two studio forms are written back as
 * request bodies. A reading row names an entry in a shared table of readers; that entry parses the
 * row's JSON and writes the fields under test as one line of text, which is compared with the
 * expected line. A parse error becomes a fixed marker, so accepted and refused inputs sit in one
 * table. The other tests fill a form by hand and compare its dumped body, or check how a typed
 * length is parsed.
 */
#include "core/json.h"
#include "features/studio/studio_fixture.h"
#include "models/member/studio.h"
#include "support/test_registry.h"

#include <QTest>
#include <QTimeZone>
#include <functional>
#include <map>

namespace studio_records_test {

using namespace studio_test;

// records() puts this in place of the result when a reader throws JsonParseError. A row expecting
// it says that the input is refused, not read with defaults.
const QString kFails = QStringLiteral("<fails>");

// Keeps a missing text apart from an empty one: no value gives "absent", an empty text gives
// nothing between the spaces.
QString shown(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("absent");
}

QString shown(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("absent");
}

QString shown(bool value)
{
    return value ? QStringLiteral("on") : QStringLiteral("off");
}

// Each reader parses one record and writes what a row checks as text, so one table covers
// the records of every kind.
using Reader = std::function<QString(const Json &)>;
// Built on the first call and kept for the run. The keys are the names that rows give in their
// first column; for a name not listed, at() throws std::out_of_range, which records() doesn't
// catch.
const std::map<QString, Reader> &readers()
{
    static const std::map<QString, Reader> all {
        { "home",
            [](const Json &o) {
                const StudioHome h = StudioHome::fromJson(o);
                QStringList courses;
                for (const IdChoice &course : h.options.courses) {
                    // Gives "10/1" for a course in category 1 and "30/absent" for one without a
                    // category.
                    courses << QString::number(course.value) + u'/' + shown(course.categoryId);
                }
                // The courses come last, so without any the line still ends in a space, as in "off
                // 5-90 ".
                return QStringList { shown(h.canHostRooms),
                    QStringLiteral("%1-%2").arg(h.options.durationMin).arg(h.options.durationMax),
                    courses.join(u',') }
                    .join(u' ');
            } },
        { "room",
            [](const Json &o) {
                const StudioRoom r = StudioRoom::fromJson(o);
                // The label is quoted so that an empty one shows. The time is turned to UTC so the
                // expected text doesn't hang on the offset it was sent with.
                return QStringList { QString::number(r.durationMinutes), r.status,
                    u'"' + r.statusLabel + u'"',
                    r.scheduledAt ? r.scheduledAt->toUTC().toString(Qt::ISODate)
                                  : QStringLiteral("absent"),
                    shown(r.canEdit) }
                    .join(u' ');
            } },
        { "video",
            [](const Json &o) {
                const StudioVideo v = StudioVideo::fromJson(o);
                return QStringList { v.status, v.visibility, shown(v.hasFile),
                    shown(v.durationLabel) }
                    .join(u' ');
            } },
        // The class form's load: length, date, time and the three switches.
        { "roomForm",
            [](const Json &o) {
                // Runs both steps, JSON to record and record to form, so a refusal can come from
                // either.
                const RoomForm f = RoomForm::fromRoom(StudioRoom::fromJson(o));
                // The length is the form's own text, so a fraction shows here although the
                // record's durationMinutes drops it.
                return QStringList { f.duration, f.access, f.status,
                    f.date ? f.date->toString(Qt::ISODate) : QStringLiteral("absent"),
                    f.time ? f.time->toString(QStringLiteral("HH:mm")) : QStringLiteral("absent"),
                    shown(f.chat), shown(f.questions), shown(f.participantMedia) }
                    .join(u' ');
            } },
        { "lessonForm",
            [](const Json &o) {
                const LessonForm f = LessonForm::fromVideo(StudioVideo::fromJson(o));
                return QStringList { f.title, f.tags, shown(f.categoryId), shown(f.courseId),
                    f.visibility, shown(f.canPublish) }
                    .join(u' ');
            } },
    };
    return all;
}

class StudioRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void records_data()
    {
        // These names and types must match the QFETCH lines in records().
        QTest::addColumn<QString>("reader");
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("expected");

        // Whole numbers written as reals are good ids: 1.0 and 30.0 come out as 1 and 30.
        const Json courses = { { "courses",
            { { { "id", 10 }, { "title", "Python" }, { "learning_category_id", 1.0 } },
                { { "id", 30.0 }, { "title", "Open" } } } } };
        QTest::newRow("home without options") << "home" << Json::object() << kFails;
        // Without a duration the bounds are 5 and 1440, and a right that isn't sent reads as off.
        QTest::newRow("home, options without duration")
            << "home" << Json { { "options", courses } } << "off 5-1440 10/1,30/absent";
        // Each bound falls back by itself: max 90 replaces 1440 while min stays 5.
        QTest::newRow("home, duration with only max")
            << "home" << Json { { "options", { { "duration", { { "max", 90 } } } } } }
            << "off 5-90 ";
        QTest::newRow("home, course id not an integer")
            << "home"
            << Json { { "options", { { "courses", { { { "id", "10" }, { "title", "T" } } } } } } }
            << kFails;
        // An id with a fraction is refused, not cut as the length is in "room length real".
        QTest::newRow("home, course id with a fraction")
            << "home"
            << Json { { "options", { { "courses", { { { "id", 2.5 }, { "title", "T" } } } } } } }
            << kFails;
        // The reader doesn't print categories; the marker comes from the exception alone.
        QTest::newRow("home, category without a name")
            << "home" << Json { { "options", { { "categories", { { { "id", 1 } } } } } } }
            << kFails;
        // The empty options object is needed: leaving it out fails too and would hide what the
        // right does.
        QTest::newRow("home, right as 1")
            << "home" << Json { { "can_host_rooms", 1 }, { "options", Json::object() } } << kFails;

        // The id is enough for a room; even the title may be missing.
        QTest::newRow("room defaults")
            << "room" << Json { { "id", 5 } } << "60 draft \"\" absent off";
        QTest::newRow("room without id") << "room" << Json { { "title", "T" } } << kFails;
        // An unreadable timestamp is dropped and the other fields are still read.
        QTest::newRow("room time unreadable")
            << "room" << room({ { "scheduled_at", "soon" }, { "can_edit", true } })
            << "60 draft \"\" absent on";
        // 10:00 at +03:00 is 07:00 in UTC.
        QTest::newRow("room time with offset")
            << "room" << room({ { "scheduled_at", "2026-03-04T10:00:00+03:00" } })
            << "60 draft \"\" 2026-03-04T07:00:00Z off";
        QTest::newRow("room access not a text") << "room" << room({ { "access", 1 } }) << kFails;
        // The record cuts the fraction and doesn't round: 90.9 gives 90.
        QTest::newRow("room length real")
            << "room" << room({ { "duration_minutes", 90.9 } }) << "90 draft \"\" absent off";

        QTest::newRow("video defaults")
            << "video" << Json { { "id", 9 } } << "draft course off absent";
        QTest::newRow("video slug not a text") << "video" << video({ { "slug", 9 } }) << kFails;

        // The three switches are on unless the server says otherwise, whereas the rights in the
        // records start off.
        QTest::newRow("form defaults")
            << "roomForm" << room() << "60 public draft absent absent on on on";
        // A real 90.0 loads as "90", a text that wholeMinutes() accepts; it refuses "90.0".
        QTest::newRow("form, whole real length and seconds")
            << "roomForm"
            << room({ { "duration_minutes", 90.0 }, { "scheduled_date", "2026-03-04" },
                   { "scheduled_time", "09:05:00" }, { "access", "private" },
                   { "status", "scheduled" } })
            << "90 private scheduled 2026-03-04 09:05 on on on";
        // The form keeps the fraction that the record would cut, and wholeMinutes() refuses it as
        // typed text.
        QTest::newRow("form, fractional length")
            << "roomForm" << room({ { "duration_minutes", 90.5 } })
            << "90.5 public draft absent absent on on on";
        // The questions switch isn't sent and stays on. A date that can't be read becomes absent
        // without failing the form.
        QTest::newRow("form, switches")
            << "roomForm"
            << room({ { "chat_enabled", false }, { "allow_participant_media", false },
                   { "scheduled_date", "4 March" } })
            << "60 public draft absent absent off on off";
        // Times are stricter than dates: a bad one fails the whole load.
        QTest::newRow("form, time without a colon")
            << "roomForm" << room({ { "scheduled_time", "0905" } }) << kFails;
        QTest::newRow("form, time out of range")
            << "roomForm" << room({ { "scheduled_time", "25:00" } }) << kFails;
        QTest::newRow("form, category not a number")
            << "roomForm" << room({ { "learning_category_id", "1" } }) << kFails;

        // The category 2.0 is read as 2, and a null course counts as absent.
        QTest::newRow("lesson form")
            << "lessonForm"
            << video({ { "tags", "stats, r" }, { "learning_category_id", 2.0 },
                   { "learning_course_id", nullptr }, { "visibility", "public" },
                   { "can_publish", true } })
            << "Framing a question stats, r 2 absent public on";
    }

    void records()
    {
        QFETCH(QString, reader);
        QFETCH(Json, input);
        QFETCH(QString, expected);

        QString actual;
        // Only a parse error counts as a refusal; another exception leaves the test function and
        // isn't mistaken for one.
        try {
            actual = readers().at(reader)(input);
        } catch (const JsonParseError &) {
            actual = kFails;
        }
        QCOMPARE(actual, expected);
    }

    void roomBodies_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<Json>("expected");

        // The typed " 90 " is sent as the number 90, and the "schedule" action goes with notify
        // true.
        QTest::newRow("scheduled")
            << "schedule"
            << " 90 " << true
            << Json { { "title", "Abstracts" }, { "description", "Bring one." },
                   { "learning_category_id", 1 }, { "learning_course_id", nullptr },
                   { "access", "public" }, { "duration_minutes", 90 },
                   { "scheduled_date", "2026-03-04" }, { "scheduled_time", "09:05" },
                   { "chat_enabled", true }, { "questions_enabled", false },
                   { "allow_participant_media", true }, { "action", "schedule" },
                   { "notify", true } };
        // An unset date and time leave their keys out of the body, while an unset course is sent
        // as null. A draft has notify false.
        QTest::newRow("draft without date or time")
            << "draft"
            << "45" << false
            << Json { { "title", "Abstracts" }, { "description", "Bring one." },
                   { "learning_category_id", 1 }, { "learning_course_id", nullptr },
                   { "access", "public" }, { "duration_minutes", 45 }, { "chat_enabled", true },
                   { "questions_enabled", false }, { "allow_participant_media", true },
                   { "action", "draft" }, { "notify", false } };
    }

    void roomBodies()
    {
        QFETCH(QString, action);
        QFETCH(QString, duration);
        QFETCH(bool, scheduled);
        QFETCH(Json, expected);

        // Access, chat and participant media are left alone, so the expected "public" and the two
        // true values also check the form's defaults.
        RoomForm form;
        form.title = QStringLiteral("  Abstracts ");
        form.description = QStringLiteral("Bring one.\n");
        form.duration = duration;
        form.categoryId = 1;
        form.questions = false;
        if (scheduled) {
            form.date = QDate(2026, 3, 4);
            form.time = QTime(9, 5);
        }
        // Json is an ordered type, so comparing dumps checks the order of the keys as well as
        // their values.
        QCOMPARE(form.body(action).dump(), expected.dump());
    }

    void wholeMinutes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("minutes"); // -1: refused

        QTest::newRow("blanks around") << " 90 " << qint64(90);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("fraction") << "90.5" << qint64(-1);
        // Refused as text even though its value is whole; only digits with blanks around them pass
        // in these rows.
        QTest::newRow("whole real") << "90.0" << qint64(-1);
        QTest::newRow("letters") << "1h" << qint64(-1);
        QTest::newRow("beyond the bounds, the server's to judge") << "5000" << qint64(5000);
    }

    void wholeMinutes()
    {
        QFETCH(QString, text);
        QFETCH(qint64, minutes);
        // An empty result is turned into -1, the mark for a refused text in the rows.
        QCOMPARE(RoomForm::wholeMinutes(text).value_or(-1), minutes);
    }

    void lessonBodies_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<std::optional<bool>>("publishNew");
        QTest::addColumn<Json>("expected");

        // The fields sent by every lesson save in these rows. with() adds new keys after these,
        // which is the order the dump comparison expects.
        const Json base = { { "title", "Sampling" }, { "description", "" }, { "tags", "r" },
            { "learning_category_id", nullptr }, { "learning_course_id", 30 },
            { "visibility", "course" } };
        QTest::newRow("new, published")
            << std::optional<QString>("tok") << std::optional<bool>(true)
            << with(base,
                   { { "upload_token", "tok" }, { "action", "publish" }, { "notify", true } });
        // Without a token the upload_token key is left out, not sent as null.
        QTest::newRow("new, draft without a file")
            << std::optional<QString>() << std::optional<bool>(false)
            << with(base, { { "action", "draft" }, { "notify", false } });
        // With no publishNew value, action and notify are left out too, so saving an existing
        // lesson sends the bare fields.
        QTest::newRow("existing") << std::optional<QString>() << std::optional<bool>() << base;
    }

    void lessonBodies()
    {
        QFETCH(std::optional<QString>, token);
        QFETCH(std::optional<bool>, publishNew);
        QFETCH(Json, expected);

        // The blanks around title and tags must be gone from the body; the untouched fields show
        // up as an empty description, a null category and "course" visibility.
        LessonForm form;
        form.title = QStringLiteral("Sampling ");
        form.tags = QStringLiteral(" r ");
        form.courseId = 30;
        QCOMPARE(form.body(token, publishNew).dump(), expected.dump());
    }
};

} // namespace studio_records_test

using studio_records_test::StudioRecordsTest;
ZELQA_TEST(StudioRecordsTest);
#include "studio_records_test.moc"
