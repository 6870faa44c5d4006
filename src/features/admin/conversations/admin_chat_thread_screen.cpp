/*
 * Shows one support conversation, polls it for news and sends the team's replies. The poller runs
 * load(), which passes its answer to apply(); send() posts a reply, and appendReply() adds it to
 * the same model without waiting for a reload. The two can overlap, so loads carry ticket numbers,
 * and an answer asked for before the latest reply was stored is dropped. showBody() then picks
 * spinner, empty text or list from the shared state.
 */
#include "features/admin/conversations/admin_chat_thread_screen.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/poller.h"
#include "data/admin/admin_repository.h"
#include "features/kit/chat_bubble_delegate.h"
#include "features/kit/chat_message_model.h"
#include "theme/theme_colors.h"
#include "widgets/forms/chat_composer.h"
#include "widgets/lists/chat_list_view.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_text.h"
#include "widgets/spinner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

AdminChatThreadScreen::AdminChatThreadScreen(qint64 conversationId, const QString &title,
    std::chrono::milliseconds refreshInterval, QWidget *parent)
    : PageScaffold(title, parent)
    , m_conversationId(conversationId)
    , m_model(new ChatMessageModel(this))
    , m_poller(new Poller(
          refreshInterval, [this] { return load(); }, this))
{
    setObjectName(QStringLiteral("adminChatThread"));
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_body = new QStackedWidget(page);
    m_body->setAutoFillBackground(true);
    QPalette surface = m_body->palette();
    surface.setColor(QPalette::Window, ThemeColors::surface);
    m_body->setPalette(surface);
    // Must be added first: showBody() picks the spinner by index 0.
    m_body->addWidget(makeSpinnerPage(m_body));

    m_empty = new QLabel(m_body);
    m_empty->setObjectName(QStringLiteral("threadEmpty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(24, 24, 24, 24);
    quib::styleText(m_empty, 14, QFont::Normal, ThemeColors::secondary);
    m_body->addWidget(m_empty);

    m_list = chat_list::make(m_body);
    m_list->setObjectName(QStringLiteral("threadList"));
    m_list->setModel(m_model);
    auto *delegate = new ChatBubbleDelegate(m_list);
    m_list->setItemDelegate(delegate);
    // A changed message may need another bubble height; the delegate's signal makes the view lay
    // its rows out anew.
    connect(m_model, &QAbstractItemModel::dataChanged, delegate,
        [delegate](const QModelIndex &first) { Q_EMIT delegate->sizeHintChanged(first); });
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    m_composer = new ChatComposer(page);
    m_composer->attachButton()->hide();
    m_composer->field()->setPlaceholderText(QStringLiteral("Reply to customer…"));
    m_composer->field()->setAccessibleName(QStringLiteral("Reply"));
    connect(m_composer, &ChatComposer::sendRequested, this, &AdminChatThreadScreen::send);
    column->addWidget(m_composer);
    setBody(page);

    // m_loading starts true, so this shows the spinner; runNow() below then fetches at once
    // instead of after the first interval.
    showBody();
    m_poller->start();
    m_poller->runNow();
}

AdminChatThreadScreen::~AdminChatThreadScreen() = default;

const std::vector<ChatMessage> &AdminChatThreadScreen::messages() const
{
    return m_model->messages();
}

QCoro::Task<> AdminChatThreadScreen::load()
{
    QPointer<AdminChatThreadScreen> self(this);
    ProviderContainer *container = &providers();
    AdminRepository &repository = container->read(adminRepositoryProvider);
    // Taken before the request leaves, so the number tells what the answer can know, however late
    // it arrives.
    const quint64 ticket = ++m_lastTicket;
    std::optional<std::vector<ChatMessage>> loaded;
    QString failure;
    try {
        loaded = co_await repository.conversation(m_conversationId);
    } catch (...) {
        failure = describeError(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    self->m_loading = false;
    if (!loaded) {
        // With messages already shown, a failed refresh leaves them up: showBody() uses m_failure
        // just when the model is empty.
        self->m_failure = failure;
        self->showBody();
        co_return;
    }
    // apply() may drop the answer and leave m_loadedOnce false, so the flag is tested again below;
    // the next load then still counts as the first.
    const bool first = !self->m_loadedOnce;
    self->apply(std::move(*loaded), ticket);
    // Opening a thread reads it: the inbox's unread counts change.
    if (first && self->m_loadedOnce) {
        container->invalidate(adminConversationsProvider);
    }
}

void AdminChatThreadScreen::apply(std::vector<ChatMessage> messages, quint64 ticket)
{
    // If a reply is stored while load 5 runs, m_replyTicket becomes 5: answer 5 is dropped and
    // load 6 passes. Before a first reply it is 0 and tickets start at 1, so nothing is dropped.
    if (ticket <= m_replyTicket) {
        showBody();
        return; // asked before the last reply was stored: it would take that reply away
    }
    m_loadedOnce = true;
    m_failure.clear();
    QSet<qint64> shown;
    // The old ids and the scroll position are read before setMessages() replaces the list they
    // describe.
    for (const ChatMessage &message : m_model->messages()) {
        shown.insert(message.id);
    }
    const bool arrived = std::any_of(messages.begin(), messages.end(),
        [&](const ChatMessage &m) { return !shown.contains(m.id); });
    // Older messages stay readable: only news, or a list already at its end, moves it.
    const bool follow = arrived || chat_list::isAtEnd(m_list);
    m_model->setMessages(std::move(messages));
    showBody();
    if (follow) {
        chat_list::jumpToEnd(m_list);
    }
}

void AdminChatThreadScreen::send()
{
    const QString text = m_composer->text().trimmed();
    if (text.isEmpty() || m_sending) {
        return;
    }
    setSending(true);
    // Cleared at once so the next message can be typed while this one is sent; text keeps the copy
    // that onError puts back.
    m_composer->clear();
    QPointer<AdminChatThreadScreen> self(this);
    AdminRepository *repository = &providers().read(adminRepositoryProvider);
    const qint64 id = m_conversationId;
    actions::run(this,
        [self, repository, id, text]() -> QCoro::Task<> {
            ChatMessage reply = co_await repository->replyToConversation(id, text);
            if (self) {
                self->appendReply(std::move(reply));
            }
        },
        { .setBusy =
                [self](bool busy) {
                    // Sending was already switched on above, so only its end matters here.
                    if (!busy && self) {
                        self->setSending(false);
                    }
                },
            .onError =
                [self, text](const QString &message, const ApiException *) {
                    if (!self) {
                        return;
                    }
                    // What was typed meanwhile stays after the reply that failed.
                    const QString typed = self->m_composer->text();
                    // A failed "Hello" with "Still there?" typed since comes back as two lines,
                    // the failed one first.
                    self->m_composer->setText(
                        typed.isEmpty() ? text : text + QLatin1Char('\n') + typed);
                    showNotice(self, message);
                } });
}

void AdminChatThreadScreen::appendReply(ChatMessage reply)
{
    // The loads numbered so far were asked before this reply was known, so apply() will drop their
    // answers.
    m_replyTicket = m_lastTicket;
    m_model->append(std::move(reply));
    // The reply gives the list something to show even if the first load is still running, so the
    // spinner ends here.
    m_loading = false;
    showBody();
    chat_list::jumpToEnd(m_list);
}

void AdminChatThreadScreen::setSending(bool sending)
{
    m_sending = sending;
    m_composer->setSending(sending);
}

void AdminChatThreadScreen::showBody()
{
    // Loading is tested first: an empty model before the first answer does not mean an empty
    // conversation.
    if (m_loading) {
        m_body->setCurrentIndex(0);
    } else if (m_model->rowCount() == 0) {
        m_empty->setText(m_failure.isEmpty() ? QStringLiteral("No messages yet.") : m_failure);
        m_body->setCurrentWidget(m_empty);
    } else {
        m_body->setCurrentWidget(m_list);
    }
}
