#pragma once

// The course administration under "/admin/learning": the overview with the admin's rights and
// the course form's choices, categories, courses with their enrolments, the learning trash and
// the guest-link switch. Every write yields the notice to show: the server's "message", else
// "Saved.".

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/admin/admin_learning.h"

#include <QCoro/QCoroTask>
#include <QHashFunctions>
#include <QString>
#include <optional>
#include <vector>

class ApiClient;

/// A trash type asked for; none leaves the choice to the server.
using TrashTypeKey = std::optional<QString>;

inline size_t qHash(const std::optional<QString> &key, size_t seed = 0)
{
    return key ? qHashMulti(seed, true, *key) : qHash(false, seed);
}

/// What the course form sends; absent level and instructor are left out.
struct CourseDraft
{
    qint64 categoryId = 0;
    QString title;
    QString summary;
    /// As typed: Markdown keeps its blanks.
    QString description;
    std::optional<QString> level;
    std::optional<qint64> instructorId;
    QString access = QStringLiteral("open");
    QString status = QStringLiteral("draft");
    bool notify = false;
};

/// One endpoint per method. Failures reach the caller unchanged: an ApiException, or a
/// JsonParseError for a reply of the wrong shape.
class AdminLearningRepository
{
public:
    explicit AdminLearningRepository(ApiClient &api)
        : m_api(api)
    { }

    // Every write yields its notice: the reply's "message", else "Saved.".

    QCoro::Task<LearningAdminOverview> overview();
    QCoro::Task<QString> setGuestLinks(bool enabled);

    QCoro::Task<std::vector<AdminLearningCategory>> categories();
    /// A new category (no id) is posted; an edit is put with its position.
    QCoro::Task<QString> saveCategory(std::optional<qint64> id, QString name,
        std::optional<QString> description, std::optional<qint64> position);
    QCoro::Task<QString> deleteCategory(qint64 id, QString reason);

    /// "q" goes only with a search.
    QCoro::Task<std::vector<AdminCourse>> courses(QString search);
    QCoro::Task<AdminCourseDetail> course(qint64 id);
    /// A new course (no id) is posted to the list, an edit to the course's own path.
    QCoro::Task<QString> saveCourse(std::optional<qint64> id, CourseDraft draft);
    /// Trashes the course and keeps its lessons.
    QCoro::Task<QString> deleteCourse(qint64 id, QString reason);
    QCoro::Task<QString> enrol(qint64 courseId, std::vector<qint64> userIds);
    QCoro::Task<QString> unenrol(qint64 courseId, qint64 userId, QString reason);

    QCoro::Task<TrashPage> trash(TrashTypeKey type);
    // The type comes from a reply: one path segment, and "", "." or ".." send nothing.
    QCoro::Task<QString> restore(QString type, qint64 id);
    QCoro::Task<QString> purge(QString type, qint64 id, QString reason);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AdminLearningRepository> adminLearningRepositoryProvider;
extern const FutureProvider<LearningAdminOverview> adminLearningOverviewProvider;
extern const FutureProvider<std::vector<AdminLearningCategory>> adminLearningCategoriesProvider;
/// Keyed by the search text.
extern const FutureFamily<std::vector<AdminCourse>, QString> adminCoursesProvider;
/// Keyed by the course's id.
extern const FutureFamily<AdminCourseDetail, qint64> adminCourseProvider;
extern const FutureFamily<TrashPage, TrashTypeKey> adminLearningTrashProvider;
