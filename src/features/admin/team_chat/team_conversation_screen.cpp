/*
 * Keeps one chat's list in step with the server: fetch() merges polled messages into the model,
 * the bubble delegate draws them, and TeamImages supplies their pictures. Sends and deletes go
 * through runOnMessage() and edits through saveEdit(); both end in replace(), so the message the
 * server returns is the one the list holds. A change copies the model's records, alters the copy
 * with place() and hands it back through showMessages(). m_sending keeps text and picture sends
 * from overlapping. Code that resumes after a request goes through a QPointer, because the screen
 * may be gone by then.
 */
#include "features/admin/team_chat/team_conversation_screen.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/poller.h"
#include "core/scaled_picture.h"
#include "data/admin/team_chat_repository.h"
#include "features/admin/admin_common.h"
#include "features/admin/team_chat/team_bubble_delegate.h"
#include "features/admin/team_chat/team_images.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/action_row.h"
#include "widgets/forms/chat_composer.h"
#include "widgets/lists/chat_list_view.h"
#include "widgets/lists/record_list_model.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/notice.h"
#include "widgets/prompts/prompt_dialog.h"

#include <QAbstractButton>
#include <QListView>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace team_conversation_screen {

// One repaint per 40 ms gives the spinners 25 frames a second.
constexpr int kSpinFrameMs = 40;

// These texts are both the labels of the rows and the results the sheet closes with; showActions()
// compares the result with kDelete, so a label and its check must change together.
const QString kEdit = QStringLiteral("Edit");
const QString kDelete = QStringLiteral("Delete");

/// The own-message sheet: a row per action, closing the sheet with its name.
QWidget *actionSheet(const QStringList &actions)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("messageActions"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    for (const QString &action : actions) {
        // Whatever is not kEdit gets the delete icon and the danger colour, so a third action
        // would need a case of its own here.
        const bool edit = action == kEdit;
        auto *row = new ActionRow(action,
            { .icon = edit ? QStringLiteral("edit") : QStringLiteral("delete_outline"),
                .iconColor = edit ? ThemeColors::tileIcon : ThemeColors::danger,
                .textColor = edit ? ThemeColors::onSurface : ThemeColors::danger },
            sheet);
        row->setObjectName(QStringLiteral("action:") + action);
        QObject::connect(row, &QAbstractButton::clicked, row,
            [row, action] { BottomSheet::closeSheetOf(row, action); });
        column->addWidget(row);
    }
    return sheet;
}

} // namespace team_conversation_screen

