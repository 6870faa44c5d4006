#pragma once

// The learning extras under "/admin/learning": topics, live rooms, attendance, progress and
// instructors. No records: every reply stays JSON and each screen reads the keys it shows.
// Every write yields the notice to show: the server's "message", else "Done.".

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

class ApiClient;

/// A number of an extras reply as a whole number, a real truncated toward zero; nothing when
/// the key is absent or holds no number, or a number no whole number holds (infinity, NaN,
/// beyond 64 bits).
[[nodiscard]] std::optional<qint64> extrasWholeNumber(JsonView object, std::string_view key);

/// One page of an extras list: its rows in reply order and the reply's "meta".
struct LearningPage
{
    std::vector<Json> rows;
    /// An object; empty when the reply had none.
    Json meta;

    /// Fails when "data" is not a list of objects or "meta" is not an object.
    [[nodiscard]] static LearningPage fromJson(JsonView reply);

    /// "total" of the meta, else the rows of this page.
    [[nodiscard]] qint64 total() const;
    [[nodiscard]] qint64 page() const;
    [[nodiscard]] qint64 lastPage() const;
};

class LearningExtrasRepository
{
public:
    explicit LearningExtrasRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<LearningPage> topics(std::optional<qint64> course, qint64 page);
    /// A new topic (no id) is posted; an edit is put.
    QCoro::Task<QString> saveTopic(std::optional<qint64> id, Json body);
    QCoro::Task<QString> deleteTopic(qint64 id, QString reason);

    /// "check" = 1 asks the server to probe the video server too.
    QCoro::Task<Json> live(bool check);
    QCoro::Task<Json> liveRoom(qint64 roomId);
    QCoro::Task<QString> deleteLiveMessage(qint64 roomId, qint64 messageId);

    QCoro::Task<LearningPage> attendance(std::optional<qint64> room, std::optional<QDate> from,
        std::optional<QDate> to, qint64 page);
    QCoro::Task<LearningPage> progress(QString tab, QString q, qint64 page);
    QCoro::Task<Json> learner(qint64 userId);

    QCoro::Task<LearningPage> instructors(QString q, qint64 page);
    QCoro::Task<QString> grantInstructor(qint64 userId);
    QCoro::Task<QString> revokeInstructor(qint64 id, QString reason);
    /// Members who may be made instructors; the reply's "data" rows.
    QCoro::Task<std::vector<Json>> candidates(QString q);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<LearningExtrasRepository> learningExtrasRepositoryProvider;
