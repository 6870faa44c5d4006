#pragma once

#include "app/zelqa_app.h"
#include "features/shell/desktop_frame.h"
#include "features/shell/home_shell.h"
#include "features/shell/shell_index.h"
#include "support/test_app.h"

#include <QAbstractButton>
#include <QTest>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

/// A signed-in application window against the fake server, on destination `index`; at
/// `width` 1200 the sidebar shows. Screens may load anything: a list without items is the
/// answer to every request the test does not route itself, or that `routes` (run before the
/// window starts loading) does not.
struct SignedInWindow
{
    static constexpr int kWide = 1200;

    explicit SignedInWindow(TestApp &app, const nlohmann::ordered_json &user, int width = kWide,
        int index = 0, const std::function<void(FakeServer &)> &routes = {})
    {
        app.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), [](const RecordedRequest &) {
            return FakeReply::json({ { "data", nlohmann::ordered_json::array() } });
        });
        if (routes) {
            routes(app.server);
        }
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(user));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/logout"), FakeReply::json({}));
        app.saveToken(QStringLiteral("t0k3n"));
        app.container.set(shellIndexProvider, index);
        // Made only now: the window's gate starts the restore, which reads the token.
        owned = std::make_unique<ZelqaApp>();
        window().resize(width, 760);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        QTRY_VERIFY_WITH_TIMEOUT(shell(), 5000);
        ok = true;
    }

    [[nodiscard]] HomeShell *shell() const { return window().findChild<HomeShell *>(); }
    [[nodiscard]] DesktopFrame *frame() const { return window().findChild<DesktopFrame *>(); }
    [[nodiscard]] Sidebar *sidebar() const { return frame()->sidebar(); }
    [[nodiscard]] QString current() const
    {
        const HomeShell *s = shell();
        return s->destinations().at(s->selected()).label;
    }
    template <typename W = QAbstractButton> [[nodiscard]] W *child(const QString &name) const
    {
        return window().findChild<W *>(name);
    }

    [[nodiscard]] ZelqaApp &window() const { return *owned; }

    std::unique_ptr<ZelqaApp> owned;
    bool ok = false;
};
