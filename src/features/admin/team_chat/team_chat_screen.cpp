/*
 * Shows the list of team chats and the ways to start one: a tap on a colleague or the floating
 * group button. teamChatListProvider feeds both the content, made by build(), and the button's
 * visibility. Each way in ends in openChat(), which opens the conversation and names the list as
 * what to refresh. The page may go while a request runs, so the actions hold it through a QPointer
 * and test it after each wait.
 */
#include "features/admin/team_chat/team_chat_screen.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "data/admin/team_chat_repository.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/team_chat/team_chat_row.h"
#include "features/admin/team_chat/team_conversation_screen.h"
#include "features/admin/team_chat/team_group_dialog.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/action_row.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/prompts/await_dialog.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace team_chat_screen {

constexpr int kMaxWidth = 760;
constexpr int kButtonMargin = 16;
// Room under the last row, so the floating button covers none.
constexpr int kButtonRoom = QuibButton::kMinHeight + 2 * kButtonMargin;

} // namespace team_chat_screen

TeamChatScreen::TeamChatScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Team chat"), parent)
    , m_group(new QuibButton(
          QStringLiteral("Group"), [this] { newGroup(); }, QuibVariant::primary,
          QStringLiteral("group_add"), false, false, this))
{
    setObjectName(QStringLiteral("teamChat"));
    ProviderContainer *container = &providers();
    m_view = watchAsync(
        this, teamChatListProvider, [this](const TeamChatList &list) { return build(list); },
        [container]() -> QCoro::Task<> { co_await container->refresh(teamChatListProvider); });
    showRecordView(*this, m_view);
    m_group->setObjectName(QStringLiteral("newGroupButton"));
    m_watch = container->listen(teamChatListProvider, [this] { showGroupButton(); });
    // The subscription tells of later changes; this call covers the value already there.
    showGroupButton();
}

TeamChatScreen::~TeamChatScreen() = default;

QWidget *TeamChatScreen::build(const TeamChatList &list)
{
    using C = ThemeColors;
    // Kept for newGroup(), whose dialog offers these admins.
    m_admins = list.admins;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, team_chat_screen::kButtonRoom);
    column->setSpacing(8);
    if (list.chats.empty()) {
        column->addWidget(new QuibCard(
            labels::styled(QStringLiteral("No chats yet. Start one with a colleague below."),
                { 14, QFont::Normal, C::secondary }),
            16));
    }
    for (const TeamChat &chat : list.chats) {
        // Copied out, since the tap handler runs long after this call, when the list passed in may
        // be gone.
        const qint64 id = chat.id;
        auto *card = new QuibCard(new TeamChatRow(chat), 14, [this, id] { openChat(id); });
        card->setObjectName(QStringLiteral("chat:") + QString::number(id));
        column->addWidget(card);
    }
    if (!list.others.empty()) {
        column->addSpacing(12);
        column->addWidget(new QuibSectionLabel(QStringLiteral("Start a private chat")));
        auto *rows = new QWidget;
        auto *rowsColumn = new QVBoxLayout(rows);
        rowsColumn->setContentsMargins(0, 0, 0, 0);
        rowsColumn->setSpacing(0);
        for (const TeamColleague &colleague : list.others) {
            auto *row = new ActionRow(colleague.name,
                { .icon = QStringLiteral("chat_bubble_outline"),
                    .iconColor = C::primary,
                    .textColor = C::onSurface },
                rows);
            row->setObjectName(QStringLiteral("colleague:") + QString::number(colleague.id));
            const qint64 userId = colleague.id;
            connect(row, &QAbstractButton::clicked, this, [this, userId] { startChat(userId); });
            rowsColumn->addWidget(row);
        }
        column->addWidget(new QuibCard(rows, 0, {}, true));
    }
    column->addStretch(1);
    return new ScrollColumn(content, team_chat_screen::kMaxWidth);
}

void TeamChatScreen::openChat(qint64 chatId)
{
    openThenRefresh(new TeamConversationScreen(chatId), teamChatListProvider);
}

