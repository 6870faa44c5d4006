#pragma once

#include "features/auth/auth_controller.h"
#include "features/profile/account_dialog.h"
#include "support/test_app.h"
#include "widgets/forms/form_field.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>
#include <QTest>
#include <nlohmann/json.hpp>

namespace account_test {

/// The form field of `screen` with the object name `name`.
inline FormField *field(QWidget *screen, const char *name)
{
    return screen->findChild<FormField *>(QLatin1String(name));
}

using Json = nlohmann::ordered_json;

inline const Json kMember = { { "id", 3 }, { "name", "Amina Okafor" },
    { "email", "amina@example.org" }, { "email_verified_at", "2024-05-01T10:00:00Z" } };

/// A window whose navigator is the application's, with a blank first page.
struct Host
{
    Host()
    {
        setAppNavigator(&navigator);
        navigator.setRoot(new QWidget);
        navigator.resize(900, 760);
        navigator.show();
        ok = QTest::qWaitForWindowExposed(&navigator);
    }
    ~Host() { setAppNavigator(nullptr); }

    template <typename Page> Page *open(Page *page)
    {
        navigator.open(page);
        return page;
    }

    Navigator navigator;
    bool ok = false;
};

inline AuthController &auth(TestApp &app)
{
    return app.container.read(authControllerProvider);
}

/// Signs `user` in through the restore of a saved token.
inline bool signIn(TestApp &app, const Json &user = kMember)
{
    app.server.on(QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(user));
    app.server.on(QStringLiteral("POST"), QStringLiteral("/logout"), FakeReply::json({}));
    app.saveToken(QStringLiteral("t0k3n"));
    auth(app);
    return QTest::qWaitFor(
        [&] { return auth(app).state().status == AuthStatus::authenticated; }, 5000);
}

inline bool signedOut(TestApp &app)
{
    return QTest::qWaitFor(
        [&] { return auth(app).state().status == AuthStatus::unauthenticated; }, 5000);
}

/// The newest notice on `anywhere`'s window; empty when none is shown.
inline QString notice(QWidget *anywhere)
{
    const auto labels = anywhere->window()->findChildren<QLabel *>(QStringLiteral("noticeText"));
    return labels.isEmpty() ? QString() : labels.constLast()->text();
}

inline QString text(const Json &object, const char *key)
{
    return QString::fromStdString(object.at(key).get<std::string>());
}

/// A 422 reply with one message per field, in this order.
inline FakeReply invalid(
    const QString &message, const QList<std::pair<const char *, const char *>> &fields)
{
    Json errors = Json::object();
    for (const auto &[field, text] : fields) {
        errors[field] = Json::array({ text });
    }
    return FakeReply::json({ { "message", message.toStdString() }, { "errors", errors } }, 422);
}

/// Presses the dialog's button once the dialog `name` shows over `screen`.
inline bool answer(QWidget *screen, const char *name, bool accept)
{
    AccountDialog *dialog = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                dialog = screen->findChild<AccountDialog *>(QLatin1String(name));
                return dialog && dialog->isVisible();
            },
            3000)) {
        return false;
    }
    if (accept) {
        QTest::mouseClick(
            dialog->findChild<QuibButton *>(QStringLiteral("dialogAccept")), Qt::LeftButton);
    } else {
        dialog->reject(); // as Escape or a click beside it would
    }
    return true;
}

} // namespace account_test
