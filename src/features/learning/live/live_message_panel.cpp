/*
 * Shows the chat and the questions of a live class as two lists above one shared composer.
 * setFeed() fills both lists whichever is visible, and showTab() chooses between them. The
 * composer's hint and availability depend on the tab, the feed's switches and a send in progress,
 * so each of these changes ends in renderComposer().
 */
#include "features/learning/live/live_message_panel.h"

#include "features/learning/live/live_composer.h"
#include "features/learning/live/live_message_list.h"
#include "features/learning/live/live_panel_look.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_delegate.h"

#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace live_message_panel {

constexpr int kBadge = 14;
constexpr int kNameGap = 2;
// Longer messages are cut here. Measuring and painting both use this limit, so a row is as high as
// the lines drawn in it.
constexpr int kMaxBodyLines = 40;

QFont nameFont()
{
    return live_look::font(13, QFont::Bold);
}

QFont bodyFont()
{
    return live_look::font(14);
}

QFont answeredFont()
{
    return live_look::font(12, QFont::DemiBold);
}

/// One message: the author in bold with the host's badge and "Answered", the text beneath.
class MessageDelegate : public RecordCardDelegate<LiveRoomMessage>
{
public:
    explicit MessageDelegate(QObject *parent)
        : RecordCardDelegate(
            { .gap = 0, .padX = 16, .padY = 6, .flat = true, .onDark = true }, parent)
    { }

protected:
    // Must add up to what paintRecord() draws: name line, gap, wrapped body. An empty body still
    // counts as one line.
    [[nodiscard]] int recordHeight(const LiveRoomMessage &message, int width) const override
    {
        const int lines = int(wrappedLines(message.body, bodyFont(), width, kMaxBodyLines).size());
        return QFontMetrics(nameFont()).height() + kNameGap
            + std::max(1, lines) * QFontMetrics(bodyFont()).lineSpacing();
    }

    void paintRecord(
        QPainter &painter, const QRect &content, const LiveRoomMessage &message) const override
    {
        const QFontMetrics nameMetrics(nameFont());
        const QString answered = message.isAnswered ? QStringLiteral("Answered") : QString();
        // Badge and "Answered" reserve their room first and the name is shortened to the rest.
        // With a width of 300, a badge (14 + 6) and a text 60 wide (60 + 8), the name may take 300
        // - 20 - 68 = 212.
        const int answeredWidth
            = answered.isEmpty() ? 0 : QFontMetrics(answeredFont()).horizontalAdvance(answered) + 8;
        const int badgeWidth = message.isHost ? kBadge + 6 : 0;
        const int nameRoom = std::max(0, content.width() - badgeWidth - answeredWidth);
        const QString name = nameMetrics.elidedText(message.user.name, Qt::ElideRight, nameRoom);
        // A little room over the measured width, so the painter does not cut the name again.
        const QRect nameRect(content.left(), content.top(),
            std::min(nameRoom, nameMetrics.horizontalAdvance(name) + 4), nameMetrics.height());
        drawElided(painter, nameRect, nameFont(), ThemeColors::onLive, name);
        // Follows the measured width of the shortened name, so the badge sits right after it and
        // not at the edge of the row.
        int x = content.left() + nameMetrics.horizontalAdvance(name) + 7;
        if (message.isHost) {
            const QRect badge(x, nameRect.center().y() - kBadge / 2, kBadge, kBadge);
            Icons::icon(u"verified", ThemeColors::success, kBadge).paint(&painter, badge);
            x = badge.right() + 7;
        }
        if (!answered.isEmpty()) {
            drawElided(painter, QRect(x, nameRect.top(), answeredWidth, nameRect.height()),
                answeredFont(), ThemeColors::success, answered);
        }
        // bottom() is the last pixel inside the name line, hence the 1 before the gap.
        drawLines(painter, QPoint(content.left(), nameRect.bottom() + 1 + kNameGap),
            wrappedLines(message.body, bodyFont(), content.width(), kMaxBodyLines), bodyFont(),
            ThemeColors::liveMuted);
    }
};

// Page 0 is the empty note and page 1 the list, as showRows() expects. The model is only
// referenced, so it must be constructed before this call and stays the caller's.
QStackedWidget *listPage(PositionalListModel<LiveRoomMessage> &model, QWidget *parent)
{
    auto *page = new QStackedWidget(parent);
    page->addWidget(live_look::emptyText(QStringLiteral("No messages yet."), page));
    auto *list = new LiveMessageList(page);
    list->setObjectName(QStringLiteral("liveMessageList"));
    // Clicking or tabbing does not move the keyboard focus to the list.
    list->setFocusPolicy(Qt::NoFocus);
    list->setModel(&model);
    list->setItemDelegate(new MessageDelegate(list));
    page->addWidget(list);
    return page;
}

void showRows(QStackedWidget *page, const PositionalListModel<LiveRoomMessage> &model)
{
    page->setCurrentIndex(model.rowCount() > 0 ? 1 : 0);
}

} // namespace live_message_panel

// The composer is created elsewhere, but adding it to the layout makes it a child of this panel,
// which then deletes it.
LiveMessagePanel::LiveMessagePanel(LiveComposer *composer, QWidget *parent)
    : LivePanel(parent)
    , m_composer(composer)
    , m_pages(new QStackedWidget(this))
    , m_chatPage(live_message_panel::listPage(m_chat, m_pages))
    , m_questionPage(live_message_panel::listPage(m_asked, m_pages))
{
    setObjectName(QStringLiteral("liveMessagePanel"));
    m_pages->addWidget(m_chatPage);
    m_pages->addWidget(m_questionPage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_composer);
    renderComposer();
}

void LiveMessagePanel::setFeed(const LiveRoomFeed &feed)
{
    m_chat.apply(feed.chatMessages());
    m_asked.apply(feed.questions());
    live_message_panel::showRows(m_chatPage, m_chat);
    live_message_panel::showRows(m_questionPage, m_asked);
    m_chatEnabled = feed.chatEnabled;
    m_questionsEnabled = feed.questionsEnabled;
    renderComposer();
}

void LiveMessagePanel::showTab(LivePanelTab tab)
{
    // Any tab other than questions shows the chat.
    m_questions = tab == LivePanelTab::questions;
    m_pages->setCurrentWidget(m_questions ? m_questionPage : m_chatPage);
    renderComposer();
}

void LiveMessagePanel::setSending(bool sending)
{
    m_sending = sending;
    renderComposer();
}

// Searches inside one page, and each page holds a single list, so the result is the list of that
// tab.
LiveMessageList *LiveMessagePanel::list(bool questions) const
{
    return (questions ? m_questionPage : m_chatPage)->findChild<LiveMessageList *>();
}

const PositionalListModel<LiveRoomMessage> &LiveMessagePanel::model(bool questions) const
{
    return questions ? m_asked : m_chat;
}

// The hint tells whether the tab is open, while availability also needs no send in progress.
// During a send on an open questions tab the hint stays "Ask a question" but the field is
// disabled.
void LiveMessagePanel::renderComposer()
{
    const bool open = m_questions ? m_questionsEnabled : m_chatEnabled;
    if (m_questions) {
        m_composer->setHint(
            open ? QStringLiteral("Ask a question") : QStringLiteral("Questions are disabled"));
    } else {
        m_composer->setHint(
            open ? QStringLiteral("Message the class") : QStringLiteral("Chat is disabled"));
    }
    m_composer->setAvailable(open && !m_sending);
}