void TeamChatScreen::startChat(qint64 userId)
{
    QPointer<TeamChatScreen> self(this);
    TeamChatRepository *api = &providers().read(teamChatApiProvider);
    actions::run(this, [self, api, userId]() -> QCoro::Task<> {
        const qint64 chatId = co_await api->startChat(userId);
        // The chat has its id by now even if the page is gone; then it is just not opened.
        if (self) {
            self->openChat(chatId);
        }
    });
}

void TeamChatScreen::newGroup()
{
    QPointer<TeamChatScreen> self(this);
    TeamChatRepository *api = &providers().read(teamChatApiProvider);
    // A copy, so that a rebuild of the list while the dialog is open does not change whom the next
    // one offers.
    const std::vector<TeamColleague> admins = m_admins;
    actions::run(this, [self, api, admins]() -> QCoro::Task<> {
        // These live across the rounds: each new dialog is filled from the name and members, and
        // the refusal is shown over it.
        QString name;
        QList<qint64> members;
        QString refusal;
        // A group the server refuses is asked for again, holding what was typed.
        while (self && self->isVisible()) {
            QPointer<TeamGroupDialog> dialog(new TeamGroupDialog(admins, self));
            dialog->restore(name, members);
            auto answering = awaitDialog(dialog); // opens it
            if (!refusal.isEmpty()) {
                showNotice(self, refusal); // after the dialog, which would hide it
            }
            const int answer = co_await std::move(answering);
            // Either may have been destroyed during the wait, and both are used below.
            if (!self || !dialog) {
                co_return;
            }
            // Read before deleteLater() takes effect: the dialog goes once control is back in the
            // event loop, which the next wait allows.
            name = dialog->nameField()->text();
            members = dialog->members();
            dialog->deleteLater();
            const QString trimmed = name.trimmed();
            // A cancelled dialog and one accepted without a name or members end the same way, with
            // nothing sent. The name is trimmed for this test and the request, while a retry shows
            // it as typed.
            if (answer != QDialog::Accepted || trimmed.isEmpty() || members.isEmpty()) {
                co_return;
            }
            qint64 chatId = 0;
            try {
                chatId = co_await api->createGroup(trimmed, members);
            } catch (const ApiException &error) {
                refusal = error.message();
                // Goes back to the loop's test, so no new dialog opens once the page is hidden or
                // gone. Exceptions of other types are not caught and end the rounds.
                continue;
            }
            if (self) {
                self->openChat(chatId);
            }
            co_return;
        }
    });
}

// Creates a group without the dialog. It needs a name and members just as newGroup() does, but a
// refusal is not caught here, so it reaches the action instead of asking again.
void TeamChatScreen::createGroup(const QString &name, const QList<qint64> &members)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || members.isEmpty()) {
        return;
    }
    QPointer<TeamChatScreen> self(this);
    TeamChatRepository *api = &providers().read(teamChatApiProvider);
    actions::run(this, [self, api, trimmed, members]() -> QCoro::Task<> {
        const qint64 chatId = co_await api->createGroup(trimmed, members);
        if (self) {
            self->openChat(chatId);
        }
    });
}

void TeamChatScreen::showGroupButton()
{
    const AsyncValue<TeamChatList> &value = providers().read(teamChatListProvider);
    // Hidden until the list has a value, since only the list tells whether groups may be managed.
    m_group->setVisible(value.hasValue() && value.value().canManageGroups);
    placeGroupButton();
}

void TeamChatScreen::resizeEvent(QResizeEvent *event)
{
    PageScaffold::resizeEvent(event);
    placeGroupButton();
}

void TeamChatScreen::placeGroupButton()
{
    using team_chat_screen::kButtonMargin;
    // The button is placed by hand, 16 from the right and bottom edges: on a page 800 by 600, a
    // button 120 by 48 goes to 664, 536.
    const QSize size = m_group->sizeHint();
    m_group->setGeometry(width() - kButtonMargin - size.width(),
        height() - kButtonMargin - size.height(), size.width(), size.height());
    // Page content added after the button would otherwise lie over it.
    m_group->raise();
}
