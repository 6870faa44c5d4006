/*
 * Runs the support chat: it shows the messages and whether support is online, polls for changes,
 * and sends texts and files. Loads are numbered when they are asked for, and an answer is shown
 * only if its number is above m_shownTicket, so late answers cannot replace newer content. send()
 * and attach() run through actions::run, share the m_sending flag and end in appendSent(), which
 * also rules out loads already under way. Coroutines hold the screen through a QPointer and check
 * it after waiting, since it can close at any time.
 */
#include "features/chat/chat_screen.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/log.h"
#include "core/poller.h"
#include "data/member/chat_repository.h"
#include "features/kit/chat_attachment.h"
#include "features/kit/chat_bubble_delegate.h"
#include "features/kit/chat_message_model.h"
#include "features/kit/chat_thumbnails.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/forms/chat_composer.h"
#include "widgets/forms/file_chooser.h"
#include "widgets/forms/sheet_row.h"
#include "widgets/lists/chat_list_view.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_text.h"
#include "widgets/spinner.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Time between two frames of the thumbnail spinner: 40 ms gives 25 frames a second.
constexpr int kSpinFrameMs = 40;

/// One kind of file the member can send.
struct AttachKind
{
    const char *word; // what the server calls it
    const char *title;
    const char *icon;
    const char *subtitle;
    const char *filterName;
    const char *chooserTitle;
};

// The sheet lists the kinds in this order. `word` does three jobs: it is the sheet's result, the
// start of the media type in filterFor() and the kind sent with the upload, so changing one
// affects all three.
constexpr AttachKind kKinds[] = {
    { "image", "Photo", "photo", "JPG, PNG, GIF or WebP · up to 12 MB", "Photos · up to 12 MB",
        "Choose a photo" },
    { "video", "Video", "videocam", "MP4, MOV, WebM · up to 60 MB", "Videos · up to 60 MB",
        "Choose a video" },
    { "audio", "Audio / voice note", "mic", "MP3, M4A, WAV, OGG · up to 15 MB",
        "Audio · up to 15 MB", "Choose an audio file or voice note" },
};

// Finds the kind for a sheet result, or null when the word matches none. The pointer leads into
// the constant table, so it stays good across the waits in attach().
const AttachKind *kindOf(const QString &word)
{
    for (const AttachKind &kind : kKinds) {
        if (word == QLatin1String(kind.word)) {
            return &kind;
        }
    }
    return nullptr;
}

/// The file chooser's filter for a kind: every file name pattern this system knows for its
/// media types ("image/…"), so the platform decides what counts as a photo.
QString filterFor(const AttachKind &kind)
{
    const QString prefix = QLatin1String(kind.word) + QLatin1Char('/');
    QStringList patterns;
    const auto types = QMimeDatabase().allMimeTypes();
    for (const QMimeType &type : types) {
        if (type.name().startsWith(prefix)) {
            patterns += type.globPatterns();
        }
    }
    // Related media types can share a pattern, which would then be listed twice.
    patterns.removeDuplicates();
    if (patterns.isEmpty()) {
        // If the system knows no type of this kind, the chooser offers all files instead of a
        // filter that matches nothing.
        patterns << QStringLiteral("*");
    }
    // The result has the form the file dialog expects, such as "Photos · up to 12 MB (*.png
    // *.jpg)".
    return QString::fromUtf8(kind.filterName) + QStringLiteral(" (")
        + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QWidget *makeAttachSheet()
{
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("attachSheet"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    for (const AttachKind &kind : kKinds) {
        auto *row = new SheetRow(QString::fromLatin1(kind.icon), QString::fromUtf8(kind.title),
            QString::fromUtf8(kind.subtitle), std::nullopt, sheet);
        row->setObjectName(QStringLiteral("attach:") + QLatin1String(kind.word));
        // A click closes the sheet with the kind's word as its result, which attach() receives
        // from BottomSheet::open(). `word` points to a string literal, so capturing the pointer is
        // enough.
        QObject::connect(row, &QAbstractButton::clicked, row,
            [row, word = kind.word] { BottomSheet::closeSheetOf(row, QString::fromLatin1(word)); });
        layout->addWidget(row);
    }
    return sheet;
}

/// Asks for one local file of `kind`; empty when cancelled.
QCoro::Task<QString> chooseFile(QWidget *anywhere, const AttachKind &kind)
{
    return chooseLocalFile(anywhere, QString::fromUtf8(kind.chooserTitle), filterFor(kind),
        QStringLiteral("chatFileChooser"), true);
}

/// The presence dot under the title.
class StatusDot : public QWidget
{
public:
    explicit StatusDot(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(8, 8);
    }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect());
    }

private:
    QColor m_color = ThemeColors::hint;
};

} // namespace

