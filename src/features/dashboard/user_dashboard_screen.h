/*
 * A page that keeps its greeting in step with the signed-in user while its body is rebuilt from
 * loaded data.
 */
#pragma once

#include "core/providers/provider_container.h"
#include "widgets/pages/page_scaffold.h"

#include <QPointer>

class AsyncValueViewBase;
class QuibPageHeader;
struct DashboardData;

/// The member's first destination: a greeting, the server's statistics and recent items.
class UserDashboardScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit UserDashboardScreen(QWidget *parent = nullptr);
    ~UserDashboardScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

private:
    QWidget *buildBody(const DashboardData &data, AsyncValueViewBase &view);
    void showGreeting();

    AsyncValueViewBase *m_view = nullptr;
    // Cleared by itself when the header is deleted with its body.
    QPointer<QuibPageHeader> m_header;
    ProviderSubscription m_user;
};
