#include "features/admin/error_logs/error_log_detail_screen.h"

#include "app/navigator.h"
#include "data/admin_system_api.h"
#include "features/admin/admin_common.h"
#include "widgets/notice.h"
#include "widgets/plain_text_view.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"

namespace error_log_detail_screen {

/// The "Request" row: the method and the address, either alone without a stray blank.
QString requestText(const ErrorLogDetail &log)
{
    const QString request = log.method.value_or(QString()) + u' ' + log.url.value_or(QString());
    return request.trimmed();
}

void closePage(QWidget *page)
{
    if (page && hasAppNavigator()) {
        appNavigator().popPage(page);
    }
}

} // namespace error_log_detail_screen

ErrorLogDetailScreen::ErrorLogDetailScreen(qint64 id, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Error"), parent),
      m_id(id),
      m_repository(&providers().read(adminSystemRepositoryProvider))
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
    const auto when = [](bool shown, const QString &text) {
        return shown ? std::optional(text) : std::nullopt;
    };
    const QString user = log.userName.value_or(QString()) + QStringLiteral(" (")
            + log.userEmail.value_or(QString()) + u')';
    column.addFacts({{QStringLiteral("Message"), log.message},
                     {QStringLiteral("Location"), when(log.file.has_value(), locationText(log))},
                     {QStringLiteral("Request"), when(log.method || log.url, requestText(log))},
                     {QStringLiteral("Occurrences"), QString::number(log.occurrences)},
                     {QStringLiteral("User"), when(log.userName.has_value(), user)},
                     {QStringLiteral("Status"), QString(),
                      new QuibStatusBadge(log.resolved ? QStringLiteral("approved")
                                                       : QStringLiteral("pending"))},
                     {QStringLiteral("Resolved by"), log.resolvedBy}})
            ->setObjectName(QStringLiteral("errorFacts"));

    if (log.trace) {
        column.addSection(QStringLiteral("Stack trace"));
        const PlainTextView::Look code{
                .monospace = true, .lineHeight = 1.5, .pixelSize = 12, .wrap = false};
        column.addCard(new PlainTextView(*log.trace, code))
                ->setObjectName(QStringLiteral("stackTrace"));
    }

    if (log.resolved) {
        m_state = column.addFootButton(
                QStringLiteral("Reopen"), {},
                [this] {
                    act([](AdminSystemRepository &repo, qint64 id) { return repo.reopenError(id); },
                        QStringLiteral("Reopened."));
                },
                QuibVariant::secondary);
    } else {
        m_state = column.addFootButton(
                QStringLiteral("Mark resolved"), {},
                [this] {
                    act([](AdminSystemRepository &repo, qint64 id) { return repo.resolveError(id); },
                        QStringLiteral("Marked resolved."));
                },
                QuibVariant::success);
    }
    m_state->setObjectName(QStringLiteral("logState"));
    m_delete = column.addFootButton(
            QStringLiteral("Delete log"), {},
            [this] {
                act([](AdminSystemRepository &repo, qint64 id) { return repo.deleteError(id); },
                    QStringLiteral("Deleted."), true);
            },
            QuibVariant::danger);
    m_delete->setObjectName(QStringLiteral("deleteLog"));
    setBusy(m_busy);
}

void ErrorLogDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (QuibButton *button : {m_state, m_delete}) {
        if (button) {
            button->setEnabled(!busy);
        }
    }
}

void ErrorLogDetailScreen::act(Action action, const QString &done, bool closes)
{
    // One at a time: a second click while one runs would act twice.
    if (m_busy) {
        return;
    }
    using error_log_detail_screen::closePage;
    QPointer<ErrorLogDetailScreen> self(this);
    ProviderContainer *container = &providers();
    actions::Options options{.setBusy = [this](bool busy) { setBusy(busy); }};
    if (closes) {
        // The failure shows first, so it stays over the list beneath.
        options.onError = [self](const QString &message, const ApiException *) {
            if (self) {
                showNotice(self, message);
                closePage(self);
            }
        };
    }
    actions::run(
            this,
            [self, container, repository = m_repository, id = m_id, action, done,
             closes]() -> QCoro::Task<> {
                co_await action(*repository, id);
                container->invalidate(errorLogProvider(id));
                container->invalidate(errorLogsProvider);
                if (self) {
                    showNotice(self, done);
                    if (closes) {
                        closePage(self);
                    }
                }
            },
            std::move(options));
}
