/*
 * Runs a paged list: it asks m_fetch for pages, lets m_paging decide which replies still count,
 * and shows the outcome. Search, chips, the refresh key and the first show all end in reload(),
 * while the button goes through loadMore(). Both take a ticket from m_paging before they wait and
 * hand it back with the reply, so a page overtaken by a newer reload is not applied. Which state
 * is visible is worked out in showState() from m_paging, m_error, m_started and m_rowCount, so it
 * has to run after these change.
 */
#include "features/admin/admin_paged_list.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/await_signal.h"
#include "features/admin/admin_search_field.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/spinner.h"
#include "widgets/text/labels.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace admin_paged_list {

constexpr int kSide = 16;

/// A grey or red line of text, centred at `top` pixels under what is above it.
QLabel *stateLine(const QColor &color)
{
    auto *line = labels::styled({}, { 14, QFont::Normal, color });
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return line;
}

/// Takes `widget` away; later, since a click inside it may be what is running.
void dispose(QWidget *widget)
{
    if (widget) {
        // Hidden at once, because deleteLater() waits for the event loop and the old widget would
        // stay visible beside its replacement.
        widget->hide();
        widget->deleteLater();
    }
}

} // namespace admin_paged_list

AdminPagedListBase::AdminPagedListBase(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_headerSlot(new QVBoxLayout)
    , m_totalLine(labels::styled({}, { 12, QFont::Normal, ThemeColors::secondary }))
    , m_spinner(new Spinner)
    , m_errorLine(admin_paged_list::stateLine(ThemeColors::dangerText))
    , m_errorSlot(new QVBoxLayout)
    , m_emptyLine(admin_paged_list::stateLine(ThemeColors::secondary))
    , m_rowsBox(new QWidget)
    , m_rows(new QVBoxLayout)
    , m_loadMore(AdminPaging::makeLoadMoreButton([this] { loadMore(); }))
{
    using admin_paged_list::kSide;
    // The first load must ask for the chip that the filter bar is given as its selection below.
    m_query.filter = m_settings.initialFilter;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Without a hint m_search stays null. search() uses it unchecked, which holds because only
    // this field's callback calls it; choose() and m_filters follow the same rule.
    if (!m_settings.searchHint.isEmpty()) {
        m_search = new AdminSearchField(
            m_settings.searchHint, [this](const QString &text) { search(text); });
        auto *row = new QHBoxLayout;
        row->setContentsMargins(kSide, 12, kSide, 8);
        row->addWidget(m_search);
        outer->addLayout(row);
    }
    if (!m_settings.filters.isEmpty()) {
        m_filters = new AdminFilterBar(m_settings.filters, m_settings.initialFilter,
            [this](const AdminFilterKey &key) { choose(key); });
        outer->addWidget(m_filters);
    }

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kSide, 12, kSide, 16);
    column->setSpacing(0);
    m_headerSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_headerSlot);
    m_totalLine->setObjectName(QStringLiteral("pagedTotal"));
    column->addWidget(m_totalLine);
    column->addSpacing(6);
    auto *spinnerRow = new QHBoxLayout;
    spinnerRow->setContentsMargins(0, 80, 0, 0);
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignHCenter);
    auto *spinnerBox = new QWidget;
    spinnerBox->setLayout(spinnerRow);
    // showState() hides the spinner through its parentWidget(), so that parent has to be this box,
    // whose 80 pixel margin then goes too.
    m_spinner->setParent(spinnerBox);
    column->addWidget(spinnerBox);
    m_errorLine->setObjectName(QStringLiteral("pagedError"));
    m_errorLine->setContentsMargins(0, 24, 0, 0);
    column->addWidget(m_errorLine);
    m_errorSlot->setContentsMargins(0, 12, 0, 0);
    column->addLayout(m_errorSlot);
    m_emptyLine->setObjectName(QStringLiteral("pagedEmpty"));
    m_emptyLine->setContentsMargins(0, 80, 0, 0);
    m_emptyLine->setText(m_settings.emptyText);
    column->addWidget(m_emptyLine);
    // The rows have a layout of their own inside this one, so clearRows() can empty it without
    // taking the "Load more" button along.
    auto *rowsColumn = new QVBoxLayout(m_rowsBox);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(10);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
    rowsColumn->addLayout(m_rows);
    rowsColumn->addWidget(m_loadMore);
    column->addWidget(m_rowsBox);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("pagedRows"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // setWidget() fills the rows' ground white; the page's own colour is to show, as it does
    // under the search field above them.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);

    if (m_settings.refreshKey) {
        auto *refresh = new QShortcut(QKeySequence::Refresh, this);
        // The key acts only while the focus is in this list or its children, not anywhere in the
        // window.
        refresh->setContext(Qt::WidgetWithChildrenShortcut);
        connect(refresh, &QShortcut::activated, this, &AdminPagedListBase::reload);
    }
    showState();
}

