/*
 * Shows one error log in full and lets an admin resolve, reopen or delete it. The constructor
 * watches the log by its id; fill then writes the title, the facts, the stack trace if there is
 * one, and the foot buttons. The buttons start from action(), which shares the busy state, the
 * notice and the refresh of both the log and the list. Deleting adds the closing of the page.
 */
#include "features/admin/error_logs/error_log_detail_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_action.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/plain_text_view.h"

namespace error_log_detail_screen {

/// The "Request" row: the method and the address, either alone without a stray blank.
QString requestText(const ErrorLogDetail &log)
{
    const QString request = log.method.value_or(QString()) + u' ' + log.url.value_or(QString());
    return request.trimmed();
}

/// Takes `page` off as a taken action would, `text` shown over the page beneath.
void closeShowing(QWidget *page, const QString &text)
{
    // The task does nothing and returns an empty text at once; sending it takes the notice and the
    // closing through the same steps as a real action.
    AdminAction(page).notice(text).closePage().send(
        []() -> QCoro::Task<QString> { co_return QString(); });
}

} // namespace error_log_detail_screen

ErrorLogDetailScreen::ErrorLogDetailScreen(qint64 id, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Error"), parent)
    , m_id(id)
    , m_repository(&providers().read(adminSystemRepositoryProvider))
{
    watch(errorLogProvider(id),
        [this](const ErrorLogDetail &log, AdminDetailColumn &column) { fill(log, column); });
}

QString ErrorLogDetailScreen::locationText(const ErrorLogDetail &log)
{
    const QString file = log.file.value_or(QString());
    return log.line ? file + u':' + QString::number(*log.line) : file;
}

void ErrorLogDetailScreen::fill(const ErrorLogDetail &log, AdminDetailColumn &column)
{
    using namespace error_log_detail_screen;
    column.addTitle(log.exception);
    // Makes an absent value of a text that should not show: the user text, for one, is joined
    // before the check and would read " ()" without a name and an e-mail.
    const auto when = [](bool shown, const QString &text) {
        return shown ? std::optional(text) : std::nullopt;
    };
    const QString user = log.userName.value_or(QString()) + QStringLiteral(" (")
        + log.userEmail.value_or(QString()) + u')';
    column
        .addFacts({ { QStringLiteral("Message"), log.message },
            { QStringLiteral("Location"), when(log.file.has_value(), locationText(log)) },
            { QStringLiteral("Request"), when(log.method || log.url, requestText(log)) },
            { QStringLiteral("Occurrences"), QString::number(log.occurrences) },
            { QStringLiteral("User"), when(log.userName.has_value(), user) },
            { QStringLiteral("Status"), QString(),
                new QuibStatusBadge(
                    log.resolved ? QStringLiteral("approved") : QStringLiteral("pending")) },
            { QStringLiteral("Resolved by"), log.resolvedBy } })
        ->setObjectName(QStringLiteral("errorFacts"));

    if (log.trace) {
        column.addSection(QStringLiteral("Stack trace"));
        const PlainTextView::Look code {
            .monospace = true, .lineHeight = 1.5, .pixelSize = 12, .wrap = false
        };
        column.addCard(new PlainTextView(*log.trace, code))
            ->setObjectName(QStringLiteral("stackTrace"));
    }

    // Local copies let the request lambdas capture the repository and the id without the page. A
    // coroutine lambda reads its captures from the lambda object, so that object has to last until
    // the request ends.
    AdminSystemRepository *repository = m_repository;
    const qint64 id = m_id;
    // One of the two buttons is made, and m_state points to whichever it is, so setBusy and the
    // object name below need not tell them apart.
    if (log.resolved) {
        m_state = column.addFootButton(
            QStringLiteral("Reopen"), {},
            [this, repository, id] {
                action(QStringLiteral("Reopened."))
                    .send([repository, id]() -> QCoro::Task<QString> {
                        co_await repository->reopenError(id);
                        co_return QString();
                    });
            },
            QuibVariant::secondary);
    } else {
        m_state = column.addFootButton(
            QStringLiteral("Mark resolved"), {},
            [this, repository, id] {
                action(QStringLiteral("Marked resolved."))
                    .send([repository, id]() -> QCoro::Task<QString> {
                        co_await repository->resolveError(id);
                        co_return QString();
                    });
            },
            QuibVariant::success);
    }
    m_state->setObjectName(QStringLiteral("logState"));
    m_delete = column.addFootButton(
        QStringLiteral("Delete log"), {},
        [this, repository, id] {
            // Refused or not, the page goes back to the list; a refusal shows over it.
            action(QStringLiteral("Deleted."))
                .closePage()
                .onRefusal([this](const ApiException &refused) {
                    error_log_detail_screen::closeShowing(this, refused.message());
                })
                .send([repository, id]() -> QCoro::Task<QString> {
                    co_await repository->deleteError(id);
                    co_return QString();
                });
        },
        QuibVariant::danger);
    m_delete->setObjectName(QStringLiteral("deleteLog"));
    // The buttons are new, so a busy state set before this fill has to be applied to them again.
    setBusy(m_busy);
}

void ErrorLogDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (QuibButton *button : { m_state, m_delete }) {
        if (button) {
            button->setEnabled(!busy);
        }
    }
}

AdminAction ErrorLogDetailScreen::action(const QString &done)
{
    // Returned unsent, so the caller can add steps such as closePage before send. Refreshing
    // errorLogsProvider too keeps the list in step with the changed log.
    AdminAction shared(this);
    shared.busy([this](bool busy) { setBusy(busy); })
        .notice(done)
        .refresh({ errorLogProvider(m_id), errorLogsProvider });
    return shared;
}
