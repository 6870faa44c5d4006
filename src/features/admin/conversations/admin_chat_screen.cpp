#include "features/admin/conversations/admin_chat_screen.h"

#include "app/navigator.h"
#include "core/action_runner.h"
#include "data/admin_api.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/conversations/admin_auto_reply_screen.h"
#include "features/admin/conversations/admin_chat_thread_screen.h"
#include "features/admin/conversations/conversation_card_delegate.h"
#include "features/profile/action_row.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/bottom_sheet.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace admin_chat_screen {

const QList<std::pair<std::optional<QString>, QString>> &periods()
{
    static const QList<std::pair<std::optional<QString>, QString>> list = {
            {std::nullopt, QStringLiteral("Any time")},
            {QStringLiteral("today"), QStringLiteral("Active today")},
            {QStringLiteral("7d"), QStringLiteral("Last 7 days")},
            {QStringLiteral("30d"), QStringLiteral("Last 30 days")},
    };
    return list;
}

const AdminFilterOptions &statuses()
{
    static const AdminFilterOptions options = {
            {QStringLiteral("all"), QStringLiteral("All")},
            {QStringLiteral("unread"), QStringLiteral("Unread")},
            {QStringLiteral("awaiting"), QStringLiteral("Awaiting reply")},
            {QStringLiteral("replied"), QStringLiteral("Replied")},
            {QStringLiteral("online"), QStringLiteral("Online now")},
    };
    return options;
}

/// The period sheet's rows; a row closes the sheet with its position.
QWidget *periodSheet(const std::optional<QString> &current)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("periodSheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    for (int i = 0; i < periods().size(); ++i) {
        const auto &[key, label] = periods().at(i);
        // The tick stands before the current period; the others keep its room.
        auto *row = new ActionRow(label,
                                  {.icon = QStringLiteral("check"),
                                   .iconColor = key == current ? ThemeColors::primary
                                                               : QColor(Qt::transparent),
                                   .textColor = ThemeColors::onSurface,
                                   .weight = key == current ? QFont::DemiBold : QFont::Normal},
                                  sheet);
        row->setObjectName(QStringLiteral("period:") + key.value_or(QStringLiteral("any")));
        row->setAccessibleDescription(key == current ? QStringLiteral("Current") : QString());
        QObject::connect(row, &QAbstractButton::clicked, row,
                         [row, i] { BottomSheet::closeSheetOf(row, i); });
        column->addWidget(row);
    }
    return sheet;
}

} // namespace admin_chat_screen

