/*
 * Turns contact message rows into a list of cards and opens the chosen one. The constructor does
 * all the wiring: it builds a delegate whose small functions derive title, lines, age and dot from
 * a ContactMessageRow, then gives it to watchList together with contactMessagesProvider. Opening a
 * card passes only the row's id on, so the detail screen gets nothing else from the list.
 */
#include "features/admin/records/contact_messages_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/records/contact_message_detail_screen.h"
#include "features/admin/records/record_texts.h"
#include "theme/theme_colors.h"

ContactMessagesScreen::ContactMessagesScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Contact messages"), parent)
{
    using Delegate = AdminCardDelegate<ContactMessageRow>;
    auto *delegate = new Delegate({ .title = &ContactMessageRow::shownSubject,
        .subtitle =
            [](const ContactMessageRow &row) {
                const QColor grey = CardDelegate::smallColor();
                return QList<Delegate::Line> { { record_texts::senderLine(row), grey },
                    { row.message, grey, std::nullopt, 2 } };
            },
        .ago = [](const ContactMessageRow &row) -> std::optional<QString> {
            // A missing age and an empty one are treated alike, so the delegate gets either real
            // text or nothing.
            if (!row.createdAgo || row.createdAgo->isEmpty()) {
                return std::nullopt;
            }
            return row.createdAgo;
        },
        .titleDot = [](const ContactMessageRow &row) -> std::optional<QColor> {
            // Only unread rows return a colour; no value means no dot.
            if (row.isRead) {
                return std::nullopt;
            }
            return QColor(ThemeColors::primary);
        },
        .agoColor = CardDelegate::smallColor() });
    watchList(contactMessagesProvider,
        Cards<ContactMessageRow> { .name = QStringLiteral("contactMessageList"),
            .emptyText = QStringLiteral("No messages."),
            .delegate = delegate,
            .text = [](const ContactMessageRow &row) -> QString {
                // The same subject and sender as on the card, joined into one string.
                return row.shownSubject() + QStringLiteral(", ") + record_texts::senderLine(row);
            },
            .open =
                [](const ContactMessageRow &row) {
                    // Reading a message reloads nothing; a deletion reloads the list itself.
                    openThenRefresh(
                        new ContactMessageDetailScreen(row.id), std::vector<Invalidation> {});
                } });
}
