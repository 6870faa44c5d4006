/*
 * Runs a chat with the server's assistant: it loads the index, shows one conversation, and adds
 * questions and replies to it as bubbles. Quick question chips and the composer both end in send,
 * while opening, starting and booting all end in showConversation. Three members tie the
 * asynchronous work together: m_openId says which conversation replies may be added to,
 * m_showTicket which load may still be shown, and m_sending whether a message is on its way. The
 * screen can be destroyed while a request runs, so the coroutines hold a QPointer to it and test
 * that after waiting before they touch a member.
 */
#include "features/admin/assistant/ai_assistant_screen.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "data/admin/ai_assistant_repository.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/assistant/ai_bubble.h"
#include "features/admin/assistant/ai_history_sheet.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/chat_composer.h"
#include "widgets/pages/surface_page.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/spinner.h"
#include "widgets/text/labels.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace ai_assistant_screen {

const QString kIntroduction = QStringLiteral(
    "Ask about orders, payments, users, accounts, subscriptions, errors or the database. "
    "Swahili or English both work.");

QCoro::Task<> nothing()
{
    // The view's retry callback must return a task in both cases, so this one finishes at once
    // when there is nothing to retry.
    co_return;
}

} // namespace ai_assistant_screen

AiAssistantScreen::AiAssistantScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("AI Assistant"), parent)
    , m_chat(new QWidget)
    , m_scroll(new QScrollArea)
    , m_list(new QWidget)
    , m_column(new QVBoxLayout(m_list))
    , m_intro(labels::styled(
          ai_assistant_screen::kIntroduction, { 14, QFont::Normal, ThemeColors::secondary }))
    , m_replySpinner(new Spinner(22))
    , m_chatLayout(new QVBoxLayout(m_chat))
    , m_composer(new ChatComposer)
    , m_scrollAnimation(new QVariantAnimation(this))
{
    // Members are initialised in the order the header declares them. m_list must stay declared
    // before m_column, and m_chat before m_chatLayout, because each layout is installed on its
    // widget as it is created.
    setObjectName(QStringLiteral("aiAssistant"));
    QToolButton *history = addIconAction(QStringLiteral("history"), QStringLiteral("History"));
    history->setObjectName(QStringLiteral("showHistory"));
    connect(history, &QToolButton::clicked, this, &AiAssistantScreen::showHistory);
    QToolButton *fresh = addIconAction(QStringLiteral("add_comment"), QStringLiteral("New chat"));
    fresh->setObjectName(QStringLiteral("newChat"));
    connect(fresh, &QToolButton::clicked, this, &AiAssistantScreen::newConversation);

    // "Retry" starts over; there is nothing else to refresh.
    m_view = new AsyncValueViewBase(
        [this] { return m_failed ? boot() : ai_assistant_screen::nothing(); });
    setBody(new SurfacePage(m_view));

    m_column->setContentsMargins(0, 12, 0, 12);
    m_column->setSpacing(4);
    m_intro->setObjectName(QStringLiteral("introduction"));
    m_intro->setContentsMargins(16, 4, 16, 8);
    m_column->addWidget(m_intro);
    auto *spinnerRow = new QWidget;
    auto *spinnerLayout = new QHBoxLayout(spinnerRow);
    spinnerLayout->setContentsMargins(20, 4, 12, 4);
    spinnerLayout->addWidget(m_replySpinner);
    spinnerLayout->addStretch(1);
    m_replySpinner->setObjectName(QStringLiteral("replySpinner"));
    m_replySpinner->hide();
    // This row and the stretch must stay the last two items, because appendBubble inserts at
    // count() - 2. With the introduction and three bubbles the column holds six items, so the next
    // bubble goes in at index 4, just above the spinner.
    m_column->addWidget(spinnerRow);
    m_column->addStretch(1);
    m_list->setAutoFillBackground(false);
    m_scroll->setObjectName(QStringLiteral("assistantMessages"));
    m_scroll->setWidget(m_list);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);

    m_chatLayout->setContentsMargins(0, 0, 0, 0);
    m_chatLayout->setSpacing(0);
    m_chatLayout->addWidget(m_scroll, 1);
    m_composer->attachButton()->hide();
    m_composer->field()->setPlaceholderText(QStringLiteral("Ask anything..."));
    m_composer->field()->setAccessibleName(QStringLiteral("Question"));
    connect(m_composer, &ChatComposer::sendRequested, this, &AiAssistantScreen::sendComposer);
    m_chatLayout->addWidget(m_composer);
    m_view->keep(m_chat);
    // Called with no questions yet so that m_chips is never null when setSending uses it. It must
    // follow the adding of the scroll area and the composer, since the bar is inserted at index 1,
    // between them.
    showQuickQuestions();

    m_scrollAnimation->setDuration(int(kScrollDuration.count()));
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // The animation runs over a fraction and not over pixels, so the target can move while it
    // plays.
    m_scrollAnimation->setStartValue(0.0);
    m_scrollAnimation->setEndValue(1.0);
    // Toward the end as it is at each step, so rows laid out meanwhile are reached too.
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        QScrollBar *bar = m_scroll->verticalScrollBar();
        // From 200 with a maximum of 1000, a fraction of 0.5 gives 600. If the maximum has grown
        // to 1200 by the last step, the bar still ends at 1200.
        bar->setValue(m_scrollFrom + int((bar->maximum() - m_scrollFrom) * t.toDouble()));
    });

    // The task is not awaited: a QCoro task starts at once, runs to its first suspension and
    // carries on from the event loop. boot catches load failures itself, as no caller is there to
    // receive them.
    boot();
}

