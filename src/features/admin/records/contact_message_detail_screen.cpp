#include "features/admin/records/contact_message_detail_screen.h"

#include "app/navigator.h"
#include "data/admin_system_api.h"
#include "features/admin/admin_common.h"
#include "features/admin/records/record_page.h"
#include "widgets/async_value_view.h"
#include "widgets/notice.h"
#include "widgets/plain_text_view.h"
#include "widgets/quib/quib_text.h"
#include "widgets/surface_page.h"

#include <QVBoxLayout>

ContactMessageDetailScreen::ContactMessageDetailScreen(qint64 id, QWidget *parent)
    : PageScaffold(QStringLiteral("Message"), parent), m_id(id)
{
    m_view = watchAsync(
            this, contactMessageProvider(id),
            [this](const ContactMessageRow &message) { return build(message); },
            refreshOf(contactMessageProvider(id)));
    showRecordView(*this, m_view);
}

QWidget *ContactMessageDetailScreen::build(const ContactMessageRow &message)
{
    QVBoxLayout *layout = nullptr;
    QWidget *column = record_page::column(layout);
    layout->addWidget(new QuibTitle(message.shownSubject()));

    auto *sender = new QWidget;
    auto *rows = new QVBoxLayout(sender);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(new AdminRow(QStringLiteral("From"), message.name));
    rows->addWidget(new AdminRow(QStringLiteral("Email"), message.email));
    record_page::addCard(layout, sender, QStringLiteral("sender"));

    auto *text = new PlainTextView(message.message, PlainTextView::Look{.lineHeight = 1.5});
    text->setObjectName(QStringLiteral("messageText"));
    record_page::addCard(layout, text, QStringLiteral("message"));

    layout->addSpacing(12);
    m_delete = new QuibButton(QStringLiteral("Delete message"), [this] { deleteMessage(); },
                              QuibVariant::danger, QStringLiteral("delete_outline"), m_busy, true);
    m_delete->setObjectName(QStringLiteral("deleteMessage"));
    layout->addWidget(m_delete);
    return record_page::scrolling(column);
}

void ContactMessageDetailScreen::deleteMessage()
{
    if (m_busy) {
        return;
    }
    ProviderContainer *container = &providers();
    QPointer<ContactMessageDetailScreen> self(this);
    runWithReason(
            this, QStringLiteral("Delete"), QStringLiteral("Delete message"), ReasonPrompt{},
            [self, container, id = m_id](QString reason) -> QCoro::Task<> {
                if (reason.isEmpty()) {
                    co_return;
                }
                co_await container->read(adminSystemRepositoryProvider)
                        .deleteContactMessage(id, reason);
                // The list reloads even when this page has gone meanwhile.
                container->invalidate(contactMessagesProvider);
                if (self) {
                    showNotice(self, QStringLiteral("Message deleted."));
                    if (hasAppNavigator()) {
                        appNavigator().popPage(self);
                    }
                }
            },
            {.setBusy = [this](bool busy) { setBusy(busy); }});
}

void ContactMessageDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    if (m_delete) {
        m_delete->setBusy(busy);
    }
}
