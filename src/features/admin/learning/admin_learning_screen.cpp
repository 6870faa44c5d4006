/*
 * Shows the learning tabs and a settings menu that both follow the learning overview. The watch
 * calls follow(), which sets the settings button and the tick and rebuilds the tabs when the right
 * to the trash changes. switchGuestLinks() asks the server for the opposite setting and has the
 * overview reloaded, so the new state comes back through follow().
 */
#include "features/admin/learning/admin_learning_screen.h"

#include "data/admin/admin_learning_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/learning/learning_attendance_tab.h"
#include "features/admin/learning/learning_categories_tab.h"
#include "features/admin/learning/learning_courses_tab.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/admin/learning/learning_instructors_tab.h"
#include "features/admin/learning/learning_live_tab.h"
#include "features/admin/learning/learning_progress_tab.h"
#include "features/admin/learning/learning_topics_tab.h"
#include "features/admin/learning/learning_trash_tab.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

// No entry names a life, so each takes the default of LearningTab, while buildTabs() adds its own
// tabs as fresh.
QList<LearningTab> learningExtrasTabs()
{
    return { { QStringLiteral("Topics"), [] { return new LearningTopicsTab; } },
        { QStringLiteral("Live"), [] { return new LearningLiveTab; } },
        { QStringLiteral("Attendance"), [] { return new LearningAttendanceTab; } },
        { QStringLiteral("Progress"), [] { return new LearningProgressTab; } },
        { QStringLiteral("Instructors"), [] { return new LearningInstructorsTab; } } };
}

AdminLearningScreen::AdminLearningScreen(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Learning admin"), QStringLiteral("learning"), parent)
    , m_settings(new QToolButton)
    , m_guestLinks(new QAction(QStringLiteral("Guest links for live classes"), this))
    , m_overview([this] { follow(); })
{
    m_settings->setObjectName(QStringLiteral("learningSettings"));
    m_settings->setToolTip(QStringLiteral("Settings"));
    m_settings->setAccessibleName(QStringLiteral("Settings"));
    m_settings->setIcon(Icons::icon(u"tune", ThemeColors::onSurface));
    m_settings->setAutoRaise(true);
    m_settings->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_settings);
    m_guestLinks->setObjectName(QStringLiteral("guestLinks"));
    m_guestLinks->setCheckable(true);
    menu->addAction(m_guestLinks);
    m_settings->setMenu(menu);
    // Listens to triggered, which setChecked() does not emit. With toggled, follow() setting the
    // tick would itself send a request.
    connect(m_guestLinks, &QAction::triggered, this, [this] { switchGuestLinks(); });
    addAction(m_settings);

    // follow() builds tabs only on a change, so without this call a page with no right to the
    // trash would stay empty. If the watch already built them with "Trash", this resets
    // m_withTrash and follow() adds that tab again.
    buildTabs(false);
    follow();
}

AdminLearningScreen::~AdminLearningScreen() = default;

// A missing overview counts as no rights: no settings button, no tick and no "Trash".
void AdminLearningScreen::follow()
{
    const auto &overview = m_overview.overview();
    const bool rooms = overview && overview->canManageRooms;
    m_settings->setVisible(rooms);
    m_guestLinks->setChecked(overview && overview->guestLinks);
    const bool withTrash = overview && overview->canTrash;
    // A rebuild drops the pages and jumps to the first tab, so an overview that reloads with the
    // same right must leave the user's tab alone.
    if (withTrash != m_withTrash) {
        buildTabs(withTrash);
    }
}

void AdminLearningScreen::buildTabs(bool withTrash)
{
    m_withTrash = withTrash;
    clearTabs();
    addTab(
        QStringLiteral("Courses"), [] { return new LearningCoursesTab; }, TabLife::fresh);
    addTab(
        QStringLiteral("Categories"), [] { return new LearningCategoriesTab; }, TabLife::fresh);
    for (const LearningTab &tab : learningExtrasTabs()) {
        addTab(tab.label, tab.make, tab.life);
    }
    if (withTrash) {
        addTab(
            QStringLiteral("Trash"), [] { return new LearningTrashTab; }, TabLife::fresh);
    }
    showTab(0);
}

void AdminLearningScreen::switchGuestLinks()
{
    const auto &overview = m_overview.overview();
    // The tick follows the overview, not the click: it changes once the server agreed.
    m_guestLinks->setChecked(overview && overview->guestLinks);
    if (!overview) {
        return;
    }
    // The wanted value is the opposite of the overview's, not the tick's: with guestLinks false,
    // true is sent. It is fixed before sending, so a reload in between cannot turn it round.
    AdminAction(this)
        .refresh({ adminLearningOverviewProvider })
        .send([enabled = !overview->guestLinks] {
            return learning_feedback::worded(
                providers().read(adminLearningRepositoryProvider).setGuestLinks(enabled));
        });
}
