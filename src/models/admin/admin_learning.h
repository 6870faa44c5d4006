#pragma once

// The course administration's records under "/admin/learning". Unlike most admin records a
// missing "id" reads as 0 here: the server's rows are shown, never refused.

#include "core/json_fwd.h"
#include "models/admin/admin_list.h"
#include "models/status_word.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

/// Keys with their labels, in the server's order.
using LearningChoices = QList<std::pair<QString, QString>>;

struct LearningInstructor
{
    qint64 id = 0;
    QString name;
};

/// What the admin may do, and the course form's choices.
struct LearningAdminOverview
{
    bool canManage = false;
    bool canTrash = false;
    bool canManageRooms = false;
    bool guestLinks = false;
    LearningChoices levels;
    LearningChoices access;
    std::vector<LearningInstructor> instructors;

    [[nodiscard]] static LearningAdminOverview fromJson(JsonView obj);
};

struct AdminLearningCategory
{
    qint64 id = 0;
    QString name;
    std::optional<QString> description;
    /// Sent back unchanged on an edit.
    qint64 position = 0;
    qint64 coursesCount = 0;
    qint64 videosCount = 0;
    qint64 roomsCount = 0;

    [[nodiscard]] static AdminLearningCategory fromJson(JsonView obj);
    bool operator==(const AdminLearningCategory &) const = default;
};

enum class AdminCourseStatus { Draft, Published, Unknown };

struct AdminCourse
{
    qint64 id = 0;
    QString title;
    /// "draft" when absent.
    StatusWord<AdminCourseStatus> status { AdminCourseStatus::Draft, QStringLiteral("draft") };
    qint64 videosCount = 0;
    qint64 enrolmentsCount = 0;
    /// The category's and the instructor's names.
    std::optional<QString> category;
    std::optional<QString> instructor;

    [[nodiscard]] static AdminCourse fromJson(JsonView obj);
    [[nodiscard]] static StatusWord<AdminCourseStatus> statusOf(const QString &word);
    bool operator==(const AdminCourse &) const = default;
};

struct AdminEnrolment
{
    /// The member; it goes into the removal's path.
    qint64 id = 0;
    QString name;
    std::optional<QString> email;
    std::optional<QString> source;
    std::optional<QDateTime> enrolledAt;

    [[nodiscard]] static AdminEnrolment fromJson(JsonView obj);
};

struct AdminCourseDetail
{
    AdminCourse course;
    qint64 learningCategoryId = 0;
    QString access = QStringLiteral("open");
    std::optional<qint64> instructorId;
    std::optional<QString> summary;
    /// Markdown.
    std::optional<QString> description;
    /// A key of the overview's levels.
    std::optional<QString> level;
    std::vector<AdminEnrolment> enrolments;

    [[nodiscard]] static AdminCourseDetail fromJson(JsonView obj);
};

/// One kind of trashed item, with how many there are.
struct TrashType
{
    QString key;
    qint64 count = 0;
    /// The key itself when the server gives none.
    QString label;
};

struct TrashItem
{
    std::optional<QDateTime> deletedAt;
    qint64 id = 0;
    QString label;

    [[nodiscard]] static TrashItem fromJson(JsonView obj);
    bool operator==(const TrashItem &) const = default;
};

/// One type's page of the learning trash: the reply itself, its items under "data"; the
/// server sends it whole, as one page.
struct TrashPage : AdminList<TrashItem>
{
    QString type = QStringLiteral("course");
    std::vector<TrashType> types;
    qint64 retentionDays = 0;

    [[nodiscard]] static TrashPage fromJson(JsonView obj);
};