// Builds the status strip, the stacked body and the composer, connects them, then starts the first
// load and the poller. The helper objects are children of the screen and go with it.
ChatScreen::ChatScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Messages"), parent)
    , m_model(new ChatMessageModel(this))
    , m_thumbnails(new ChatThumbnails(providers().read(chatFileProvider), this))
    , m_refresh(new Poller(
          kRefreshInterval, [this] { return refresh(); }, this))
    , m_spin(new QTimer(this))
{
    setObjectName(QStringLiteral("chatScreen"));
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *strip = new QWidget(page);
    strip->setObjectName(QStringLiteral("chatStatus"));
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(20, 0, 16, 8);
    stripRow->setSpacing(6);
    auto *dot = new StatusDot(strip);
    // showStatus() casts m_statusDot back to StatusDot, so what is stored here must be one.
    m_statusDot = dot;
    m_statusLabel = new QLabel(strip);
    m_statusLabel->setObjectName(QStringLiteral("chatStatusLabel"));
    m_statusLabel->setTextFormat(Qt::PlainText);
    AppTheme::setTextRole(m_statusLabel, AppTheme::TextRole::bodySmall);
    stripRow->addWidget(dot, 0, Qt::AlignVCenter);
    stripRow->addWidget(m_statusLabel, 1);
    column->addWidget(strip);
    auto *rule = new QWidget(page);
    rule->setProperty("role", QStringLiteral("divider"));
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setFixedHeight(1);
    column->addWidget(rule);

    m_body = new QStackedWidget(page);
    m_body->setObjectName(QStringLiteral("chatBody"));
    m_body->setAutoFillBackground(true);
    QPalette surface = m_body->palette();
    surface.setColor(QPalette::Window, ThemeColors::surface);
    surface.setColor(QPalette::Base, ThemeColors::surface);
    m_body->setPalette(surface);

    // The spinner is page 0 and the empty text page 1. showBody() picks both by number, so they
    // must be added first and in this order.
    m_body->addWidget(makeSpinnerPage(m_body));

    auto *empty = new QLabel(QStringLiteral("Start a conversation with support."), m_body);
    empty->setObjectName(QStringLiteral("chatEmpty"));
    empty->setTextFormat(Qt::PlainText);
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    quib::styleText(empty, 14, QFont::Normal, ThemeColors::secondary);
    m_body->addWidget(empty);

    m_list = chat_list::make(m_body);
    m_list->setObjectName(QStringLiteral("chatList"));
    m_list->setModel(m_model);
    m_delegate = new ChatBubbleDelegate(m_list, *m_thumbnails);
    m_list->setItemDelegate(m_delegate);
    // Keys reach the list itself but mouse moves go to its viewport, so eventFilter() has to watch
    // both.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    m_composer = new ChatComposer(page);
    column->addWidget(m_composer);
    setBody(page);

    connect(m_composer, &ChatComposer::sendRequested, this, &ChatScreen::send);
    connect(m_composer, &ChatComposer::attachRequested, this, &ChatScreen::attach);
    connect(m_delegate, &ChatBubbleDelegate::attachmentActivated, this,
        [this](const QModelIndex &index) { openAttachment(index.row()); });
    // A row whose content changed may have a new height.
    connect(m_model, &QAbstractItemModel::dataChanged, m_delegate,
        [this](const QModelIndex &first) { Q_EMIT m_delegate->sizeHintChanged(first); });
    connect(m_thumbnails, &ChatThumbnails::changed, this, [this](qint64 id) {
        const int row = m_model->rowOf(id);
        // The message may have left the list while its picture was loading.
        if (row < 0) {
            return;
        }
        // A picture that arrives keeps a list shown at its end there.
        const bool atEnd = chat_list::isAtEnd(m_list);
        // Whether the list was at its end has to be known before this signal: a taller row pushes
        // the end down, and the list would no longer count as being there.
        Q_EMIT m_delegate->sizeHintChanged(m_model->index(row));
        if (atEnd) {
            jumpToEnd();
        }
    });
    connect(m_thumbnails, &ChatThumbnails::busyChanged, this, [this](bool busy) {
        if (busy) {
            // The timer runs just while thumbnails are loading, so an idle chat is not repainted.
            m_spin->start();
        } else {
            m_spin->stop();
        }
    });
    m_spin->setInterval(kSpinFrameMs);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // The angle comes from the clock, one turn a second: 250 ms into a second gives 90
        // degrees. A late frame therefore jumps ahead and does not slow the turn.
        m_delegate->setSpin(int((QDateTime::currentMSecsSinceEpoch() % 1000) * 360 / 1000));
        if (m_list->isVisible()) {
            m_list->viewport()->update();
        }
    });

    // Gives the strip and the body a first state before any answer has come.
    showStatus();
    showBody();

    // The first load is not silent, so a failure is logged and ends the spinner.
    load(false);
    m_refresh->start();
}

