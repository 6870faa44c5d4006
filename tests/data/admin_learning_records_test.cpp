/*
 * Checks how JSON replies turn into the admin learning records. Each table row names a reader,
 * gives the raw reply and states the one line of text the record should come out as. The test
 * parses the reply, looks the reader up by name and compares its text, in which fields are split
 * by '|' and lists stand in brackets. A reply of the wrong shape must end in JsonParseError, which
 * the rows write as kFails; an ApiException there is a failure of its own.
 */
#include "core/api_exception.h"
#include "core/json.h"
#include "models/admin/admin_learning.h"
#include "support/shown_values.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace admin_learning_records_test {

using shown_values::kFails;
using shown_values::shown;

// Keeps the order in which the choices are stored, so a reader that sorted them by key would fail
// the row that sends "z" before "a". No choices give "[]".
QString learningChoices(const LearningChoices &all)
{
    QStringList written;
    for (const auto &[key, label] : all) {
        written << key + u'=' + label;
    }
    return u'[' + written.join(u',') + u']';
}

// Goes through UTC so that the text does not depend on the time zone of the machine running the
// test. A date that is missing reads "absent".
QString learningWhen(const std::optional<QDateTime> &value)
{
    return value ? value->toUTC().toString(Qt::ISODate) : QStringLiteral("absent");
}

// Each reader writes every field of one record as text, so one table covers them all.
using LearningReader = std::function<QString(JsonView)>;
// The map is built on the first call and shared after that. Its keys are the first column of the
// table; a row with an unknown key makes at() throw std::out_of_range, which the test does not
// catch.
const std::map<QString, LearningReader> &learningReaders()
{
    static const std::map<QString, LearningReader> all {
        { "overview",
            [](JsonView o) -> QString {
                const auto r = LearningAdminOverview::fromJson(o);
                QStringList people;
                for (const LearningInstructor &p : r.instructors) {
                    people << QString::number(p.id) + u'=' + p.name;
                }
                // QString::number takes a bool as an integer, so flags come out as 1 or 0.
                return QStringList { QString::number(r.canManage), QString::number(r.canTrash),
                    QString::number(r.canManageRooms), QString::number(r.guestLinks),
                    learningChoices(r.levels), learningChoices(r.access),
                    u'[' + people.join(u',') + u']' }
                    .join(u'|');
            } },
        { "category",
            [](JsonView o) -> QString {
                const auto r = AdminLearningCategory::fromJson(o);
                return QStringList { QString::number(r.id), r.name, shown(r.description),
                    QString::number(r.position), QString::number(r.coursesCount),
                    QString::number(r.videosCount), QString::number(r.roomsCount) }
                    .join(u'|');
            } },
        { "course detail",
            [](JsonView o) -> QString {
                const auto r = AdminCourseDetail::fromJson(o);
                QStringList people;
                for (const AdminEnrolment &e : r.enrolments) {
                    // Enrolment fields are joined by '/', which keeps them apart from the '|' of
                    // the outer line.
                    people << QStringList { QString::number(e.id), e.name, shown(e.email),
                        shown(e.source), learningWhen(e.enrolledAt) }
                                  .join(u'/');
                }
                // The first seven fields come from the nested course record and the others from
                // the detail itself, though the rows send them all in one flat JSON object.
                return QStringList { QString::number(r.course.id), r.course.title,
                    r.course.status.text, QString::number(r.course.videosCount),
                    QString::number(r.course.enrolmentsCount), shown(r.course.category),
                    shown(r.course.instructor), QString::number(r.learningCategoryId), r.access,
                    shown(r.instructorId), shown(r.summary), shown(r.level),
                    u'[' + people.join(u',') + u']' }
                    .join(u'|');
            } },
        { "trash",
            [](JsonView o) -> QString {
                const auto r = TrashPage::fromJson(o);
                QStringList types;
                for (const TrashType &t : r.types) {
                    types << t.key + u'=' + t.label + u'/' + QString::number(t.count);
                }
                QStringList items;
                for (const TrashItem &i : r.data) {
                    items << QString::number(i.id) + u'/' + i.label + u'/'
                            + learningWhen(i.deletedAt);
                }
                return QStringList { r.type, u'[' + types.join(u',') + u']',
                    u'[' + items.join(u',') + u']', QString::number(r.retentionDays) }
                    .join(u'|');
            } },
    };
    return all;
}

} // namespace admin_learning_records_test

using namespace admin_learning_records_test;

