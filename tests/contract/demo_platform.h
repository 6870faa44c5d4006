#pragma once

#include "core/providers/provider_container.h"
#include "data/member/auth_repository.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

/// Demo accounts of the server; their password is the one `DemoPlatform::signIn` uses.
inline const QString kDemoMember = QStringLiteral("amina@example.com");
inline const QString kDemoAdmin = QStringLiteral("admin@example.com");

/// The demo platform server of tools/dev_server in a child process on a free port, and a
/// provider container whose API client talks to it with an in-memory token store.
class DemoPlatform
{
public:
    /// Returns once the server listens; throws std::runtime_error when it does not start.
    /// `options` go to the server's command line.
    explicit DemoPlatform(const QStringList &options = {});
    ~DemoPlatform();
    DemoPlatform(const DemoPlatform &) = delete;
    DemoPlatform &operator=(const DemoPlatform &) = delete;

    /// "http://127.0.0.1:PORT".
    [[nodiscard]] const QString &origin() const { return m_origin; }
    /// Later requests carry `token` (none when empty), as after a sign-in or sign-out.
    void useToken(const QString &token);
    /// Signs in one of the demo accounts and uses its token from now on.
    SignIn signIn(const QString &email);

    ProviderContainer container;

private:
    QProcess m_server;
    QString m_origin;
};
