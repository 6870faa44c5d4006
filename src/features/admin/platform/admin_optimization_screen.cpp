/*
 * Shows the latest database scan with a card for each recommendation, and sends the admin's
 * decisions to the server. The constructor watches optimizationProvider, and build makes the whole
 * content anew from each state it is given. Every button leads to action(), which supplies the
 * busy handling, the notice and the reload; the reload brings a new state and so a new build.
 * m_busy and m_buttons tie these together: setBusy disables the current buttons, and build applies
 * the busy state to those it has just made.
 */
#include "features/admin/platform/admin_optimization_screen.h"

#include "data/admin/admin_platform_repository.h"
#include "features/admin/platform/platform_reply.h"
#include "features/admin/platform/recommendation_card.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/busy_line.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace admin_optimization_screen {

constexpr int kMaxWidth = 900;

QWidget *summary(const OptimizationScan &scan)
{
    // The values are joined as the text they arrive in, giving for example "12 tables · 3400 rows
    // · 8 MB" and, on the next line, "Could free about 2 MB".
    const QString text = scan.totalTables + QStringLiteral(" tables · ") + scan.totalRows
        + QStringLiteral(" rows · ") + scan.totalSizeMb + QStringLiteral(" MB") + u'\n'
        + QStringLiteral("Could free about ") + scan.estimatedRecoveryMb + QStringLiteral(" MB");
    QLabel *label = labels::styled(text, { 13, QFont::Normal, ThemeColors::body });
    label->setObjectName(QStringLiteral("scanSummary"));
    auto *card = new QuibCard(label, 16);
    card->setObjectName(QStringLiteral("scanCard"));
    return card;
}

} // namespace admin_optimization_screen

AdminOptimizationScreen::AdminOptimizationScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("AI database optimization"), parent)
    , m_busyLine(new BusyLine)
{
    setObjectName(QStringLiteral("adminOptimization"));
    m_busyLine->setObjectName(QStringLiteral("actionBusyLine"));
    m_busyLine->hide();
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_busyLine);
    // The busy line has to exist before this call, because build runs setBusy, which shows or
    // hides it.
    m_view = watchAsync(
        page, optimizationProvider, [this](const OptimizationState &state) { return build(state); },
        refreshOf(optimizationProvider));
    layout->addWidget(m_view, 1);
    addAction(m_view->makeRefreshButton(this));
    setBody(page);
}

AdminOptimizationScreen::~AdminOptimizationScreen() = default;

QList<QAbstractButton *> AdminOptimizationScreen::buttons() const
{
    QList<QAbstractButton *> shown;
    for (const QPointer<QAbstractButton> &button : m_buttons) {
        // The list holds QPointers, which turn null when their button is destroyed, so buttons of
        // content already taken down are left out.
        if (button) {
            shown.append(button);
        }
    }
    return shown;
}

QWidget *AdminOptimizationScreen::build(const OptimizationState &state)
{
    namespace card = recommendation_card;
    using C = ThemeColors;
    // Forgets the buttons of the previous build, so that setBusy and buttons() deal with the new
    // content alone.
    m_buttons.clear();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    if (state.supported) {
        auto *scan = new QuibButton(
            QStringLiteral("Run a new scan"),
            [this] {
                action().send([api = &providers().read(adminPlatformApiProvider)] {
                    return platform_reply::said(api->scan());
                });
            },
            QuibVariant::primary, QStringLiteral("search"), false, true);
        scan->setObjectName(QStringLiteral("runScan"));
        column->addWidget(scan);
        m_buttons.append(scan);
    } else {
        // This card takes the place of the scan button. The scan is tested separately below, so a
        // state that is unsupported but still carries one shows both.
        QLabel *needs = labels::styled(
            QStringLiteral("The scan needs the MySQL database (it works on the live server)."),
            { 14, QFont::Normal, C::body });
        auto *notSupported = new QuibCard(needs, 16);
        notSupported->setObjectName(QStringLiteral("needsMySql"));
        column->addWidget(notSupported);
    }

    if (state.scan) {
        column->addWidget(admin_optimization_screen::summary(*state.scan));
        if (state.scan->recommendations.empty()) {
            QLabel *healthy
                = labels::styled(QStringLiteral("No recommendations. The database looks healthy."),
                    { 14, QFont::Normal, C::secondary });
            healthy->setObjectName(QStringLiteral("healthy"));
            column->addWidget(healthy);
        }
        QList<QAbstractButton *> made;
        for (const OptimizationRecommendation &recommendation : state.scan->recommendations) {
            // These run on a later click, when the state that `recommendation` refers to may be
            // gone, so they hold copies. Approving needs the id alone; running and rejecting pass
            // the whole recommendation on.
            const card::Actions actions { .approve
                =
                    [this, id = recommendation.id] {
                        action().send([api = &providers().read(adminPlatformApiProvider), id] {
                            return platform_reply::said(api->approve(id));
                        });
                    },
                .run = [this, recommendation] { execute(recommendation); },
                .reject = [this, recommendation] { reject(recommendation); } };
            QWidget *shown = card::make(recommendation, actions, made);
            shown->setObjectName(QStringLiteral("recommendation"));
            column->addWidget(shown);
        }
        for (QAbstractButton *button : std::as_const(made)) {
            m_buttons.append(button);
        }
    }
    // Takes up the spare height, so that a short list of cards stays at the top.
    column->addStretch(1);
    // Buttons made while an action runs wait for it like the others.
    setBusy(m_busy);
    return new SurfacePage(new ScrollColumn(content, admin_optimization_screen::kMaxWidth));
}

AdminAction AdminOptimizationScreen::action()
{
    // Nothing is sent from here: the caller adds its own question, if it has one, and then the
    // request. The refresh makes the page show the server's new state, so no code here changes a
    // card's status by hand.
    AdminAction shared(this);
    shared.busy([this](bool busy) { setBusy(busy); })
        .notice(QStringLiteral("Saved."))
        .refresh({ optimizationProvider });
    return shared;
}

void AdminOptimizationScreen::execute(const OptimizationRecommendation &recommendation)
{
    // Running changes data, so it is the one action here with a confirmation, in the danger style.
    // For the table "users" the title reads "Run on users?", and the message includes the
    // statement when there is one.
    action()
        .confirm({ .title = QStringLiteral("Run on ") + recommendation.table + u'?',
            .message = recommendation_card::runQuestion(recommendation),
            .confirmLabel = QStringLiteral("Run"),
            .variant = QuibVariant::danger })
        .send([api = &providers().read(adminPlatformApiProvider), id = recommendation.id] {
            return platform_reply::said(api->execute(id));
        });
}

void AdminOptimizationScreen::reject(const OptimizationRecommendation &recommendation)
{
    // The reason may be left blank, and whatever was entered goes to the server with the id.
    action()
        .reason(QStringLiteral("Reject"), QStringLiteral("Reject recommendation"),
            { .required = false })
        .sendText([api = &providers().read(adminPlatformApiProvider), id = recommendation.id](
                      QString reason) { return platform_reply::said(api->reject(id, reason)); });
}

void AdminOptimizationScreen::setBusy(bool busy)
{
    // Remembered as well as applied, because a reload can build new buttons while an action is
    // still running, and build reads this to disable them too.
    m_busy = busy;
    m_busyLine->setVisible(busy);
    for (const QPointer<QAbstractButton> &button : std::as_const(m_buttons)) {
        if (button) {
            button->setEnabled(!busy);
        }
    }
}