// The class has Q_OBJECT inside a .cpp file, so the .moc file must be included after it, at the
// end.
class AdminLearningRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs readsEachRecord() once for each row added here. QFETCH finds the columns by
    // name and type, so both sides must change together.
    void readsEachRecord_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");

        // "can_manage": 1 gives 0 while "can_trash": true gives 1: a number is not taken for true.
        // Missing lists are empty.
        QTest::newRow("overview without choices")
            << "overview" << QByteArray(R"({"can_manage": 1, "can_trash": true})")
            << "0|1|0|0|[]|[]|[]";
        // The number 5.0 keeps its text as a label and null becomes an empty one, while the id 4.0
        // reads as 4. An instructor without fields gives "0=".
        QTest::newRow("overview keeps the server's order, values as text")
            << "overview" << QByteArray(R"({"guest_links": true, "levels": {"z": "Zed", "a": 5.0},
                                  "access": {"open": "All", "paid": null},
                                  "instructors": [{"id": 4.0, "name": "Neema"}, {}]})")
            << "0|0|0|1|[z=Zed,a=5.0]|[open=All,paid=]|[4=Neema,0=]";
        // A list in place of an object is refused and does not pass for "no levels".
        QTest::newRow("levels that are a list fail")
            << "overview" << QByteArray(R"({"levels": ["a"]})") << kFails;
        QTest::newRow("category with a real count and no id")
            << "category" << QByteArray(R"({"name": "Data", "courses_count": 4.0})")
            << "0|Data|absent|0|4|0|0";
        // The text "3" is not converted to a number, unlike 4.0 in the row above.
        QTest::newRow("a text where a count belongs fails")
            << "category" << QByteArray(R"({"id": 1, "videos_count": "3"})") << kFails;
        // Without a status the course is "draft", and without an access value it is "open". A null
        // instructor and an empty enrolment date both read as absent.
        QTest::newRow("course detail defaults")
            << "course detail" << QByteArray(R"({"id": 9, "instructor_id": null,
                                  "enrolments": [{"id": 3, "name": "Amina", "enrolled_at": ""}]})")
            << "9||draft|0|0|absent|absent|0|open|absent|absent|absent|[3/Amina/absent/absent/"
               "absent]";
        QTest::newRow("course detail in full")
            << "course detail"
            << QByteArray(R"({"id": 9, "title": "AI", "status": "published", "videos_count": 4,
                                  "enrolments_count": 1, "category": "Data", "instructor": "Neema",
                                  "learning_category_id": 2, "access": "enrolled",
                                  "instructor_id": 41, "summary": "S", "level": "beginner",
                                  "enrolments": [{"id": 3, "name": "Amina", "email": "a@x",
                                                  "source": "admin",
                                                  "enrolled_at": "2026-03-05T10:00:00Z"}]})")
            << "9|AI|published|4|1|Data|Neema|2|enrolled|41|S|beginner|"
               "[3/Amina/a@x/admin/2026-03-05T10:00:00Z]";
        QTest::newRow("course detail: a status the client does not know, kept as sent")
            << "course detail" << QByteArray(R"({"id": 9, "status": "scheduled"})")
            << "9||scheduled|0|0|absent|absent|0|open|absent|absent|absent|[]";
        // A missing type means "course", and "lesson" without a label falls back to its key. The
        // unreadable date "bad" gives no date and no failure, and an empty item becomes
        // "0//absent".
        QTest::newRow("trash without type, a type without label or count")
            << "trash" << QByteArray(R"({"types": {"course": {"label": "Courses", "count": 2},
                                            "lesson": {}},
                                  "data": [{"id": 5, "label": "Old", "deleted_at": "bad"}, {}]})")
            << "course|[course=Courses/2,lesson=lesson/0]|[5/Old/absent,0//absent]|0";
        QTest::newRow("a trash type that is not an object fails")
            << "trash" << QByteArray(R"({"types": {"course": 3}})") << kFails;
    }

    void readsEachRecord()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, reply);
        // This local hides the function shown() within the method; the readers are defined outside
        // it and still use the function.
        QFETCH(QString, shown);

        // Parsing stays outside the try block, so a typing error in a row's JSON cannot pass as an
        // expected kFails.
        const JsonDocument json = json::parse(reply);
        QString read;
        try {
            read = learningReaders().at(reader)(json);
        } catch (const ApiException &) {
            QFAIL("a reply of the wrong shape must not read as a server refusal");
        } catch (const JsonParseError &) {
            read = kFails;
        }
        QCOMPARE(read, shown);
    }
};

ZELQA_TEST(AdminLearningRecordsTest);
#include "admin_learning_records_test.moc"
