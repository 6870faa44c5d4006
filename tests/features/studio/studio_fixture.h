#pragma once

// Replies shaped like the platform's studio answers, and what the studio tests look at.

#include "support/fake_server.h"

#include <QLabel>
#include <QWidget>
#include <nlohmann/json.hpp>

namespace studio_test {

using Json = nlohmann::ordered_json;

/// `base` with `extra`'s keys put over it.
inline Json with(Json base, const Json &extra)
{
    base.update(extra);
    return base;
}

inline Json room(const Json &extra = Json::object())
{
    return with({ { "id", 5 }, { "slug", "abstracts" }, { "title", "Writing a Strong Abstract" } },
        extra);
}

inline Json video(const Json &extra = Json::object())
{
    return with({ { "id", 9 }, { "title", "Framing a question" } }, extra);
}

/// The choices the forms offer: two categories, a course in each and one in neither.
inline Json options()
{
    return { { "categories", { { { "id", 1 }, { "name", "Data" } }, { { "id", 2 }, { "name", "Writing" } } } },
        { "courses",
            { { { "id", 10 }, { "title", "Python" }, { "learning_category_id", 1 } },
                { { "id", 20 }, { "title", "Thesis" }, { "learning_category_id", 2 } },
                { { "id", 30 }, { "title", "Open course" } } } },
        { "room_access",
            { { { "value", "public" }, { "label", "Everyone" } },
                { { "value", "private" }, { "label", "Invited only" } } } },
        { "video_visibility",
            { { { "value", "course" }, { "label", "Course learners" } },
                { { "value", "public" }, { "label", "Everyone" } } } } };
}

inline Json home(const Json &rooms = Json::array(), const Json &videos = Json::array(),
    bool rights = true)
{
    return { { "can_host_rooms", rights }, { "can_upload_lessons", rights }, { "rooms", rooms },
        { "videos", videos }, { "options", options() } };
}

inline FakeReply data(const Json &value)
{
    return FakeReply::json({ { "data", value } });
}

/// The newest notice on `anywhere`'s window; empty when none is shown.
inline QString notice(QWidget *anywhere)
{
    const auto labels = anywhere->window()->findChildren<QLabel *>(QStringLiteral("noticeText"));
    return labels.isEmpty() ? QString() : labels.constLast()->text();
}

/// A 422 reply with one message per field, in this order.
inline FakeReply invalid(const QString &message, const Json &errors)
{
    return FakeReply::json({ { "message", message.toStdString() }, { "errors", errors } }, 422);
}

} // namespace studio_test
