#pragma once

#include "features/admin/admin_detail_page.h"

#include <QPointer>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;
class QuibButton;
struct VaultAccount;

/// "Account": a shared account's facts, who uses it, its stored credentials on request and
/// the archive action. Revealed credentials live only in this page, and go with it.
class AccountDetailScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit AccountDetailScreen(qint64 id, QWidget *parent = nullptr);
    ~AccountDetailScreen() override;

    [[nodiscard]] qint64 accountId() const { return m_id; }
    [[nodiscard]] QToolButton *editButton() const { return m_edit; }
    /// Null unless the account has credentials and none were revealed yet.
    [[nodiscard]] QuibButton *revealButton() const { return m_revealButton; }
    /// Null until credentials were revealed.
    [[nodiscard]] QLabel *revealedText() const { return m_revealedLabel; }
    /// Null for an archived or assigned account.
    [[nodiscard]] QuibButton *archiveButton() const { return m_archiveButton; }

    /// Asks, then fetches the credentials and shows them in place of the button.
    void reveal();
    /// Asks, then archives the account; the page stays and reloads.
    void archive();

private:
    void fill(const VaultAccount &account, AdminDetailColumn &column);
    QWidget *credentials();
    void showRevealed();
    void setRevealing(bool revealing);
    void edit();

    qint64 m_id;
    QToolButton *m_edit;
    std::optional<QString> m_revealed;
    bool m_revealing = false;
    QPointer<QVBoxLayout> m_credentialsSlot;
    QPointer<QuibButton> m_revealButton;
    QPointer<QLabel> m_revealedLabel;
    QPointer<QuibButton> m_archiveButton;
};