AiAssistantScreen::~AiAssistantScreen() = default;

QCoro::Task<> AiAssistantScreen::boot()
{
    QPointer<AiAssistantScreen> self(this);
    m_failed = false;
    m_view->showLoading();
    std::exception_ptr failure;
    // Taken before the index is requested. If this is 3 and the user starts a new chat meanwhile,
    // the ticket becomes 4 and the automatic open below is skipped.
    const quint64 before = m_showTicket;
    try {
        co_await loadIndex();
        // A conversation the user asked for meanwhile is not replaced by the newest stored.
        if (self && self->m_showTicket == before) {
            // The first entry is the one opened, so the order of the index decides which
            // conversation appears.
            if (!self->m_conversations.empty()) {
                co_await self->open(self->m_conversations.front().id);
            } else {
                co_await self->start();
            }
        }
    } catch (...) {
        // Kept for later so that the test for a destroyed screen comes before both the error and
        // the success path.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        self->m_failed = true;
        self->m_view->showError(failure);
        co_return;
    }
    // Also reached when the user's own choice overtook the automatic one, since the loading state
    // still has to give way to the chat.
    self->showChat();
}

QCoro::Task<> AiAssistantScreen::loadIndex()
{
    QPointer<AiAssistantScreen> self(this);
    AiAssistantRepository &api = providers().read(aiAssistantApiProvider);
    AiAssistantIndex index = co_await api.index();
    // A failed request throws past this point, so the old questions and conversations stay and the
    // caller deals with the error.
    if (self) {
        self->m_quick = std::move(index.quickQuestions);
        self->m_conversations = std::move(index.conversations);
        self->showQuickQuestions();
    }
}

QCoro::Task<> AiAssistantScreen::open(qint64 id)
{
    QPointer<AiAssistantScreen> self(this);
    AiAssistantRepository &api = providers().read(aiAssistantApiProvider);
    // Opening 7 and then 9 gives them tickets 1 and 2. If the answer for 7 arrives last, it finds
    // 2 in m_showTicket and is dropped, so the latest choice stays on screen.
    const quint64 ticket = ++m_showTicket;
    AiConversation conversation = co_await api.conversation(id);
    if (self && self->m_showTicket == ticket) {
        self->showConversation(id, conversation.title, std::move(conversation.messages));
    }
}

