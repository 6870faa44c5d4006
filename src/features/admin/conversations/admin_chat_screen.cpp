/*
 * Builds the support inbox as a paged list narrowed by status, period and search. The three
 * filters live in providers rather than in the screen: the controls write them, the page loader
 * reads them for its requests, and showFilters() reads them to set the period chip and the empty
 * text. A choice made earlier is therefore still in force when the screen is opened again.
 */
#include "features/admin/conversations/admin_chat_screen.h"

#include "data/admin/admin_repository.h"
#include "features/admin/admin_chip_button.h"
#include "features/admin/conversations/admin_auto_reply_screen.h"
#include "features/admin/conversations/admin_chat_thread_screen.h"
#include "features/admin/conversations/conversation_card.h"
#include "features/admin/open_then_refresh.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace admin_chat_screen {

// "Any time" has no key, so choosing it stores an absent period, which showFilters() counts as
// unfiltered. The list is built at the first call and the returned reference stays valid.
const AdminFilterOptions &periods()
{
    static const AdminFilterOptions list = {
        { std::nullopt, QStringLiteral("Any time") },
        { QStringLiteral("today"), QStringLiteral("Active today") },
        { QStringLiteral("7d"), QStringLiteral("Last 7 days") },
        { QStringLiteral("30d"), QStringLiteral("Last 30 days") },
    };
    return list;
}

// Each tab has a key here, unlike the periods: "all" is a key of its own, so code that reads the
// status must treat it and an unset status alike.
const AdminFilterOptions &statuses()
{
    static const AdminFilterOptions options = {
        { QStringLiteral("all"), QStringLiteral("All") },
        { QStringLiteral("unread"), QStringLiteral("Unread") },
        { QStringLiteral("awaiting"), QStringLiteral("Awaiting reply") },
        { QStringLiteral("replied"), QStringLiteral("Replied") },
        { QStringLiteral("online"), QStringLiteral("Online now") },
    };
    return options;
}

} // namespace admin_chat_screen

AdminChatScreen::AdminChatScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Messages"), parent)
    , m_empty(new QLabel)
{
    using namespace admin_chat_screen;
    setObjectName(QStringLiteral("adminChatScreen"));
    ProviderContainer *container = &providers();

    QToolButton *autoReply
        = addIconAction(QStringLiteral("schedule_send"), QStringLiteral("Auto-reply settings"));
    autoReply->setObjectName(QStringLiteral("autoReplySettings"));
    // The empty list names nothing to refresh: the inbox shows none of the auto-reply settings.
    connect(autoReply, &QToolButton::clicked, this,
        [] { openThenRefresh(new AdminAutoReplyScreen, std::vector<Invalidation> {}); });

    m_search
        = addSearchField(adminChatSearchProvider, QStringLiteral("Name, email or message text"));
    m_period = new AdminChipButton(
        { .icon = QStringLiteral("schedule"),
            .sheet = { .name = QStringLiteral("period"), .options = periods() } },
        [container](
            const AdminFilterKey &period) { container->set(adminChatPeriodProvider, period); });
    // Beside the search box, in its row.
    if (auto *row = qobject_cast<QHBoxLayout *>(m_search->parentWidget()->layout())) {
        row->addWidget(m_period);
    }

    m_status = addFilterBar(adminChatStatusProvider, statuses());
    m_status->setObjectName(QStringLiteral("statusChips"));
    // Tab counts are looked up in an AdminInbox under the same key that the tab stores as its
    // filter.
    followFirstPage(m_status,
        AdminFilterPageRules<AdminInbox> {
            .count = [](const AdminInbox &inbox, const AdminFilterKey &key) {
                return inbox.countOf(key.value_or(QString()));
            } });

    m_empty->setObjectName(QStringLiteral("emptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setTextFormat(Qt::PlainText);
    AppTheme::setTextRole(m_empty, AppTheme::TextRole::bodyMedium);

    watchPages<AdminConversation>(adminConversationsProvider,
        [](ProviderContainer &c, qint64 page) {
            // The filters are read when a page is requested, not when the screen is built. An
            // unset status is sent as "all", while an absent period is passed on as it is.
            return c.read(adminRepositoryProvider)
                .conversations(c.read(adminChatStatusProvider).value_or(QStringLiteral("all")),
                    c.read(adminChatPeriodProvider), c.read(adminChatSearchProvider), page);
        },
        { .name = QStringLiteral("conversationList"),
            .emptyState = m_empty,
            .delegate = new AdminCardDelegate<AdminConversation>(conversation_card::shape()),
            .text = [](const AdminConversation &row) -> QString {
                // Uses the card's own preview, so a member without messages reads as name and
                // email.
                return row.userName + QStringLiteral(", ") + conversation_card::previewOf(row);
            },
            // The thread reloads the inbox itself once it has loaded.
            .open =
                [](const AdminConversation &row) {
                    openThenRefresh(new AdminChatThreadScreen(row.id, row.userName),
                        std::vector<Invalidation> {});
                } });

    // Status and period share the optional type and fit one loop; the search is a plain string and
    // is listened to separately. The callbacks use this screen, so their subscriptions are kept in
    // its member m_watches.
    for (const StateProvider<std::optional<QString>> *cell :
        { &adminChatStatusProvider, &adminChatPeriodProvider }) {
        m_watches.push_back(container->listen(*cell, [this] { showFilters(); }));
    }
    m_watches.push_back(container->listen(adminChatSearchProvider, [this] { showFilters(); }));
    // Listeners report later changes, so this call is what shows the filters the session already
    // holds.
    showFilters();
}

AdminChatScreen::~AdminChatScreen() = default;

QAction *AdminChatScreen::clearSearchAction() const
{
    return m_search->clearAction();
}

void AdminChatScreen::pickPeriod()
{
    m_period->pick();
}

void AdminChatScreen::showFilters()
{
    ProviderContainer &container = providers();
    const std::optional<QString> status = container.read(adminChatStatusProvider);
    const std::optional<QString> period = container.read(adminChatPeriodProvider);
    const QString search = container.read(adminChatSearchProvider);
    m_period->setCurrent(period);
    // No status, no period and an empty search is unfiltered, and so is "all" on its own; "unread"
    // or a period of "7d" alone is enough for the text about no matches.
    const bool filtered = status.value_or(QStringLiteral("all")) != QLatin1String("all")
        || period.has_value() || !search.isEmpty();
    m_empty->setText(filtered ? QStringLiteral("No conversations match.\nTry another tab, period "
                                               "or search.")
                              : QStringLiteral("No conversations yet."));
}
