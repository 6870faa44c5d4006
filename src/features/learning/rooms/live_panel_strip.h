#pragma once

#include "features/learning/rooms/live_class_rules.h"

#include <QWidget>
#include <map>

class QLabel;
class QStackedWidget;
struct LiveRoomFeed;

/// The body of one live panel. It lives as long as the screen: the strip hands it every feed
/// read and the screen's busy flag, and it updates what it shows in place.
class LivePanel : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void setFeed(const LiveRoomFeed &feed) = 0;
    virtual void setBusy(bool busy) { Q_UNUSED(busy); }
    /// The strip now shows this panel for `tab` (one panel may serve two tabs).
    virtual void showTab(LivePanelTab tab) { Q_UNUSED(tab); }
    /// The panel went out of view (another tab, or the strip closed): what was typed into its
    /// own fields or drawn and not yet sent goes.
    virtual void discardDraft() { }
};

/// The strip below the stage that shows one live panel at a time: a header with the panel's
/// title, the hand and question counts and a close button, and the panel under it (a spinner
/// until the first feed). It stays alive for the whole class; panels plug in with setPanel().
class LivePanelStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 260;

    explicit LivePanelStrip(QWidget *parent = nullptr);

    /// Takes `panel` as the body of `tab`; the same panel may serve several tabs.
    void setPanel(LivePanelTab tab, LivePanel *panel);
    /// Shows the strip open on `tab`, or hides it. The panel that leaves the view drops its
    /// draft.
    void showPanel(bool open, LivePanelTab tab);
    /// Null while no feed has been read.
    void setFeed(const LiveRoomFeed *feed);
    void setBusy(bool busy);

    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] LivePanelTab tab() const { return m_tab; }
    [[nodiscard]] LivePanel *panel(LivePanelTab tab) const;
    [[nodiscard]] QString title() const;
    /// Empty until a feed is known.
    [[nodiscard]] QString counts() const;

Q_SIGNALS:
    void closeRequested();

private:
    void showBody();

    LivePanelTab m_tab = LivePanelTab::chat;
    bool m_open = false;
    bool m_hasFeed = false;
    QLabel *m_title;
    QLabel *m_counts;
    QStackedWidget *m_body;
    QWidget *m_spinner;
    QWidget *m_empty;
    std::map<LivePanelTab, LivePanel *> m_panels;
};
