#pragma once

#include "features/admin/admin_detail_page.h"

#include <optional>

class QuibButton;
struct AdminSubscription;

/// One customer's subscription: what it holds, and "Extend", "Suspend" and "Revoke", one at a
/// time.
class AdminSubscriptionDetailScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit AdminSubscriptionDetailScreen(qint64 subscriptionId, QWidget *parent = nullptr);

    [[nodiscard]] qint64 subscriptionId() const { return m_id; }
    /// Null until a subscription is shown.
    [[nodiscard]] QuibButton *extendButton() const { return m_extend; }
    [[nodiscard]] QuibButton *suspendButton() const { return m_suspend; }
    [[nodiscard]] QuibButton *revokeButton() const { return m_revoke; }

    /// The days an "Extend" answer asks for: a whole decimal number above 0, blanks around it
    /// ignored. Nothing for anything else, a number too large for 64 bits included.
    [[nodiscard]] static std::optional<qint64> extendDays(const QString &answer);

private:
    void fill(const AdminSubscription &subscription, AdminDetailColumn &column);
    void extend();
    /// Sets `state` ("suspended", "revoked") once the admin confirms.
    void setState(const QString &state);
    void setBusy(bool busy);

    qint64 m_id;
    bool m_busy = false;
    QuibButton *m_extend = nullptr;
    QuibButton *m_suspend = nullptr;
    QuibButton *m_revoke = nullptr;
};