ChatScreen::~ChatScreen() = default;

void ChatScreen::setRefreshInterval(std::chrono::milliseconds interval)
{
    m_refresh->setInterval(interval);
}

const std::vector<ChatMessage> &ChatScreen::messages() const
{
    return m_model->messages();
}

void ChatScreen::load(bool silent)
{
    // The ticket is taken when the load is asked for, not when it is answered, so tickets follow
    // the order of the requests. The task is dropped and the load runs on by itself.
    runLoad(this, providers().read(chatRepositoryProvider), silent, ++m_lastTicket);
}

// Called by the poller, which gets the task to wait on. It is silent: a failed poll leaves the
// messages on screen as they were and logs nothing.
QCoro::Task<> ChatScreen::refresh()
{
    return runLoad(this, providers().read(chatRepositoryProvider), true, ++m_lastTicket);
}

// Loads the chat and hands the answer to applyLoad(). Static because the screen may be deleted
// during the wait; `repository` is a reference and has to outlive it. Errors stop here, leaving
// `state` empty.
QCoro::Task<> ChatScreen::runLoad(
    QPointer<ChatScreen> self, ChatRepository &repository, bool silent, quint64 ticket)
{
    std::optional<ChatState> state;
    try {
        state = co_await repository.load();
    } catch (const std::exception &error) {
        if (!silent) {
            zLog() << "chat load failed: " << error.what();
        }
    } catch (...) { }
    if (!self) {
        co_return;
    }
    if (state) {
        self->applyLoad(std::move(*state), ticket);
    } else if (!silent && self->m_loading) {
        // Without an answer there is nothing to apply, so the spinner is ended here; showBody()
        // then shows the empty text or the messages already held.
        self->m_loading = false;
        self->showBody();
    }
}

void ChatScreen::applyLoad(ChatState state, quint64 ticket)
{
    // With loads 4 and 5 under way and 5 answered first, m_shownTicket becomes 5 and the late
    // answer to 4 is dropped.
    if (ticket <= m_shownTicket) {
        return;
    }
    m_shownTicket = ticket;
    m_model->setMessages(std::move(state.messages));
    m_supportOnline = state.supportOnline;
    m_loading = false;
    showStatus();
    showBody();
    jumpToEnd();
}

// Sends the composer's text. Blank text, or a send already running, does nothing.
void ChatScreen::send()
{
    const QString text = m_composer->text().trimmed();
    if (text.isEmpty() || m_sending) {
        return;
    }
    // Set here and not through setBusy, whose handler below reacts just to the end of the action.
    setSending(true);
    // Emptied at once so that the member can type on; onError puts the text back if sending fails.
    m_composer->clear();
    QPointer<ChatScreen> self(this);
    ChatRepository *repository = &providers().read(chatRepositoryProvider);
    actions::Options options;
    options.setBusy = [self](bool busy) {
        if (!busy && self) {
            self->setSending(false);
        }
    };
    options.onError = [self, text](const QString &message, const ApiException *) {
        if (!self) {
            return;
        }
        // Whatever was typed meanwhile stays after the message that failed.
        const QString typed = self->m_composer->text();
        // If "Hello" failed and "Are you there?" was typed since, the composer shows both, on two
        // lines.
        self->m_composer->setText(typed.isEmpty() ? text : text + QLatin1Char('\n') + typed);
        showNotice(self, message);
    };
    actions::run(
        this,
        [self, repository, text]() -> QCoro::Task<> {
            ChatMessage message = co_await repository->send(text);
            // The message may be stored on the server although the screen has closed; then there
            // is nothing left to update.
            if (self) {
                self->appendSent(std::move(message));
            }
        },
        std::move(options));
}