AdminPagedListBase::~AdminPagedListBase() = default;

void AdminPagedListBase::reload()
{
    // m_started stays false here, so the next show event tries again once a fetch is set.
    if (!m_fetch) {
        return;
    }
    m_started = true;
    const AdminPaging::Ticket ticket = m_paging.startReload();
    m_error.clear();
    showState();
    // A copy, so a chip or search changed during the wait does not alter this request, and m_query
    // keeps its own page.
    AdminPageQuery query = m_query;
    query.page = ticket.page;
    QPointer<AdminPagedListBase> self(this);
    actions::run(this,
        [self, fetch = m_fetch, query, ticket]() -> QCoro::Task<> {
            Loaded loaded = co_await fetch(query);
            // A reload begun meanwhile owns the list now: this page is stale.
            if (self
                && self->m_paging.takeFirst(ticket, loaded.counts, loaded.total, loaded.empty)) {
                loaded.apply(true);
            }
        },
        { .setBusy =
                [this, ticket](bool busy) {
                    if (!busy) {
                        // The ticket is ended before showState(), which reads reloading() to
                        // decide on the spinner. When an older reload ends while a newer one runs,
                        // reloading() stays true and reloadEnded() is held back for the newer one.
                        m_paging.endReload(ticket);
                        showState();
                        if (!m_paging.reloading()) {
                            Q_EMIT reloadEnded();
                        }
                    }
                },
            .onError =
                [this, ticket](const QString &message, const ApiException *api) {
                    if (!m_paging.isCurrent(ticket)) {
                        return;
                    }
                    // Only a text put in m_error replaces the rows. With a notice m_error stays
                    // empty, and the row widgets from before are still there, since they are
                    // cleared only when a new first page is applied.
                    if (api || m_settings.otherFailuresInPlace) {
                        m_error = api ? textOf(*api) : message;
                        showState();
                    } else {
                        showNotice(this, message);
                    }
                } });
}

void AdminPagedListBase::loadMore()
{
    // After a failed reload the rows are hidden, so a further page would join a list nobody sees;
    // reload() clears the error first.
    if (!m_error.isEmpty()) {
        return;
    }
    const std::optional<AdminPaging::Ticket> ticket = m_paging.startMore();
    if (!ticket) {
        return;
    }
    showState();
    AdminPageQuery query = m_query;
    query.page = ticket->page;
    QPointer<AdminPagedListBase> self(this);
    actions::run(this,
        [self, fetch = m_fetch, query, ticket = *ticket]() -> QCoro::Task<> {
            Loaded loaded = co_await fetch(query);
            // If the search changed during the wait, the reload it began makes this ticket stale,
            // and rows of the old search must not join the new ones.
            if (self && self->m_paging.takeMore(ticket, loaded.counts)) {
                loaded.apply(false);
            }
        },
        { .setBusy =
                [this, ticket = *ticket](bool busy) {
                    if (!busy) {
                        m_paging.endMore(ticket);
                        showState();
                    }
                },
            .onError =
                [this, ticket = *ticket](const QString &message, const ApiException *api) {
                    // The rows loaded so far stay; "Load more" can be pressed again.
                    if (m_paging.isCurrent(ticket)) {
                        showNotice(this, api ? textOf(*api) : message);
                    }
                } });
}

