#pragma once

#include "models/admin/admin_learning_extras.h"
#include "widgets/async_value_view.h"

/// "Live": the video server's state with a check on request, the classes live now and the
/// sessions that ended lately; a class opens its moderation screen. Kept while other tabs
/// show, it keeps its reply and, once asked, checks the server at every load.
class LearningLiveTab : public AsyncValueView<LiveOverview>
{
    Q_OBJECT

public:
    explicit LearningLiveTab(QWidget *parent = nullptr);
    ~LearningLiveTab() override;

    /// Every load asks the server to check the video server.
    [[nodiscard]] bool checking() const { return m_check; }
    /// Sets the check for the tab's life and loads again.
    void checkServer();

private:
    QWidget *build(const LiveOverview &reply);
    /// Reads afresh, the spinner showing until the reply comes.
    void load();

    bool m_check = false;
};
