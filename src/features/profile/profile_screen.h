#pragma once

#include "core/providers/provider_container.h"
#include "models/member/user.h"
#include "widgets/pages/page_scaffold.h"

#include <optional>

class ActionRow;
class QLabel;
class QuibBadge;

/// Who is signed in and the account's actions: edit the profile, change the password, ask for
/// the account's deletion, sign out. It loads nothing; it follows the session controller.
class ProfileScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit ProfileScreen(QWidget *parent = nullptr);
    ~ProfileScreen() override;

    /// The avatar's letter for `name`: its first character in capitals, "?" for none.
    [[nodiscard]] static QString initialOf(const QString &name);

private:
    void showUser(const std::optional<AppUser> &user);
    void signOut();

    QWidget *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_email = nullptr;
    QuibBadge *m_badge = nullptr;
    ActionRow *m_signOut = nullptr;
    ProviderSubscription m_user;
    ProviderSubscription m_busy;
};
