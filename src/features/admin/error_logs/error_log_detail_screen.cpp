#include "features/admin/error_logs/error_log_detail_screen.h"

#include "app/navigator.h"
#include "data/admin_system_api.h"
#include "features/admin/admin_common.h"
#include "widgets/async_value_view.h"
#include "widgets/monospace_text_view.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QVBoxLayout>

namespace error_log_detail_screen {

constexpr int kMaxWidth = 900;

/// The "Request" row: the method and the address, either alone without a stray blank.
QString requestText(const ErrorLogDetail &log)
{
    const QString request = log.method.value_or(QString()) + u' ' + log.url.value_or(QString());
    return request.trimmed();
}

QString userText(const ErrorLogDetail &log)
{
    return log.userName.value_or(QString()) + QStringLiteral(" (")
            + log.userEmail.value_or(QString()) + u')';
}

void closePage(QWidget *page)
{
    if (page && hasAppNavigator()) {
        appNavigator().popPage(page);
    }
}

} // namespace error_log_detail_screen

ErrorLogDetailScreen::ErrorLogDetailScreen(qint64 id, QWidget *parent)
    : PageScaffold(QStringLiteral("Error"), parent),
      m_id(id),
      m_repository(&providers().read(adminSystemRepositoryProvider))
{
    m_view = watchAsync(
            this, errorLogProvider(id), [this](const ErrorLogDetail &log) { return build(log); },
            refreshOf(errorLogProvider(id)));
    showRecordView(*this, m_view);
}

QString ErrorLogDetailScreen::locationText(const ErrorLogDetail &log)
{
    const QString file = log.file.value_or(QString());
    return log.line ? file + u':' + QString::number(*log.line) : file;
}

QWidget *ErrorLogDetailScreen::build(const ErrorLogDetail &log)
{
    using namespace error_log_detail_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new QuibTitle(log.exception, content));

    auto *facts = new QWidget;
    auto *rows = new QVBoxLayout(facts);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(new AdminRow(QStringLiteral("Message"), log.message));
    if (log.file) {
        rows->addWidget(new AdminRow(QStringLiteral("Location"), locationText(log)));
    }
    if (log.method || log.url) {
        rows->addWidget(new AdminRow(QStringLiteral("Request"), requestText(log)));
    }
    rows->addWidget(new AdminRow(QStringLiteral("Occurrences"), QString::number(log.occurrences)));
    if (log.userName) {
        rows->addWidget(new AdminRow(QStringLiteral("User"), userText(log)));
    }
    rows->addWidget(new AdminRow(
            QStringLiteral("Status"), QString(),
            new QuibStatusBadge(log.resolved ? QStringLiteral("approved")
                                             : QStringLiteral("pending"))));
    if (log.resolvedBy) {
        rows->addWidget(new AdminRow(QStringLiteral("Resolved by"), *log.resolvedBy));
    }
    auto *card = new QuibCard(facts, 16, {}, false, content);
    card->setObjectName(QStringLiteral("errorFacts"));
    column->addWidget(card);

    if (log.trace) {
        column->addSpacing(8);
        column->addWidget(new QuibSectionLabel(QStringLiteral("Stack trace"), content));
        auto *trace = new QuibCard(new MonospaceTextView(*log.trace), 16, {}, false, content);
        trace->setObjectName(QStringLiteral("stackTrace"));
        column->addWidget(trace);
    }

    column->addSpacing(8);
    if (log.resolved) {
        m_state = new QuibButton(
                QStringLiteral("Reopen"),
                [this] {
                    act([](AdminSystemRepository &repo, qint64 id) { return repo.reopenError(id); },
                        QStringLiteral("Reopened."));
                },
                QuibVariant::secondary, {}, false, true, content);
    } else {
        m_state = new QuibButton(
                QStringLiteral("Mark resolved"),
                [this] {
                    act([](AdminSystemRepository &repo, qint64 id) { return repo.resolveError(id); },
                        QStringLiteral("Marked resolved."));
                },
                QuibVariant::success, {}, false, true, content);
    }
    m_state->setObjectName(QStringLiteral("logState"));
    m_delete = new QuibButton(
            QStringLiteral("Delete log"),
            [this] {
                act([](AdminSystemRepository &repo, qint64 id) { return repo.deleteError(id); },
                    QStringLiteral("Deleted."), true);
            },
            QuibVariant::danger, {}, false, true, content);
    m_delete->setObjectName(QStringLiteral("deleteLog"));
    column->addWidget(m_state);
    column->addWidget(m_delete);
    setBusy(m_busy);
    return new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins);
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