// Lets the member pick a kind and a file, then uploads the file with the composer's text as its
// caption. Closing the sheet or the chooser without a choice ends it quietly.
void ChatScreen::attach()
{
    if (m_sending) {
        return;
    }
    QPointer<ChatScreen> self(this);
    ChatRepository *repository = &providers().read(chatRepositoryProvider);
    actions::Options options;
    options.setBusy = [self](bool busy) {
        if (!busy && self && self->m_sending) {
            self->setSending(false);
        }
    };
    options.onError = [self](const QString &message, const ApiException *api) {
        if (!self) {
            return;
        }
        // If the server names a reason for refusing the file, that is shown in place of the
        // general message. `api` is null when the error did not come from the API.
        const QString refusal = api ? api->firstError(QStringLiteral("file")) : QString();
        showNotice(self, refusal.isEmpty() ? message : refusal);
    };
    actions::run(
        this,
        [self, repository]() -> QCoro::Task<> {
            const QVariant picked = co_await BottomSheet::open(self, makeAttachSheet());
            const AttachKind *kind = kindOf(picked.toString());
            if (!self || !kind) {
                co_return;
            }
            const QString path = co_await chooseFile(self, *kind);
            // A text may have been sent while the chooser was open, so m_sending is checked again.
            if (!self || path.isEmpty() || self->m_sending) {
                co_return;
            }
            // Read after the chooser closes, so it includes what was typed up to then.
            const QString caption = self->m_composer->text().trimmed();
            // Sending starts only once there is a file, which leaves the composer usable while the
            // member is choosing.
            self->setSending(true);
            // Progress can be reported after the screen has gone, so the callback holds the
            // composer weakly.
            QPointer<ChatComposer> composer = self->m_composer;
            // Named, not a temporary inside the co_await: g++ 12 destroys those twice.
            const MultipartForm::Progress progress = [composer](qint64 sent, qint64 total) {
                if (composer) {
                    composer->setUploadProgress(sent, total);
                }
            };
            ChatMessage message = co_await repository->sendFile(
                path, QString::fromLatin1(kind->word), caption, progress);
            if (!self) {
                co_return;
            }
            // The caption went with the file; anything typed since stays.
            if (self->m_composer->text().trimmed() == caption) {
                // If the caption "Look" has become "Look here" during the upload, the texts differ
                // and the whole line is kept.
                self->m_composer->clear();
            }
            self->appendSent(std::move(message));
        },
        std::move(options));
}

// Adds a message the server has accepted and shows it. If load 7 is still under way, m_shownTicket
// becomes 7 and its answer is ignored; load 8, asked later, is applied and replaces the list.
void ChatScreen::appendSent(ChatMessage message)
{
    // Loads asked before the message was stored would drop it from view.
    m_shownTicket = m_lastTicket;
    m_model->append(std::move(message));
    // The first load may be among those now ignored, and applyLoad() would then not end the
    // spinner.
    m_loading = false;
    setSending(false);
    showBody();
    jumpToEnd();
}

// Keeps the flag and the composer in step. The upload bar is hidden at the end of each send,
// whether it worked or failed.
void ChatScreen::setSending(bool sending)
{
    m_sending = sending;
    m_composer->setSending(sending);
    if (!sending) {
        m_composer->hideUploadProgress();
    }
}

void ChatScreen::jumpToEnd()
{
    chat_list::jumpToEnd(m_list);
}

void ChatScreen::showBody()
{
    // Loading is tested first, because the model is also empty before the first answer and would
    // otherwise show the invitation to start a conversation.
    if (m_loading) {
        m_body->setCurrentIndex(0);
    } else if (m_model->rowCount() == 0) {
        m_body->setCurrentIndex(1);
    } else {
        m_body->setCurrentWidget(m_list);
    }
}

void ChatScreen::showStatus()
{
    static_cast<StatusDot *>(m_statusDot)
        ->setColor(m_supportOnline ? ThemeColors::online : ThemeColors::hint);
    m_statusLabel->setText(
        m_supportOnline ? QStringLiteral("Support online") : QStringLiteral("Support offline"));
}

void ChatScreen::openAttachment(int row)
{
    // A row outside the model is ignored, as model indexes can be invalid and give -1.
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    const ChatMessage &message = m_model->message(row);
    if (message.hasFile) {
        ChatAttachmentView::open(message, this);
    }
}

// Tells whether a click or key on the row would open its attachment. The row must exist: it is not
// checked here, so callers test their index first.
bool ChatScreen::opensSomething(int row) const
{
    const ChatMessage &message = m_model->message(row);
    // Only pictures have a thumbnail to wait for; other files count as ready.
    const auto state = ChatAttachmentView::isImage(message) ? m_thumbnails->state(message.id)
                                                            : ChatAttachmentView::State::Ready;
    return message.hasFile && ChatAttachmentView::isActionable(message, state);
}

// Sets the pointer's shape over attachments and opens the current row's attachment from the
// keyboard.
bool ChatScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseMove) {
        // A hand over what a click opens.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = m_list->indexAt(at);
        bool onAttachment = false;
        if (index.isValid()) {
            // attachmentRect() is relative to its row, so it is moved to the row's place in the
            // viewport before the test: a rectangle at (12, 8) in a row starting at (0, 300) is
            // tested at (12, 308).
            onAttachment = opensSomething(index.row())
                && m_delegate->attachmentRect(index)
                       .translated(m_list->visualRect(index).topLeft())
                       .contains(at);
        }
        m_list->viewport()->setCursor(onAttachment ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || key->key() == Qt::Key_Space) {
            const QModelIndex current = m_list->currentIndex();
            if (current.isValid() && opensSomething(current.row())) {
                openAttachment(current.row());
                // The key is consumed only when something opens; otherwise the list handles it as
                // usual. Mouse moves are always passed on.
                return true;
            }
        }
    }
    return PageScaffold::eventFilter(watched, event);
}