QCoro::Task<> AiAssistantScreen::start()
{
    QPointer<AiAssistantScreen> self(this);
    AiAssistantRepository &api = providers().read(aiAssistantApiProvider);
    // Shares the counter with open, so a start can overtake an open and the other way round.
    const quint64 ticket = ++m_showTicket;
    const AiNewConversation started = co_await api.start();
    if (self && self->m_showTicket == ticket) {
        self->showConversation(started.id, started.title, {});
    }
}

void AiAssistantScreen::showConversation(
    qint64 id, const QString &title, std::vector<AiMessage> messages)
{
    m_openId = id;
    setTitle(title);
    for (AiBubble *bubble : m_list->findChildren<AiBubble *>(Qt::FindDirectChildrenOnly)) {
        // Deleted at once and not with deleteLater, so the column's item count is already right
        // when the new bubbles are inserted. findChildren returns a list of its own, which the
        // deletions do not disturb.
        delete bubble;
    }
    m_messages.clear();
    for (const AiMessage &message : messages) {
        appendBubble(message);
    }
    // Needed for a conversation without messages, where appendBubble is not called and the
    // introduction has to come back.
    m_intro->setVisible(m_messages.empty());
    // A load that works ends a failed start.
    if (m_failed) {
        m_failed = false;
        showChat();
    }
    toBottom();
}

void AiAssistantScreen::showChat()
{
    m_view->showData(m_chat);
}

void AiAssistantScreen::appendBubble(const AiMessage &message)
{
    // m_messages and the bubbles grow together here and are emptied together in showConversation.
    // The message must be recorded before the introduction's visibility is worked out from the
    // list.
    m_messages.push_back(message);
    // Before the reply's spinner and the stretch.
    m_column->insertWidget(m_column->count() - 2, new AiBubble(message, m_list));
    m_intro->setVisible(m_messages.empty());
}

void AiAssistantScreen::showQuickQuestions()
{
    // Deleting the old bar also takes it out of the layout, so index 1 is again the place between
    // messages and composer. Calling this from the bar's own callback would destroy it while it
    // handles the tap.
    delete m_chips;
    AdminFilterOptions options;
    for (const AiQuickQuestion &question : m_quick) {
        options.append({ question.id, question.label });
    }
    // No chip is ever chosen: a tap sends its question.
    m_chips = new AdminFilterBar(options, std::nullopt, [this](const AdminFilterKey &key) {
        for (const AiQuickQuestion &question : m_quick) {
            // A missing key equals no id, so it sends nothing. The label becomes the visible
            // question and the id goes along with it.
            if (key == question.id) {
                send(question.label, question.id);
                return;
            }
        }
    });
    m_chips->setObjectName(QStringLiteral("quickQuestions"));
    m_chips->setVisible(!m_quick.empty());
    // The history can reload the index while a reply is awaited, so a new bar has to take over the
    // current busy state.
    m_chips->setEnabled(!m_sending);
    m_chatLayout->insertWidget(1, m_chips);
    m_intro->setVisible(m_messages.empty());
}

void AiAssistantScreen::sendComposer()
{
    const QString text = m_composer->text();
    // Repeats the conditions of send because the composer is cleared first: a text that send then
    // refused would be lost.
    if (!m_openId || text.trimmed().isEmpty() || m_sending) {
        return; // what was typed stays
    }
    m_composer->clear();
    send(text);
}

