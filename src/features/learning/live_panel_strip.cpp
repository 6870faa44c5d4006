/*
 * Builds the strip below the stage: a header with title, counts and close button over a body that
 * shows a spinner, the open tab's panel or an empty page. Every change of tab, panel or feed ends
 * in showBody(), which picks the page from m_hasFeed, m_tab and m_panels. Feed and busy state go
 * to the registered panels whether they are visible or not, so changing tabs needs no catching up.
 */
#include "features/learning/live_panel_strip.h"

#include "models/live_class.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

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
    // A plain QWidget paints its palette's Window colour only with auto-fill on; without this the
    // rule would not show.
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

    // Runs last because it writes the title and calls showBody(), which needs both pages already
    // in m_body.
    setTab(m_tab);
}

void LivePanelStrip::setPanel(LivePanelTab tab, LivePanel *panel)
{
    // Deleting the earlier panel also takes it out of m_body, as Qt removes a destroyed widget
    // from its layout.
    if (LivePanel *earlier = m_panels[tab]) {
        delete earlier;
    }
    m_panels[tab] = panel;
    // The stacked widget becomes the panel's parent and so its owner.
    m_body->addWidget(panel);
    showBody();
}

void LivePanelStrip::setTab(LivePanelTab tab)
{
    m_tab = tab;
    m_title->setText(livePanelTitle(tab));
    showBody();
}

// A null feed blanks the counts and brings the spinner back, while the panels keep the last feed
// they were given. With 2 hands and 3 open questions the counts read "2 hands · 3 open".
void LivePanelStrip::setFeed(const LiveRoomFeed *feed)
{
    m_hasFeed = feed != nullptr;
    m_counts->setText(feed ? QString::number(feed->hands) + QStringLiteral(" hands · ")
                + QString::number(feed->questionsOpen) + QStringLiteral(" open")
                           : QString());
    if (feed) {
        for (const auto &[tab, panel] : m_panels) {
            if (panel) {
                panel->setFeed(*feed);
            }
        }
    }
    showBody();
}

void LivePanelStrip::setBusy(bool busy)
{
    for (const auto &[tab, panel] : m_panels) {
        if (panel) {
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

void LivePanelStrip::showBody()
{
    if (!m_hasFeed) {
        m_body->setCurrentWidget(m_spinner);
        return;
    }
    // Uses find() and not operator[], so asking for a tab without a panel adds no null entry to
    // the map.
    const auto panel = m_panels.find(m_tab);
    m_body->setCurrentWidget(
        panel != m_panels.end() && panel->second ? static_cast<QWidget *>(panel->second) : m_empty);
}