TeamConversationScreen::TeamConversationScreen(
    qint64 chatId, std::chrono::milliseconds pollInterval, QWidget *parent)
    : PageScaffold(QStringLiteral("Chat"), parent)
    , m_chatId(chatId)
    , m_model(new RecordListModel<TeamMessage>(
          [](const TeamMessage &message) -> QString {
              return message.sender.value_or(QString()) + QStringLiteral(": ")
                  + message.body.value_or(QString());
          },
          this))
    , m_spin(new QTimer(this))
    , m_poller(new Poller(
          pollInterval, [this] { return fetch(); }, this))
    , m_pick(new FilePick(this, &choosePictureFile))
{
    setObjectName(QStringLiteral("teamConversation"));
    TeamChatRepository *api = &providers().read(teamChatApiProvider);
    // Created before the delegate, which takes a reference to it. The fetch function holds the
    // chat id by value and does not touch the screen.
    m_images
        = new TeamImages([api, chatId](qint64 id) { return api->imageBytes(chatId, id); }, this);

    auto *page = new QWidget(this);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // surface colour set below would not show.
    page->setAutoFillBackground(true);
    QPalette surface = page->palette();
    surface.setColor(QPalette::Window, ThemeColors::surface);
    page->setPalette(surface);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_list = chat_list::make(page);
    m_list->setObjectName(QStringLiteral("teamMessages"));
    m_list->setModel(m_model);
    auto *delegate = new TeamBubbleDelegate(m_list, *m_images);
    m_list->setItemDelegate(delegate);
    // An edited or deleted message can need a bubble of another height, so the view is told to lay
    // the row out again and not just repaint it.
    connect(m_model, &QAbstractItemModel::dataChanged, delegate,
        [delegate](const QModelIndex &first) { Q_EMIT delegate->sizeHintChanged(first); });
    // A long press on a touch screen; a right click or the menu key here.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // A position over no row, as the menu key can give, falls back to the current row. The
        // message is passed on by id, not by pointer, since the records can change later.
        QModelIndex index = m_list->indexAt(at);
        if (!index.isValid()) {
            index = m_list->currentIndex();
        }
        if (const TeamMessage *message = recordAt<TeamMessage>(index)) {
            showActions(message->id);
        }
    });
    m_status = new AsyncValueViewBase({}, page);
    m_status->keep(m_list);
    m_status->showData(m_list);
    column->addWidget(m_status, 1);

    m_spin->setInterval(team_conversation_screen::kSpinFrameMs);
    // The model does not change while a spinner turns, so the viewport is repainted by hand, and
    // not at all while the list is hidden.
    connect(m_spin, &QTimer::timeout, this, [this] {
        if (m_list->isVisible()) {
            m_list->viewport()->update();
        }
    });
    // The timer runs only while some picture is still to come, so a chat with its pictures loaded
    // causes no steady repainting.
    connect(m_images, &TeamImages::waitingChanged, this, [this](bool waiting) {
        if (waiting) {
            m_spin->start();
        } else {
            m_spin->stop();
        }
    });

    m_composer = new ChatComposer(page);
    m_composer->field()->setPlaceholderText(QStringLiteral("Message"));
    QToolButton *picture = m_composer->attachButton();
    picture->setIcon(Icons::icon(u"image_outlined", ThemeColors::secondary, 24));
    picture->setToolTip(QStringLiteral("Send a picture"));
    picture->setAccessibleName(QStringLiteral("Send a picture"));
    connect(m_composer, &ChatComposer::sendRequested, this, &TeamConversationScreen::sendText);
    connect(m_composer, &ChatComposer::attachRequested, this, &TeamConversationScreen::sendImage);
    column->addWidget(m_composer);
    setBody(page);

    // Comes last because fetch() uses the list, the status view and the pictures set up above.
    // runNow() spares the user a wait of one interval before the first messages.
    m_poller->start();
    m_poller->runNow();
}

TeamConversationScreen::~TeamConversationScreen() = default;

QStringList TeamConversationScreen::actionsFor(const TeamMessage &message)
{
    using namespace team_conversation_screen;
    if (!message.mine || message.deleted) {
        return {};
    }
    return message.editable ? QStringList { kEdit, kDelete } : QStringList { kDelete };
}

const std::vector<TeamMessage> &TeamConversationScreen::messages() const
{
    return m_model->records();
}

void TeamConversationScreen::setPictureChooser(PictureChooser chooser)
{
    m_pick->setChooser(std::move(chooser));
}

