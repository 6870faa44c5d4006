#pragma once

#include "core/json.h"
#include "support/fake_server.h"
#include "widgets/async_value_view.h"
#include "widgets/lists/card_list_view.h"

#include <QAbstractItemView>
#include <QTest>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

// Here, not in a test file: the folder compiles as one unit, and a Json data column used
// before the declaration does not compile.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

namespace learning_fixtures {

const QString kGet = QStringLiteral("GET");
const QString kPost = QStringLiteral("POST");
const QString kPut = QStringLiteral("PUT");
const QString kDelete = QStringLiteral("DELETE");
const QString kOverview = QStringLiteral("/admin/learning");
const QString kCategories = QStringLiteral("/admin/learning/categories");
const QString kCourses = QStringLiteral("/admin/learning/courses");
const QString kCourse = QStringLiteral("/admin/learning/courses/9");
const QString kTrash = QStringLiteral("/admin/learning/trash");

struct Rights
{
    bool manage = true;
    bool trash = false;
    bool rooms = false;
    bool guestLinks = false;
};

inline Json overview(Rights rights)
{
    return { { "data",
        { { "can_manage", rights.manage }, { "can_trash", rights.trash },
            { "can_manage_rooms", rights.rooms }, { "guest_links", rights.guestLinks },
            { "levels", { { "beginner", "Beginner" }, { "advanced", "Advanced" } } },
            { "access", { { "open", "Open to all members" }, { "enrolled", "Enrolled only" } } },
            { "instructors", { { { "id", 41 }, { "name", "Neema" } } } } } } };
}

inline Json storedCourse()
{
    return { { "id", 9 }, { "title", "AI Basics" }, { "status", "draft" }, { "category", "Data" },
        { "learning_category_id", 1 }, { "access", "open" }, { "summary", "Short" },
        { "description", "Long" },
        { "enrolments",
            { { { "id", 7 }, { "name", "Amina" }, { "email", "amina@example.com" },
                { "source", "admin" }, { "enrolled_at", "2026-03-05T10:00:00Z" } } } } };
}

/// An overview that can be changed between reads; an error status answers with that status.
struct OverviewReply
{
    std::mutex lock;
    Json body;
    int status = 200;

    void set(Json next, int nextStatus = 200)
    {
        std::lock_guard guard(lock);
        body = std::move(next);
        status = nextStatus;
    }
};

/// The learning admin of one course, one category and an empty trash; every write says "Done.".
inline std::shared_ptr<OverviewReply> serveLearning(
    FakeServer &server, Rights rights, Json course = storedCourse())
{
    auto reply = std::make_shared<OverviewReply>();
    reply->set(overview(rights));
    server.on(kGet, kOverview, [reply](const RecordedRequest &) {
        std::lock_guard guard(reply->lock);
        return reply->status == 200
            ? FakeReply::json(reply->body)
            : FakeReply::json({ { "message", "Try later." } }, reply->status);
    });
    server.on(kGet, kCategories,
        FakeReply::json({ { "data",
            { { { "id", 1 }, { "name", "Data" }, { "position", 4 },
                { "courses_count", 1 } } } } }));
    server.on(kGet, kCourses,
        FakeReply::json({ { "data", { { { "id", 9 }, { "title", "AI Basics" } } } } }));
    server.on(kGet, kCourse, FakeReply::json({ { "data", course } }));
    server.on(kGet, kTrash,
        FakeReply::json({ { "type", "course" },
            { "types",
                { { "course", { { "label", "Courses" }, { "count", 1 } } },
                    { "category", { { "count", 0 } } } } },
            { "data", { { { "id", 5 }, { "label", "Old course" } } } } }));
    for (const QString &method : { kPost, kPut, kDelete }) {
        server.onPrefix(method, kOverview, [](const RecordedRequest &) {
            return FakeReply::json({ { "message", "Done." } });
        });
    }
    return reply;
}

inline int count(const FakeServer &server, const QString &method, const QString &path)
{
    return int(server.requests(method, path).size());
}

inline Json lastBody(const FakeServer &server, const QString &method, const QString &path)
{
    const auto sent = server.requests(method, path);
    return sent.isEmpty() ? Json() : sent.last().json();
}

/// Clicks row `row` of `view` at `at` (a point in the row's rectangle, its centre by default).
inline void clickRow(QAbstractItemView *view, int row, std::optional<QPoint> at = std::nullopt)
{
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.value_or(rect.center()));
}

/// The rows of `view` as screen readers read them, in order.
inline QStringList rowTexts(const QAbstractItemView *view)
{
    QStringList texts;
    for (int row = 0; view && row < view->model()->rowCount(); ++row) {
        texts << view->model()->index(row, 0).data().toString();
    }
    return texts;
}

/// Whether each row of `view` opens, in order.
inline QList<bool> rowOpens(const CardListView *view)
{
    QList<bool> opens;
    for (int row = 0; view && row < view->model()->rowCount(); ++row) {
        opens << view->opensRow(view->model()->index(row, 0));
    }
    return opens;
}

/// Whether the first page of `page`'s list came and nothing loads in its place.
template <typename Page> bool listSettled(const Page *page)
{
    return page->firstPage() && page->view().shown() != AsyncValueViewBase::Shown::loading;
}

} // namespace learning_fixtures
