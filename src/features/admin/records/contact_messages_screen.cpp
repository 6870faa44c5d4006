#include "features/admin/records/contact_messages_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/records/contact_message_detail_screen.h"
#include "features/admin/records/record_cards.h"

ContactMessagesScreen::ContactMessagesScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Contact messages"), parent)
{
    std::function<TextCard(const ContactMessageRow &)> describe = [](const ContactMessageRow &row) {
        return TextCard { .title = row.shownSubject(),
            .dot = !row.isRead,
            .endText = row.createdAgo.value_or(QString()),
            .lines = { { record_texts::senderLine(row) }, { row.message, 2 } } };
    };
    watchList(contactMessagesProvider,
        Cards<ContactMessageRow> { .name = QStringLiteral("contactMessageList"),
            .emptyText = QStringLiteral("No messages."),
            .delegate = TextCardDelegate::of(std::move(describe)),
            .text = [](const ContactMessageRow &row) -> QString {
                return row.shownSubject() + QStringLiteral(", ") + record_texts::senderLine(row);
            },
            .open =
                [](const ContactMessageRow &row) {
                    // Reading a message reloads nothing; a deletion reloads the list itself.
                    openThenRefresh(
                        new ContactMessageDetailScreen(row.id), std::vector<Invalidation> {});
                } });
}
