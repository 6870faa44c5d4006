#pragma once

#include "features/auth/auth_controller.h"
#include "support/test_app.h"
#include "widgets/pages/navigator.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <nlohmann/json.hpp>

// Lets Json be used as a column type in data-driven tests.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

namespace payment_test {

using Json = nlohmann::ordered_json;

/// Catches what would go to the browser.
class Browser : public QObject
{
    Q_OBJECT

public:
    Browser()
    {
        // Qt calls the handler by its name, so open() must stay a slot with exactly this name.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~Browser() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

/// A window whose navigator is the application's, with a blank first page, and a browser
/// that only records.
struct Host
{
    Host()
    {
        setAppNavigator(&navigator);
        navigator.setRoot(new QWidget);
        navigator.resize(900, 900);
        navigator.show();
        ok = QTest::qWaitForWindowExposed(&navigator);
    }
    ~Host() { setAppNavigator(nullptr); }

    Browser browser;
    Navigator navigator;
    bool ok = false;
};

inline FakeReply data(const Json &value, int status = 200)
{
    return FakeReply::json({ { "data", value } }, status);
}

// A payment as the server would send it; keys in `extra` overwrite the defaults or add to them.
inline Json gatewayPayment(const char *status, Json extra = Json::object())
{
    Json payment = { { "id", 77 }, { "order_id", 5 }, { "gateway", "azampay" },
        { "label", "AzamPay" }, { "uses_redirect", false }, { "status", status },
        { "amount_label", "TZS 30,000" }, { "reference", "GW-77" } };
    for (const auto &[key, value] : extra.items()) {
        payment[key] = value;
    }
    return payment;
}

/// A handler giving `replies` in turn, the last one for every later request.
inline FakeServer::Handler inTurn(QList<FakeReply> replies)
{
    // Shared, so copies of the handler go on counting together.
    auto count = std::make_shared<std::atomic<int>>(0);
    return [replies, count](const RecordedRequest &) {
        // With two replies the indexes run 0, 1, 1 and so on. The list must not be empty, as the
        // index would be -1.
        const int index = std::min(int(replies.size()) - 1, count->fetch_add(1));
        return replies.at(index);
    };
}

inline AuthController &auth(TestApp &app)
{
    return app.container.read(authControllerProvider);
}

inline bool signIn(TestApp &app, const Json &user)
{
    app.server.on(QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(user));
    app.saveToken(QStringLiteral("t0k3n"));
    // The first read comes after the token and the user reply are in place.
    auth(app);
    return QTest::qWaitFor(
        [&] { return auth(app).state().status == AuthStatus::authenticated; }, 5000);
}

/// The newest notice on `anywhere`'s window; empty when none is shown.
inline QString notice(QWidget *anywhere)
{
    const auto labels = anywhere->window()->findChildren<QLabel *>(QStringLiteral("noticeText"));
    return labels.isEmpty() ? QString() : labels.constLast()->text();
}

inline int count(TestApp &app, const char *method, const char *path)
{
    return int(app.server.requests(QLatin1String(method), QLatin1String(path)).size());
}

} // namespace payment_test
