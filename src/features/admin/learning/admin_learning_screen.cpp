#include "features/admin/learning/admin_learning_screen.h"

#include "data/admin_learning_api.h"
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
#include "widgets/placeholder_page.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

QList<LearningTab> learningExtrasTabs()
{
    QList<LearningTab> tabs;
    for (const char *label : { "Topics", "Live", "Attendance", "Progress", "Instructors" }) {
        const QString name = QString::fromLatin1(label);
        if (name == QLatin1String("Topics")) {
            tabs.append({ name, [] { return new LearningTopicsTab; } });
        } else if (name == QLatin1String("Live")) {
            tabs.append({ name, [] { return new LearningLiveTab; } });
        } else if (name == QLatin1String("Attendance")) {
            tabs.append({ name, [] { return new LearningAttendanceTab; } });
        } else if (name == QLatin1String("Progress")) {
            tabs.append({ name, [] { return new LearningProgressTab; } });
        } else if (name == QLatin1String("Instructors")) {
            tabs.append({ name, [] { return new LearningInstructorsTab; } });
        } else {
            tabs.append({ name, [name] { return new PlaceholderPage(name); } });
        }
    }
    return tabs;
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
    connect(m_guestLinks, &QAction::triggered, this, [this] { switchGuestLinks(); });
    addAction(m_settings);

    buildTabs(false);
    follow();
}

AdminLearningScreen::~AdminLearningScreen() = default;

void AdminLearningScreen::follow()
{
    const auto &overview = m_overview.overview();
    const bool rooms = overview && overview->canManageRooms;
    m_settings->setVisible(rooms);
    m_guestLinks->setChecked(overview && overview->guestLinks);
    const bool withTrash = overview && overview->canTrash;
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
    const bool enabled = !overview->guestLinks;
    QPointer<AdminLearningScreen> self(this);
    ProviderContainer *container = &providers();
    learning_feedback::run(this, [self, container, enabled]() -> QCoro::Task<> {
        const QString notice
            = co_await container->read(adminLearningRepositoryProvider).setGuestLinks(enabled);
        learning_feedback::tell(self.data(), notice);
        container->invalidate(adminLearningOverviewProvider);
    });
}