void AiAssistantScreen::send(const QString &text, const std::optional<QString> &questionId)
{
    const QString trimmed = text.trimmed();
    if (!m_openId || trimmed.isEmpty() || m_sending) {
        return;
    }
    // Copied now, because m_openId may name another conversation by the time the reply arrives.
    const qint64 id = *m_openId;
    // Set before the request starts, so a second tap or Enter is turned away by the m_sending test
    // above.
    setSending(true);
    // The question appears without waiting for the server and stays if the request fails, with the
    // error in a bubble of its own.
    appendBubble({ .role = QStringLiteral("user"), .content = trimmed });
    toBottom();
    QPointer<AiAssistantScreen> self(this);
    AiAssistantRepository *api = &providers().read(aiAssistantApiProvider);
    // A reply for a conversation no longer open belongs to that one, not to the one shown.
    actions::run(this,
        [self, api, id, trimmed, questionId]() -> QCoro::Task<> {
            const AiReply reply = co_await api->ask(id, trimmed, questionId);
            if (!self || self->m_openId != id) {
                co_return;
            }
            self->appendBubble({ .role = QStringLiteral("assistant"), .content = reply.content });
            // The title changes only when the reply carries one.
            if (reply.conversationTitle) {
                self->setTitle(*reply.conversationTitle);
            }
        },
        { .setBusy =
                [self](bool busy) {
                    // Only the end matters, as the busy state was set above. It is cleared
                    // whichever conversation is open, otherwise switching away during a request
                    // would leave the composer blocked.
                    if (!busy && self) {
                        self->setSending(false);
                        self->toBottom();
                    }
                },
            .onError =
                [self, id](const QString &message, const ApiException *) {
                    // An error for a conversation no longer shown adds no bubble. One that is
                    // shown lives only in this screen's list and goes when showConversation next
                    // refills it.
                    if (self && self->m_openId == id) {
                        self->appendBubble({ .role = QStringLiteral("assistant"),
                            .content = QStringLiteral("Error: ") + message });
                    }
                } });
}

void AiAssistantScreen::newConversation()
{
    QPointer<AiAssistantScreen> self(this);
    actions::run(this, [self]() -> QCoro::Task<> {
        if (self) {
            co_await self->start();
        }
    });
}

void AiAssistantScreen::openConversation(qint64 id)
{
    QPointer<AiAssistantScreen> self(this);
    actions::run(this, [self, id]() -> QCoro::Task<> {
        if (self) {
            co_await self->open(id);
        }
    });
}

void AiAssistantScreen::showHistory()
{
    QPointer<AiAssistantScreen> self(this);
    actions::run(this, [self]() -> QCoro::Task<> {
        if (!self) {
            co_return;
        }
        // Reloading first makes the sheet list what the server holds now, and it refreshes the
        // quick questions too.
        co_await self->loadIndex();
        if (!self) {
            co_return;
        }
        const QVariant picked = co_await BottomSheet::open(
            self, new AiHistorySheet(self->m_conversations, self->m_openId));
        const std::optional<AiHistorySheet::Answer> answer = AiHistorySheet::answerOf(picked);
        // The screen may have gone while the sheet was open, and a sheet that gives no answer
        // changes nothing.
        if (!self || !answer) {
            co_return;
        }
        if (answer->remove) {
            self->deleteConversation(answer->id);
        } else {
            // Awaited here so that a failed load is handled by this same action, while a deletion
            // starts an action of its own.
            co_await self->open(answer->id);
        }
    });
}

void AiAssistantScreen::deleteConversation(qint64 id)
{
    QPointer<AiAssistantScreen> self(this);
    AiAssistantRepository *api = &providers().read(aiAssistantApiProvider);
    actions::run(this, [self, api, id]() -> QCoro::Task<> {
        // If the removal throws, the lines below do not run and the open conversation stays as it
        // is.
        co_await api->remove(id);
        if (self && self->m_openId == id) {
            // Booting reads the index again and picks the next conversation. For one that is not
            // open nothing is reloaded here, as showHistory fetches the list afresh before showing
            // it.
            self->boot();
        }
    });
}

void AiAssistantScreen::setSending(bool sending)
{
    // There is one flag for the whole screen and not one for each conversation, so composer, chips
    // and spinner must change together with it.
    m_sending = sending;
    m_composer->setSending(sending);
    m_chips->setEnabled(!sending);
    m_replySpinner->setVisible(sending);
}

void AiAssistantScreen::toBottom()
{
    // Once the rows just added are laid out.
    QTimer::singleShot(0, m_scroll, [this] {
        // While the view shows loading or an error the message list is hidden, and there is
        // nothing to scroll.
        if (!m_scroll->isVisible()) {
            return;
        }
        m_scrollAnimation->stop();
        // Starts from where the bar is now, so a second message during a scroll continues without
        // a jump back. It must be set before start(), because the animation's steps read it.
        m_scrollFrom = m_scroll->verticalScrollBar()->value();
        m_scrollAnimation->start();
    });
}
