#pragma once

// A live class for screen tests: the application with a scripted media service and a class the
// fake server lets the member join, and what the tests read off the screen.

#include "core/media/scripted_media_room.h"
#include "features/learning/rooms/live_class_screen.h"
#include "features/learning/rooms/live_control_bar.h"
#include "support/test_app.h"

#include <QLabel>
#include <QTest>
#include <nlohmann/json.hpp>

namespace live_class_fixture {

using namespace std::chrono_literals;

inline QString roomPath(const char *rest)
{
    return QStringLiteral("/learning/rooms/ai-hour/") + QLatin1String(rest);
}

inline Json joinReply(Json config = Json::object())
{
    Json full = { { "server_url", "https://media.example/rtc" }, { "token", "tok-123" },
        { "permissions", { { "audio", true }, { "video", true }, { "screen", true } } } };
    full.update(config);
    return { { "config", full } };
}

inline Json feedReply(Json extra = Json::object())
{
    Json feed
        = { { "counts", { { "participants", 3 }, { "hands", 1 }, { "questions_open", 2 } } } };
    feed.update(extra);
    return feed;
}

struct LiveClass
{
    explicit LiveClass(MediaScript script = {})
    {
        auto owned = std::make_shared<std::unique_ptr<ScriptedMediaRoomFactory>>(
            std::make_unique<ScriptedMediaRoomFactory>(std::move(script)));
        media = owned->get();
        app.container.overrideWith(mediaRoomFactoryProvider,
            [owned](ProviderContainer &) -> std::unique_ptr<MediaRoomFactory> {
                return std::move(*owned);
            });
        app.server.on(QStringLiteral("POST"), roomPath("join"), FakeReply::json(joinReply()));
        app.server.on(QStringLiteral("GET"), roomPath("feed"), FakeReply::json(feedReply()));
        app.server.on(
            QStringLiteral("POST"), roomPath("leave"), FakeReply::json({ { "message", "Bye." } }));
        app.server.on(QStringLiteral("POST"), roomPath("hand"), FakeReply::json(Json::object()));
    }

    /// Answers every feed read with `feed`.
    void serveFeed(const Json &feed)
    {
        app.server.on(QStringLiteral("GET"), roomPath("feed"), FakeReply::json(feed));
    }

    [[nodiscard]] int count(const char *method, const QString &path) const
    {
        return int(app.server.requests(QLatin1String(method), path).size());
    }

    /// The body of the last `method` request to `path`.
    [[nodiscard]] Json lastBody(const char *method, const QString &path) const
    {
        return app.server.requests(QLatin1String(method), path).last().json();
    }

    /// The feed is read at once after joining and then only when a test asks, unless it
    /// gives an interval.
    [[nodiscard]] std::unique_ptr<LiveClassScreen> open(
        std::chrono::milliseconds feedInterval = 1h) const
    {
        auto screen = std::make_unique<LiveClassScreen>(
            QStringLiteral("ai-hour"), QStringLiteral("AI Office Hours"), feedInterval);
        screen->resize(900, 700);
        screen->show();
        return screen;
    }

    /// Opens the class and waits until the member is in it with the first feed read.
    [[nodiscard]] std::unique_ptr<LiveClassScreen> enter() const
    {
        auto screen = open();
        if (!QTest::qWaitFor([&] { return screen->isInClass() && screen->feed().has_value(); })) {
            qWarning("the class was not entered");
        }
        return screen;
    }

    TestApp app;
    ScriptedMediaRoomFactory *media = nullptr;
};

inline QString noticeOf(const QWidget &screen)
{
    auto *notice = screen.window()->findChild<QLabel *>(QStringLiteral("noticeText"));
    return notice && notice->isVisible() ? notice->text() : QString();
}

/// Forgets the notice on screen, so the next one can be told from it.
inline void clearNotice(const QWidget &screen)
{
    if (auto *notice = screen.window()->findChild<QLabel *>(QStringLiteral("noticeText"))) {
        notice->setText(QString());
    }
}

inline LiveRoundButton *control(const LiveClassScreen &screen, LiveControlKind kind)
{
    return screen.findChild<LiveControlBar *>()->button(kind);
}

inline QString labelOf(const LiveClassScreen &screen, LiveControlKind kind)
{
    LiveRoundButton *button = control(screen, kind);
    return button->isVisibleTo(&screen) ? button->control().label : QStringLiteral("hidden");
}

} // namespace live_class_fixture
