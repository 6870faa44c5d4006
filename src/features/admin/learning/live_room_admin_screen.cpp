/*
 * Shows one live class to an admin: its facts, who came and its chat, built anew from each reply.
 * A read goes through a provider keyed by the room and a running number, and moving the view to
 * the next number is what fetches the room again. The reply is turned into fact rows, attendee
 * cards and chat lines by free helpers, which the screen's build step stacks in one column.
 * Removing a message changes nothing on screen by itself: it asks, sends the request and relies on
 * the reload for the new state.
 */
#include "features/admin/learning/live_room_admin_screen.h"

#include "data/admin/admin_learning_extras_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_row.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/admin/learning/learning_texts.h"
#include "features/admin/learning/live_chat_list.h"
#include "features/admin/open_then_refresh.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace live_room_admin_screen {

using namespace learning_texts;

/// One read of a room: each has its number, so that each starts afresh.
const FutureFamily<LiveRoomReport, std::pair<qint64, int>> roomProvider(
    [](Ref ref, std::pair<qint64, int> read) {
        // Only the room id reaches the repository; the number exists to make the key differ from
        // earlier ones.
        return ref.read(learningExtrasRepositoryProvider).liveRoom(read.first);
    });
// Shared by every screen of this class and raised before each use, so the first read is 1 and two
// screens of the same room never hold the same key.
int reads = 0;

const QString kRemoved = QStringLiteral("Removed");

} // namespace live_room_admin_screen

namespace live_room_admin_screen {

/// The room card's rows: the room, then its session when the reply has one.
QList<AdminFact> facts(const LiveRoomReport &reply)
{
    // The reply must outlive this call only: the rows hold their own strings.
    const LiveRoomFacts &room = reply.room;
    QList<AdminFact> rows { { QStringLiteral("Status"), capital(room.status.text) },
        { QStringLiteral("Host"), room.hostName }, { QStringLiteral("Category"), room.category } };
    // Without a session the card ends after the category, and the attendances are not counted
    // here.
    if (const std::optional<LiveRoomSession> &session = reply.session) {
        const std::vector<LiveAttendee> &came = reply.attendances;
        // Counts those in the room now, while `came` holds everyone listed. With three attendees
        // of whom two are present and a peak of "5", the row reads "2 here now · 3 came · peak 5".
        // The peak is taken from the session as sent, not worked out from the list.
        const auto here = std::count_if(
            came.begin(), came.end(), [](const LiveAttendee &row) { return row.present; });
        rows << AdminFact { QStringLiteral("Started"), when(session->startedAt) }
             << AdminFact { QStringLiteral("Ended"),
                    session->ended ? when(session->endedAt) : QStringLiteral("Still live") }
             << AdminFact { QStringLiteral("People"),
                    QString::number(here) + QStringLiteral(" here now · ")
                        + QString::number(came.size()) + QStringLiteral(" came · peak ")
                        + session->peak };
    }
    return rows;
}

// Builds one attendee's card content: name, time spent and a removal note stacked on the left, the
// raised hand and the presence badge on the right. The widget has no parent yet; `build` hands it
// to the column through `addCard`.
QWidget *attendance(const LiveAttendee &row)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    QString name = row.name;
    // Plain participants are the usual case and stay unmarked; another role is added in the
    // server's own wording, as "Name (role)".
    if (row.role.kind != LiveRoleKind::participant) {
        name += QStringLiteral(" (") + row.role.text + u')';
    }
    QLabel *who = labels::styled(name, { 14, QFont::DemiBold, ThemeColors::onSurface });
    who->setObjectName(QStringLiteral("attendeeName"));
    column->addWidget(who);
    column->addWidget(labels::text(duration(row.totalSeconds)
            + QStringLiteral(" in the class · joined ") + row.joinCount
            + QStringLiteral("x · first ") + when(row.firstJoinedAt, QStringLiteral("HH:mm")),
        AppTheme::TextRole::bodySmall));
    // Who removed the attendee may be unknown, so the name is added only when the reply has it;
    // otherwise the line is just "Removed".
    if (row.removed) {
        QString removed = kRemoved;
        if (row.removedBy) {
            removed += QStringLiteral(" by ") + *row.removedBy;
        }
        column->addWidget(labels::styled(removed, { 12, QFont::Normal, ThemeColors::dangerText }));
    }
    // The stretch of 1 gives the text column the spare width and keeps the hand and the badge at
    // the right edge.
    line->addLayout(column, 1);
    if (row.handRaised) {
        // The live room's own raised hand: no emoji font can be counted on to draw one.
        auto *hand = new QLabel;
        hand->setObjectName(QStringLiteral("raisedHand"));
        hand->setPixmap(Icons::pixmap(u"pan_tool", ThemeColors::liveRaisedHand, 18));
        hand->setToolTip(QStringLiteral("Hand raised"));
        // The icon is a bare pixmap, so this name is what a screen reader has to announce.
        hand->setAccessibleName(QStringLiteral("Hand raised"));
        line->addWidget(hand);
        line->addSpacing(4);
    }
    // Presence is shown apart from removal: the badge follows `present` alone, whatever the red
    // line above says.
    const bool present = row.present;
    line->addWidget(new QuibBadge(present ? QStringLiteral("Here") : QStringLiteral("Left"),
        present ? QuibAppearance::success : QuibAppearance::neutral));
    return content;
}