AdminChatScreen::AdminChatScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Messages"), parent), m_empty(new QLabel)
{
    using namespace admin_chat_screen;
    setObjectName(QStringLiteral("adminChatScreen"));
    ProviderContainer *container = &providers();

    QToolButton *autoReply = addIconAction(QStringLiteral("schedule_send"),
                                           QStringLiteral("Auto-reply settings"));
    autoReply->setObjectName(QStringLiteral("autoReplySettings"));
    connect(autoReply, &QToolButton::clicked, this, [] {
        if (hasAppNavigator()) {
            appNavigator().open(new AdminAutoReplyScreen);
        }
    });

    m_search = addSearchField(adminChatSearchProvider,
                              QStringLiteral("Name, email or message text"));
    // Clears what is stored, so it shows only while a search is in force.
    m_search->setClearButtonEnabled(false);
    m_clearSearch = m_search->addAction(Icons::icon(u"close", ThemeColors::secondary, 20),
                                        QLineEdit::TrailingPosition);
    m_clearSearch->setToolTip(QStringLiteral("Clear search"));
    m_clearSearch->setText(QStringLiteral("Clear search"));
    connect(m_clearSearch, &QAction::triggered, this, [this, container] {
        m_search->clear();
        container->set(adminChatSearchProvider, QString());
    });

    m_period = new QPushButton;
    m_period->setObjectName(QStringLiteral("periodChip"));
    m_period->setProperty("role", QStringLiteral("chip"));
    m_period->setIcon(Icons::icon(u"schedule", ThemeColors::chipIcon, 18));
    m_period->setCursor(Qt::PointingHandCursor);
    m_period->setAutoDefault(false);
    connect(m_period, &QPushButton::clicked, this, &AdminChatScreen::pickPeriod);
    // Beside the search box, in its row.
    if (auto *row = qobject_cast<QHBoxLayout *>(m_search->parentWidget()->layout())) {
        row->addWidget(m_period);
    }

    m_status = addFilterBar(adminChatStatusProvider, statuses());
    m_status->setObjectName(QStringLiteral("statusChips"));

    m_empty->setObjectName(QStringLiteral("emptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setTextFormat(Qt::PlainText);
    AppTheme::setTextRole(m_empty, AppTheme::TextRole::bodyMedium);

    watchPages<AdminConversation>(
            adminConversationsProvider,
            [](ProviderContainer &c, qint64 page) {
                return c.read(adminRepositoryProvider)
                        .conversations(
                                c.read(adminChatStatusProvider).value_or(QStringLiteral("all")),
                                c.read(adminChatPeriodProvider), c.read(adminChatSearchProvider),
                                page);
            },
            {.name = QStringLiteral("conversationList"),
             .emptyState = m_empty,
             .delegate = new ConversationCardDelegate,
             .text =
                     [](const AdminConversation &row) -> QString {
                         return row.userName + QStringLiteral(", ")
                                 + ConversationCardDelegate::previewOf(row);
                     },
             .open =
                     [](const AdminConversation &row) {
                         if (hasAppNavigator()) {
                             appNavigator().open(new AdminChatThreadScreen(row.id, row.userName));
                         }
                     }});

    for (const StateProvider<std::optional<QString>> *cell :
         {&adminChatStatusProvider, &adminChatPeriodProvider}) {
        m_watches.push_back(container->listen(*cell, [this] { showFilters(); }));
    }
    m_watches.push_back(container->listen(adminChatSearchProvider, [this] { showFilters(); }));
    m_watches.push_back(container->listen(adminConversationsProvider, [this] { showCounts(); }));
    showFilters();
    showCounts();
}

AdminChatScreen::~AdminChatScreen() = default;

QString AdminChatScreen::periodLabel(const std::optional<QString> &period)
{
    for (const auto &[key, label] : admin_chat_screen::periods()) {
        if (key == period) {
            return label;
        }
    }
    return admin_chat_screen::periods().front().second;
}

void AdminChatScreen::pickPeriod()
{
    ProviderContainer *container = &providers();
    QPointer<AdminChatScreen> self(this);
    actions::run(this, [self, container]() -> QCoro::Task<> {
        const QVariant picked = co_await BottomSheet::open(
                self, admin_chat_screen::periodSheet(container->read(adminChatPeriodProvider)));
        const auto &periods = admin_chat_screen::periods();
        if (!self || !picked.isValid() || picked.toInt() < 0 || picked.toInt() >= periods.size()) {
            co_return;
        }
        container->set(adminChatPeriodProvider, periods.at(picked.toInt()).first);
    });
}

void AdminChatScreen::showFilters()
{
    ProviderContainer &container = providers();
    const std::optional<QString> status = container.read(adminChatStatusProvider);
    const std::optional<QString> period = container.read(adminChatPeriodProvider);
    const QString search = container.read(adminChatSearchProvider);
    m_clearSearch->setVisible(!search.isEmpty());
    m_period->setText(periodLabel(period));
    const bool filtered = status.value_or(QStringLiteral("all")) != QLatin1String("all")
            || period.has_value() || !search.isEmpty();
    m_empty->setText(filtered ? QStringLiteral("No conversations match.\nTry another tab, period "
                                               "or search.")
                              : QStringLiteral("No conversations yet."));
}

void AdminChatScreen::showCounts()
{
    const AsyncValue<AdminInbox> &value = providers().read(adminConversationsProvider);
    const auto &options = admin_chat_screen::statuses();
    for (qsizetype i = 0; i < options.size(); ++i) {
        QString label = options.at(i).second;
        if (value.hasValue()) {
            if (const std::optional<qint64> count = value.value().countOf(*options.at(i).first)) {
                label += u' ' + QString::number(*count);
            }
        }
        m_status->chips().at(i)->setText(label);
    }
}