QCoro::Task<> TeamConversationScreen::fetch()
{
    // The screen can be closed while the request is under way, so after the co_await members are
    // reached through `self`, once it has been checked.
    QPointer<TeamConversationScreen> self(this);
    TeamChatRepository &api = providers().read(teamChatApiProvider);
    // The first fetch takes the whole chat; the others what follows the newest fetched.
    const std::optional<qint64> after
        = m_fetchedOnce ? std::optional(m_after.value_or(0)) : std::nullopt;
    // Set before the reply, so a first fetch that fails still counts. While no message has been
    // fetched, after a failure or in an empty chat, the later polls ask for what follows id 0.
    m_fetchedOnce = true;
    m_images->retryFailed();
    TeamConversation fetched;
    try {
        fetched = co_await api.messages(m_chatId, after);
    } catch (const ApiException &) {
        // Before anything has loaded, an empty chat would read as a chat without messages.
        if (self && !self->m_loaded) {
            self->m_status->showError(std::current_exception());
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    self->m_loaded = true;
    // Takes down the error that an earlier failed fetch may have left in place of the list.
    self->m_status->showData(self->m_list);
    if (fetched.name) {
        self->setTitle(*fetched.name);
    }
    // Copied after the reply has come, so a message sent, edited or deleted during the request is
    // part of the copy and is not lost.
    std::vector<TeamMessage> next = self->messages();
    // Example: with messages fetched up to 7, one's own 9 is sent and placed, but m_after stays 7.
    // The next poll asks for what follows 7 and gets 8 and 9; 8 is inserted before the held 9, the
    // second 9 is dropped, and m_after becomes 9.
    for (const TeamMessage &message : fetched.messages) {
        // One's own sent message does not count: a colleague's before it may still come.
        self->m_after = std::max(self->m_after.value_or(message.id), message.id);
        self->place(message, false, next);
    }
    self->showMessages(std::move(next));
    // A poll that brings nothing does not scroll, so someone reading older messages stays where
    // they are.
    if (!fetched.messages.empty()) {
        chat_list::jumpToEnd(self->m_list);
    }
}

void TeamConversationScreen::place(
    const TeamMessage &message, bool replace, std::vector<TeamMessage> &into) const
{
    // The binary search needs `into` sorted by id, and inserting at the found position keeps it
    // so: into 3, 5, 9 a message 7 goes before 9. For an id already held, `replace` decides; polls
    // pass false, so a fetched copy cannot undo an edit made meanwhile.
    const auto at = std::lower_bound(into.begin(), into.end(), message.id,
        [](const TeamMessage &held, qint64 id) { return held.id < id; });
    if (at != into.end() && at->id == message.id) {
        if (replace) {
            *at = message;
        }
        return;
    }
    into.insert(at, message);
}

void TeamConversationScreen::showMessages(std::vector<TeamMessage> messages)
{
    m_model->apply(messages);
}

// Also adds a message whose id is not held yet, which is how a message just sent enters the list
// before a poll brings it.
void TeamConversationScreen::replace(const TeamMessage &message)
{
    std::vector<TeamMessage> next = messages();
    place(message, true, next);
    showMessages(std::move(next));
}

void TeamConversationScreen::sendText()
{
    const QString text = m_composer->text().trimmed();
    if (text.isEmpty() || m_sending) {
        return;
    }
    TeamChatRepository *api = &providers().read(teamChatApiProvider);
    runOnMessage(
        [api, chatId = m_chatId, text,
            composer = QPointer<ChatComposer>(m_composer)]() -> QCoro::Task<TeamMessage> {
            // A refused send throws here and skips the clearing below, so the text stays in the
            // composer for another try.
            TeamMessage sent = co_await api->sendText(chatId, text);
            // What was typed since stays.
            if (composer && composer->text().trimmed() == text) {
                composer->clear();
            }
            co_return sent;
        },
        true);
}

void TeamConversationScreen::sendImage()
{
    if (m_sending) {
        return;
    }
    // The flag is checked again once a file is chosen, because a text may have been sent while the
    // chooser was open.
    m_pick->ask([this](const QString &path) {
        if (!m_sending) {
            sendPicture(path);
        }
    });
}

void TeamConversationScreen::sendPicture(const QString &path)
{
    const std::shared_ptr<ScaledPicture> picture = ScaledPicture::prepare(path, kPictureWidth);
    if (!picture) {
        showNotice(this, QStringLiteral("That picture could not be opened. Choose another one."));
        return;
    }
    TeamChatRepository *api = &providers().read(teamChatApiProvider);
    // The copy stays on disk until the upload is over.
    runOnMessage(
        [api, chatId = m_chatId, picture]() { return api->sendImage(chatId, picture->path()); },
        true);
}

void TeamConversationScreen::showActions(qint64 messageId)
{
    using namespace team_conversation_screen;
    const auto found = std::find_if(messages().begin(), messages().end(),
        [messageId](const TeamMessage &m) { return m.id == messageId; });
    if (found == messages().end()) {
        return;
    }
    const QStringList offered = actionsFor(*found);
    if (offered.isEmpty()) {
        return;
    }
    // The text is copied now, since a poll can change the records while the sheet is open and
    // `found` would then no longer be valid.
    const QString body = found->body.value_or(QString());
    QPointer<TeamConversationScreen> self(this);
    actions::run(this, [self, offered, messageId, body]() -> QCoro::Task<> {
        const QVariant picked = co_await BottomSheet::open(self, actionSheet(offered));
        // An invalid result means the sheet was closed without a choice.
        if (!self || !picked.isValid()) {
            co_return;
        }
        if (picked.toString() == kDelete) {
            self->deleteMessage(messageId);
            co_return;
        }
        co_await self->askEdit(messageId, body);
    });
}

// `body` is taken by value so that it lives in the coroutine until the dialog is done; a reference
// could outlast the caller's string.
QCoro::Task<> TeamConversationScreen::askEdit(qint64 messageId, QString body)
{
    QPointer<TeamConversationScreen> self(this);
    // A refused save opens the dialog again, holding the edited text.
    prompts::TextQuestion question { .title = QStringLiteral("Edit message"),
        .initial = body,
        .multiLine = true,
        .minLines = 1,
        .maxLines = 5 };
    auto save = [self, messageId](QString text) -> QCoro::Task<> {
        if (self) {
            co_await self->saveEdit(messageId, text);
        }
    };
    co_await prompts::askAndSend(this, std::move(question), std::move(save));
}

QCoro::Task<> TeamConversationScreen::saveEdit(qint64 messageId, QString text)
{
    QPointer<TeamConversationScreen> self(this);
    TeamChatRepository *api = &providers().read(teamChatApiProvider);
    // A refusal leaves as an exception before replace() runs, so the list keeps the old text and
    // the caller learns of the failure.
    TeamMessage changed = co_await api->editMessage(m_chatId, messageId, text);
    if (self) {
        self->replace(changed);
    }
}

void TeamConversationScreen::editMessage(qint64 messageId, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    QPointer<TeamConversationScreen> self(this);
    actions::run(this, [self, messageId, trimmed]() -> QCoro::Task<> {
        if (self) {
            co_await self->saveEdit(messageId, trimmed);
        }
    });
}

void TeamConversationScreen::deleteMessage(qint64 messageId)
{
    TeamChatRepository *api = &providers().read(teamChatApiProvider);
    // The message is not taken out of the list: the version the server returns replaces it in
    // place. The sending flag is left alone, so a delete can run beside a send.
    runOnMessage(
        [api, chatId = m_chatId, messageId] { return api->deleteMessage(chatId, messageId); });
}

void TeamConversationScreen::runOnMessage(
    std::function<QCoro::Task<TeamMessage>()> call, bool sends)
{
    QPointer<TeamConversationScreen> self(this);
    actions::Options options;
    if (sends) {
        // Set before the request starts, so a second click straight after the first already finds
        // the flag and is turned away.
        setSending(true);
        options.setBusy = [self](bool busy) {
            if (!busy && self) {
                self->setSending(false);
            }
        };
    }
    // `call` owns what the request needs, such as the scaled picture's file, and stays in this
    // closure while the coroutine waits. If the request throws, the list is neither changed nor
    // scrolled.
    actions::run(
        this,
        [self, call = std::move(call), sends]() -> QCoro::Task<> {
            TeamMessage changed = co_await call();
            if (!self) {
                co_return;
            }
            self->replace(changed);
            if (sends) {
                chat_list::jumpToEnd(self->m_list);
            }
        },
        std::move(options));
}

// Changes the flag and the composer together; setting m_sending alone would leave the composer
// showing the wrong state.
void TeamConversationScreen::setSending(bool sending)
{
    m_sending = sending;
    m_composer->setSending(sending);
}