void AdminPagedListBase::setHeader(QWidget *header)
{
    // The list owns its header and deletes the old one, so `header` must be a different widget
    // from the one in place.
    admin_paged_list::dispose(m_header);
    m_header = header;
    if (m_header) {
        m_headerSlot->addWidget(m_header);
        m_header->show();
    }
}

void AdminPagedListBase::clearRows()
{
    // takeAt() hands over the layout item and moves the rest up, so index 0 is right until it
    // returns null. Deleting the item leaves its widget alive, hence the separate dispose().
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        admin_paged_list::dispose(item->widget());
        delete item;
    }
    m_rowCount = 0;
}

void AdminPagedListBase::addRow(QWidget *row)
{
    m_rows->addWidget(row);
    row->show();
    ++m_rowCount;
}

void AdminPagedListBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the list reappears, such as on return to its tab; the flag
    // keeps the loaded rows then. A reload() made before the first show counts as the start too.
    if (!m_started) {
        reload();
    }
}

void AdminPagedListBase::search(const QString &text)
{
    // The field is given the trimmed text back: "  anna " is searched and shown as "anna".
    m_query.search = text.trimmed();
    m_search->showStored(m_query.search);
    if (!m_settings.clearableSearch) {
        m_search->clearAction()->setVisible(false);
    }
    reload();
}

void AdminPagedListBase::choose(const AdminFilterKey &key)
{
    // The query has no absent key, so that becomes an empty string; the bar gets the key as it is.
    m_query.filter = key.value_or(QString());
    m_filters->setSelected(key);
    reload();
}

void AdminPagedListBase::showState()
{
    // Exactly one of loading, failed and settled is true. A list not yet started counts as
    // loading, so it opens with the spinner and not with the empty text.
    const bool loading = !m_started || m_paging.reloading();
    const bool failed = !loading && !m_error.isEmpty();
    const bool settled = !loading && !failed;
    const bool hasRows = m_paging.hasFirst() && m_rowCount > 0;
    m_spinner->parentWidget()->setVisible(loading);
    if (m_settings.errorView) {
        // The view keeps the text it was made for in its "message" property. The same failure
        // shown again reuses the widget; a new text, or no failure, takes it away.
        if (m_errorView && (!failed || m_errorView->property("message").toString() != m_error)) {
            admin_paged_list::dispose(m_errorView);
            m_errorView = nullptr;
        }
        if (failed && !m_errorView) {
            m_errorView = m_settings.errorView(m_error);
            m_errorView->setProperty("message", m_error);
            m_errorSlot->addWidget(m_errorView);
        }
    }
    m_errorLine->setText(m_error);
    m_errorLine->setVisible(failed && !m_settings.errorView);
    m_emptyLine->setVisible(settled && !hasRows);
    const std::optional<qint64> total = m_paging.total();
    m_totalLine->setText(QString::number(total.value_or(0)) + QStringLiteral(" total"));
    // A total of 42 over rows reads "42 total"; an empty list shows "0 total" only with
    // totalWhenEmpty. The 0 put in for an unknown total is never seen, as the line is hidden then.
    m_totalLine->setVisible(settled && total && (hasRows || m_settings.totalWhenEmpty));
    m_rowsBox->setVisible(settled && hasRows);
    // The button sits inside m_rowsBox, so it disappears with the rows whatever is set here.
    m_loadMore->setVisible(m_paging.offersMore());
    m_loadMore->setBusy(m_paging.loadingMore());
}

QString AdminPagedListBase::textOf(const ApiException &error) const
{
    return m_settings.errorText ? m_settings.errorText(error) : error.message();
}

QCoro::Task<> AdminPagedListBase::reloadAndWait(QPointer<AdminPagedListBase> list)
{
    if (!list) {
        co_return;
    }
    list->reload();
    // Waits only if a reload is really under way: without a fetch, or when it has already ended,
    // reloadEnded() would not come for this call and the wait could hang.
    if (list && list->isLoading()) {
        auto ended = awaitSignal(list.data(), &AdminPagedListBase::reloadEnded);
        co_await std::move(ended);
    }
}
