/*
 * Stacks the live panels in one body under a shared header and picks which page is seen. Panels
 * are registered per tab with setPanel(); showPanel() chooses the tab and setFeed() brings the
 * data, in whatever order they come, because all three end in showBody(), which works out the page
 * from the current state. Feeds and the busy flag go to hidden panels too, so a panel is up to
 * date when its tab opens. The close button only emits closeRequested(): the strip stays open
 * until showPanel() is called.
 */
#include "features/learning/rooms/live_panel_strip.h"

#include "features/learning/live/live_panel_look.h"
#include "models/member/live_class.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/spinner.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

LivePanelStrip::LivePanelStrip(QWidget *parent)
    : QWidget(parent)
    , m_title(labels::styled({}, { 14, QFont::Bold, ThemeColors::onLive }, this))
    , m_counts(labels::styled({}, { 12, QFont::Normal, ThemeColors::liveMuted }, this))
    , m_body(new QStackedWidget(this))
    , m_spinner(new QWidget(m_body))
    , m_empty(new QWidget(m_body))
{
    setObjectName(QStringLiteral("livePanelStrip"));
    setFixedHeight(kHeight);
    setStyleSheet(live_look::panelStyleSheet());
    m_title->setObjectName(QStringLiteral("livePanelTitle"));
    m_title->setWordWrap(false);
    m_counts->setObjectName(QStringLiteral("livePanelCounts"));
    m_counts->setWordWrap(false);

    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("livePanelClose"));
    close->setIcon(Icons::icon(u"close", ThemeColors::onLive, 20));
    close->setIconSize({ 20, 20 });
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QToolButton::clicked, this, &LivePanelStrip::closeRequested);

    auto *rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette ruleColour = rule->palette();
    ruleColour.setColor(QPalette::Window, ThemeColors::liveTile);
    rule->setPalette(ruleColour);

    auto *spinner = new Spinner(28, m_spinner);
    spinner->setColor(ThemeColors::onLive);
    auto *spinnerLayout = new QVBoxLayout(m_spinner);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_body->addWidget(m_spinner);
    m_body->addWidget(m_empty);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 4, 8, 4);
    header->setSpacing(10);
    header->addWidget(m_title);
    header->addWidget(m_counts);
    header->addStretch(1);
    header->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rule);
    layout->addLayout(header);
    layout->addWidget(m_body, 1);

    m_title->setText(livePanelTitle(m_tab));
    // Starts out hidden, matching m_open; showPanel() is what makes the strip visible.
    hide();
}

// Adding the panel to the stack makes the strip its parent and so its owner. The index check lets
// one panel be registered for a second tab without being added twice.
void LivePanelStrip::setPanel(LivePanelTab tab, LivePanel *panel)
{
    m_panels[tab] = panel;
    if (m_body->indexOf(panel) < 0) {
        m_body->addWidget(panel);
    }
    showBody();
}

LivePanel *LivePanelStrip::panel(LivePanelTab tab) const
{
    // Uses find() because operator[] would insert an empty entry for a tab that has no panel, and
    // can't be called on a const map.
    const auto found = m_panels.find(tab);
    return found == m_panels.end() ? nullptr : found->second;
}

void LivePanelStrip::showPanel(bool open, LivePanelTab tab)
{
    // Has to run before m_tab is overwritten, as it looks up the panel being left. Going from chat
    // to questions while open discards the chat panel's draft, even if the same panel serves both;
    // showing chat again while it is open keeps it.
    if (m_open && (!open || tab != m_tab)) {
        if (LivePanel *leaving = panel(m_tab)) {
            leaving->discardDraft();
        }
    }
    m_open = open;
    m_tab = tab;
    m_title->setText(livePanelTitle(tab));
    showBody();
    setVisible(open);
}

void LivePanelStrip::setFeed(const LiveRoomFeed *feed)
{
    m_hasFeed = feed != nullptr;
    // With 2 hands and 3 open questions this reads "2 hands · 3 open".
    m_counts->setText(feed ? QString::number(feed->hands) + QStringLiteral(" hands · ")
                + QString::number(feed->questionsOpen) + QStringLiteral(" open")
                           : QString());
    if (feed) {
        // A panel serving two tabs is told once.
        std::set<LivePanel *> told;
        for (const auto &[tab, panel] : m_panels) {
            // insert() reports false in second for a panel already in the set, which skips the
            // repeat.
            if (panel && told.insert(panel).second) {
                panel->setFeed(*feed);
            }
        }
    }
    showBody();
}

void LivePanelStrip::setBusy(bool busy)
{
    std::set<LivePanel *> told;
    for (const auto &[tab, panel] : m_panels) {
        if (panel && told.insert(panel).second) {
            panel->setBusy(busy);
        }
    }
}

QString LivePanelStrip::title() const
{
    return m_title->text();
}

QString LivePanelStrip::counts() const
{
    return m_counts->text();
}

// A missing feed wins over everything and shows the spinner. After that a tab without a panel gets
// the blank page. showTab() is called again on every feed, not just on a change of tab, so a
// panel's override must cope with repeats.
void LivePanelStrip::showBody()
{
    if (!m_hasFeed) {
        m_body->setCurrentWidget(m_spinner);
        return;
    }
    LivePanel *shown = panel(m_tab);
    if (shown) {
        shown->showTab(m_tab);
    }
    m_body->setCurrentWidget(shown ? static_cast<QWidget *>(shown) : m_empty);
}
