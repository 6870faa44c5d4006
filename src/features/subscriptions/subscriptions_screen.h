#pragma once

#include "models/subscription.h"
#include "widgets/page_scaffold.h"

#include <vector>

class AsyncValueViewBase;
class QListView;

/// "Subscriptions": the member's subscriptions as cards; a card opens the sheet with its
/// login details.
class SubscriptionsScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit SubscriptionsScreen(QWidget *parent = nullptr);
    ~SubscriptionsScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The list while subscriptions are shown, otherwise null.
    [[nodiscard]] QListView *list() const;

private:
    QWidget *buildBody(const std::vector<Subscription> &subscriptions);
    void showAccess(const Subscription &subscription);

    AsyncValueViewBase *m_view = nullptr;
};