// Turns the reply's messages into list lines in the same order. Deleted messages stay in the
// result, marked, so that the chat shows "Message removed" in their place and the count in the
// section title includes them.
std::vector<LiveChatLine> chatLines(const LiveRoomReport &reply)
{
    const bool moderate = reply.canModerate;
    std::vector<LiveChatLine> lines;
    for (const LiveChatMessage &message : reply.messages) {
        LiveChatLine line;
        line.id = message.id;
        // A question sent at 14:05 by Ana is headed "Ana · 14:05 · question"; other kinds of
        // message end after the time.
        line.heading = message.userName + QStringLiteral(" · ")
            + when(message.createdAt, QStringLiteral("HH:mm"));
        if (message.type.kind == LiveMessageKind::question) {
            line.heading += QStringLiteral(" · question");
        }
        line.body = message.body;
        line.deleted = message.deleted;
        // Three conditions must hold: the admin may moderate, the message still stands, and it has
        // an id. Without the id the list's button handler would do nothing, so no button is
        // offered.
        line.removable = moderate && !line.deleted && line.id.has_value();
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace live_room_admin_screen

LiveRoomAdminScreen::LiveRoomAdminScreen(qint64 roomId, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Live class"), parent)
    , m_roomId(roomId)
{
    setObjectName(QStringLiteral("liveRoomAdmin"));
    // The retry handler calls `load` instead of asking for the same key again, so a retry is a new
    // read with a new number. Both callbacks capture this page and use `m_view` only through it.
    m_view = watchAsync(
        this, live_room_admin_screen::roomProvider({ roomId, ++live_room_admin_screen::reads }),
        [this](const LiveRoomReport &reply) { return build(reply); },
        learning_feedback::readAgain(this, [this] { load(); }));
    m_view->setErrorLook(learning_feedback::readLook());
    m_view->setRereadsAfterFailure(false);
    showView(m_view, m_view->makeRefreshButton(this));
}

LiveRoomAdminScreen::~LiveRoomAdminScreen() = default;

// Points the existing view at a key nobody has used yet. The same handler is passed along again,
// so that a read started from here can itself be repeated.
void LiveRoomAdminScreen::load()
{
    m_view->watch(
        live_room_admin_screen::roomProvider({ m_roomId, ++live_room_admin_screen::reads }),
        learning_feedback::readAgain(this, [this] { load(); }));
}

void LiveRoomAdminScreen::open(qint64 roomId)
{
    // The list of invalidations is empty: opening a room names no provider to refresh.
    openThenRefresh(new LiveRoomAdminScreen(roomId), std::vector<Invalidation> {});
}

// Looks the list up in the current body on each call, because `build` makes a new one per reply
// and a kept pointer would go stale. The result is also null when the chat has no messages, as a
// label then stands in for the list.
LiveChatList *LiveRoomAdminScreen::chat() const
{
    QWidget *body = m_view->body();
    return body ? body->findChild<LiveChatList *>() : nullptr;
}

// Runs for each reply and builds the whole body from scratch; nothing from the previous body is
// carried over.
QWidget *LiveRoomAdminScreen::build(const LiveRoomReport &reply)
{
    using namespace live_room_admin_screen;
    auto *column = new AdminDetailColumn;
    column->addTitle(reply.room.title);
    column->addFacts(facts(reply));

    column->addSection(QStringLiteral("Who came"));
    if (reply.attendances.empty()) {
        column->addWidget(
            labels::text(QStringLiteral("Nobody yet."), AppTheme::TextRole::bodySmall));
    }
    for (const LiveAttendee &row : reply.attendances) {
        column->addCard(attendance(row));
    }

    const std::vector<LiveChatLine> lines = chatLines(reply);
    // Kept in a variable because it serves twice: as the visible heading and as the list's
    // accessible name.
    const QString chatSection
        = QStringLiteral("Class chat (") + QString::number(lines.size()) + u')';
    column->addSection(chatSection);
    if (lines.empty()) {
        column->addWidget(
            labels::text(QStringLiteral("No messages."), AppTheme::TextRole::bodySmall));
    } else {
        // The list gets its own copy of the lines and reports only the id of the message whose
        // button was pressed; asking and sending are left to `remove`.
        auto *chat = new LiveChatList(lines, [this](qint64 id) { remove(id); });
        chat->setAccessibleName(chatSection);
        column->addWidget(chat);
    }
    return recordBody(column);
}

// The ids are copied into the request, which therefore needs nothing from the page. The card is
// not touched here: it changes when `load` brings a reply in which the message is marked deleted.
void LiveRoomAdminScreen::remove(qint64 messageId)
{
    AdminAction(this)
        .confirm({ .title = QStringLiteral("Remove message"),
            .message = QStringLiteral("Hide this message from the class chat for everyone?"),
            .confirmLabel = QStringLiteral("Remove"),
            .variant = QuibVariant::danger })
        .reload([this] { load(); })
        .send([roomId = m_roomId, messageId] {
            return learning_feedback::worded(providers()
                                                 .read(learningExtrasRepositoryProvider)
                                                 .deleteLiveMessage(roomId, messageId));
        });
}
