#pragma once

#include "features/learning/rooms/live_panel_strip.h"
#include "models/member/live_class.h"
#include "widgets/lists/positional_list_model.h"

class LiveComposer;
class LiveMessageList;
class QStackedWidget;

/// The chat and the questions: one panel for both tabs, each with its own list (at its bottom
/// the newest message), and the screen's composer under them.
class LiveMessagePanel : public LivePanel
{
    Q_OBJECT

public:
    /// `composer` belongs to the screen; the panel only places and labels it.
    explicit LiveMessagePanel(LiveComposer *composer, QWidget *parent = nullptr);

    void setFeed(const LiveRoomFeed &feed) override;
    void showTab(LivePanelTab tab) override;
    /// A send is under way: the composer waits.
    void setSending(bool sending);

    [[nodiscard]] bool showsQuestions() const { return m_questions; }
    [[nodiscard]] LiveMessageList *list(bool questions) const;
    [[nodiscard]] const PositionalListModel<LiveRoomMessage> &model(bool questions) const;

private:
    void renderComposer();

    LiveComposer *m_composer;
    PositionalListModel<LiveRoomMessage> m_chat;
    PositionalListModel<LiveRoomMessage> m_asked;
    QStackedWidget *m_pages;
    QStackedWidget *m_chatPage;
    QStackedWidget *m_questionPage;
    bool m_questions = false;
    bool m_sending = false;
    bool m_chatEnabled = true;
    bool m_questionsEnabled = true;
};
