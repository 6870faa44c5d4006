#pragma once

#include "features/admin/learning/learning_overview_watch.h"
#include "widgets/lists/tabbed_lists_page.h"

#include <QList>

class QAction;
class QToolButton;

/// One tab of the learning admin: its label, how its page is made and whether it is kept.
struct LearningTab
{
    QString label;
    TabbedListsPage::MakePage make;
    TabbedListsPage::TabLife life = TabbedListsPage::TabLife::kept;
};

/// The extras' tabs, shown after "Categories"; each keeps its page across tab switches.
[[nodiscard]] QList<LearningTab> learningExtrasTabs();

/// "Learning admin": courses, categories, the extras and, for admins the server lets see it,
/// the trash, on tabs that follow the overview; a settings menu for guest links of live classes.
class AdminLearningScreen : public TabbedListsPage
{
    Q_OBJECT

public:
    explicit AdminLearningScreen(QWidget *parent = nullptr);
    ~AdminLearningScreen() override;

    [[nodiscard]] QToolButton *settingsButton() const { return m_settings; }
    [[nodiscard]] QAction *guestLinksAction() const { return m_guestLinks; }

private:
    void follow();
    void buildTabs(bool withTrash);
    void switchGuestLinks();

    QToolButton *m_settings;
    QAction *m_guestLinks;
    bool m_withTrash = false;
    // Last: it may call follow() as soon as it is made.
    LearningOverviewWatch m_overview;
};
