/*
 * Shows one contact message with its sender and lets an admin delete it after giving a reason. The
 * page watches the message by id and fill builds the column from it. deleteMessage runs the
 * request, reporting through setBusy, and then refreshes the message list and closes the page.
 */
#include "features/admin/records/contact_message_detail_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_action.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/plain_text_view.h"

ContactMessageDetailScreen::ContactMessageDetailScreen(qint64 id, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Message"), parent)
    , m_id(id)
{
    watch(contactMessageProvider(id),
        [this](const ContactMessageRow &message, AdminDetailColumn &column) {
            fill(message, column);
        });
}

void ContactMessageDetailScreen::fill(const ContactMessageRow &message, AdminDetailColumn &column)
{
    column.addTitle(message.shownSubject());
    column
        .addFacts({ { QStringLiteral("From"), message.name },
            { QStringLiteral("Email"), message.email } })
        ->setObjectName(QStringLiteral("sender"));
    auto *text = new PlainTextView(message.message, PlainTextView::Look { .lineHeight = 1.5 });
    text->setObjectName(QStringLiteral("messageText"));
    column.addCard(text)->setObjectName(QStringLiteral("message"));
    // The current busy state is passed in, so a button made while a deletion is running starts out
    // busy.
    m_delete = column.addFootButton(
        QStringLiteral("Delete message"), QStringLiteral("delete_outline"),
        [this] { deleteMessage(); }, QuibVariant::danger, m_busy);
    m_delete->setObjectName(QStringLiteral("deleteMessage"));
}

void ContactMessageDetailScreen::deleteMessage()
{
    AdminAction(this)
        .reason(QStringLiteral("Delete"), QStringLiteral("Delete message"))
        .busy([this](bool busy) { setBusy(busy); })
        .notice(QStringLiteral("Message deleted."))
        .refresh({ contactMessagesProvider })
        .closePage()
        .sendText([repository = &providers().read(adminSystemRepositoryProvider), id = m_id](
                      QString reason) -> QCoro::Task<QString> {
            co_await repository->deleteContactMessage(id, reason);
            // The server's reply has no text to show, so the empty string leaves the word to the
            // notice set above.
            co_return QString();
        });
}

void ContactMessageDetailScreen::setBusy(bool busy)
{
    // Stored even when there is no button yet, because fill reads it when it makes one.
    m_busy = busy;
    if (m_delete) {
        m_delete->setBusy(busy);
    }
}
