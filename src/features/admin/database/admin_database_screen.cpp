/*
 * Shows the state of the database on one page and starts the two actions on it. What
 * adminDatabaseProvider delivers goes to build, which stacks the parts as cards and keeps hold of
 * the apply and backup buttons. Either button asks for confirmation through AdminAction before the
 * repository call, and names adminDatabaseProvider for a refresh so that the page can show the
 * result. Both actions share m_busy through setBusy: it reaches the buttons on show, and build
 * passes it to the buttons it makes, so the state outlasts a rebuild.
 */
#include "features/admin/database/admin_database_screen.h"

#include "data/admin/admin_database_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/database/database_texts.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/divider.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace admin_database_screen {

constexpr int kMaxWidth = 900;

// The system's fixed-width font comes with its own size, so the 13 pixels given to the style are
// set again on the font.
QLabel *mono(const QString &text, QWidget *parent = nullptr)
{
    QLabel *label = labels::styled(text, { 13, QFont::Normal, ThemeColors::onSurface }, parent);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    label->setFont(font);
    return label;
}

QLabel *grey(const QString &text, QWidget *parent = nullptr)
{
    return labels::styled(text, { 13, QFont::Normal, ThemeColors::secondary }, parent);
}

// Shared by the health checks and the history, so that a failed check and a failed change look
// alike.
QLabel *okIcon(bool ok)
{
    return ok ? labels::icon(QStringLiteral("check_circle"), ThemeColors::success, 20)
              : labels::icon(QStringLiteral("error"), ThemeColors::error, 20);
}

/// A line of `widgets` side by side, the last one taking the rest of the width.
QWidget *line(std::initializer_list<QWidget *> widgets, int spacing = 10)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    int index = 0;
    for (QWidget *widget : widgets) {
        // The index is counted up before the comparison: of two widgets the first gives 1 == 2 and
        // no stretch, the second 2 == 2 and stretch 1. Top alignment keeps an icon beside the
        // first line of a taller neighbour.
        layout->addWidget(widget, ++index == int(widgets.size()) ? 1 : 0, Qt::AlignTop);
    }
    return row;
}

/// `top` over `under` (left out when null), in a dense row.
QWidget *stack(QWidget *top, QWidget *under)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(top);
    if (under) {
        layout->addWidget(under);
    }
    return column;
}

QWidget *denseRow(QWidget *content)
{
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addWidget(content);
    return row;
}

QuibCard *textCard(QLabel *label)
{
    return new QuibCard(label, 16);
}

void addSection(QVBoxLayout *column, const QString &label)
{
    column->addSpacing(16);
    column->addWidget(new QuibSectionLabel(label));
    column->addSpacing(4);
}

// The badge gets one of the words from badgeWord, while the "Status" row shows statusLabel as
// delivered, so the two may read differently.
QuibCard *summaryCard(const DbInfo &info)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *header = new QWidget;
    auto *headerLayout = new QHBoxLayout(header);
    // The 4 below add to the outer layout's spacing of 6, so the first row stands 10 under the
    // header.
    headerLayout->setContentsMargins(0, 0, 0, 4);
    headerLayout->addWidget(
        labels::styled(info.database, { 16, QFont::Bold, ThemeColors::onSurface }), 1);
    auto *badge = new QuibStatusBadge(database_texts::badgeWord(info.status.kind));
    badge->setObjectName(QStringLiteral("databaseStatus"));
    headerLayout->addWidget(badge, 0, Qt::AlignVCenter);
    layout->addWidget(header);
    layout->addWidget(new AdminRow(QStringLiteral("Status"), info.statusLabel));
    layout->addWidget(new AdminRow(QStringLiteral("Tables"), QString::number(info.tables)));
    layout->addWidget(new AdminRow(QStringLiteral("Rows (est.)"), QString::number(info.rows)));
    auto *size = new AdminRow(QStringLiteral("Size"), database_texts::sizeText(info.sizeMb));
    size->setObjectName(QStringLiteral("databaseSize"));
    layout->addWidget(size);
    auto *card = new QuibCard(content, 16);
    card->setObjectName(QStringLiteral("databaseSummary"));
    return card;
}

QuibCard *checksCard(const std::vector<DbHealthCheck> &checks)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const DbHealthCheck &check : checks) {
        // A check "Engine" with the detail "InnoDB" reads "Engine — InnoDB"; without a detail the
        // label stands alone.
        const QString text
            = check.detail ? check.label + QStringLiteral(" — ") + *check.detail : check.label;
        layout->addWidget(line({ okIcon(check.ok),
            labels::styled(text, { 14, QFont::Normal, ThemeColors::onSurface }) }));
    }
    auto *card = new QuibCard(content, 16);
    card->setObjectName(QStringLiteral("healthChecks"));
    return card;
}

QuibCard *backupsCard(const std::vector<DbBackup> &backups)
{
    QList<QWidget *> rows;
    for (const DbBackup &backup : backups) {
        rows << denseRow(
            stack(mono(backup.filename), grey(database_texts::kilobytes(backup.size))));
    }
    QuibCard *card = dividedCard(rows);
    card->setObjectName(QStringLiteral("backups"));
    return card;
}

QuibCard *historyCard(const std::vector<DbAppliedChange> &history)
{
    QList<QWidget *> rows;
    for (const DbAppliedChange &change : history) {
        QLabel *under = nullptr;
        // The error goes before the date when a change has both. With neither, under stays null
        // and stack shows the file name alone.
        if (change.error) {
            under = labels::styled(*change.error, { 13, QFont::Normal, ThemeColors::error });
        } else if (change.appliedAt) {
            under = grey(*change.appliedAt);
        }
        rows << denseRow(line({ okIcon(change.ok), stack(mono(change.filename), under) }));
    }
    QuibCard *card = dividedCard(rows);
    card->setObjectName(QStringLiteral("history"));
    return card;
}

} // namespace admin_database_screen

AdminDatabaseScreen::AdminDatabaseScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Database"), parent)
{
    m_view = watchAsync(
        this, adminDatabaseProvider, [this](const DbInfo &info) { return build(info); },
        refreshOf(adminDatabaseProvider));
    showRecordView(*this, m_view);
}

// Makes the whole page anew on each call; m_busy is what carries over from the page before.
QWidget *AdminDatabaseScreen::build(const DbInfo &info)
{
    using namespace admin_database_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addWidget(summaryCard(info));
    if (!info.checks.empty()) {
        addSection(column, QStringLiteral("Health checks"));
        column->addWidget(checksCard(info.checks));
    }

    addSection(column, QStringLiteral("Pending schema changes"));
    // Cleared first, since a page without pending changes makes no button and applyButton() would
    // go on returning the earlier one for as long as it lives.
    m_apply = nullptr;
    if (info.pending.empty()) {
        column->addWidget(textCard(grey(QStringLiteral("Schema is up to date."))));
    } else {
        for (const DbPendingChange &change : info.pending) {
            auto *card = new QuibCard(
                mono(change.filename + QStringLiteral("  ·  ") + QString::number(change.statements)
                    + QStringLiteral(" statement(s)")),
                QMargins(16, 10, 16, 10));
            card->setObjectName(QStringLiteral("pendingChange"));
            column->addWidget(card);
        }
        // Captured by value in the click handler, so the confirmation names the number this page
        // shows even after info is gone.
        const qsizetype count = qsizetype(info.pending.size());
        m_apply = new QuibButton(
            database_texts::applyLabel(count), [this, count] { apply(count); },
            QuibVariant::primary, QStringLiteral("play_arrow"), m_busy, true);
        m_apply->setObjectName(QStringLiteral("applyChanges"));
        column->addSpacing(4);
        column->addWidget(m_apply);
    }

    addSection(column, QStringLiteral("Backups"));
    if (info.backups.empty()) {
        column->addWidget(textCard(grey(QStringLiteral("No backups created from the app yet."))));
    } else {
        column->addWidget(backupsCard(info.backups));
    }
    // Made on every build, pending changes or not, so m_backup needs no clearing beforehand.
    m_backup = new QuibButton(
        QStringLiteral("Create full backup"), [this] { backup(); }, QuibVariant::secondary,
        QStringLiteral("backup"), m_busy, true);
    m_backup->setObjectName(QStringLiteral("createBackup"));
    column->addSpacing(4);
    column->addWidget(m_backup);
    column->addWidget(grey(QStringLiteral("Backups are stored on the server. Download the .sql "
                                          "file from the Database page on the website.")));

    if (!info.history.empty()) {
        addSection(column, QStringLiteral("History"));
        column->addWidget(historyCard(info.history));
    }
    // Takes up spare height at the end, so the cards stay together at the top of a tall window.
    column->addStretch(1);
    return new ScrollColumn(
        content, admin_database_screen::kMaxWidth, ScrollColumn::kRecordMargins);
}

// The count serves the wording of the question alone; the repository call is given neither the
// number nor the file names.
void AdminDatabaseScreen::apply(qsizetype count)
{
    AdminAction(this)
        .confirm({ .title = database_texts::applyTitle(count),
            .message = QStringLiteral("This runs pending .sql migrations against the live "
                                      "database. Changes are designed to be safe and "
                                      "idempotent."),
            .confirmLabel = QStringLiteral("Apply"),
            .shape = prompts::Shape::dialog })
        .busy([this](bool busy) { setBusy(busy); })
        .refresh({ adminDatabaseProvider })
        .send([repository = &providers().read(adminDatabaseRepositoryProvider)] {
            return repository->apply();
        });
}

// Takes the same course as apply: question, busy state, refresh, request. The request's lambda
// holds the repository pointer and not the page.
void AdminDatabaseScreen::backup()
{
    AdminAction(this)
        .confirm({ .title = QStringLiteral("Create a full backup?"),
            .message = QStringLiteral("A complete .sql dump is generated and stored on the "
                                      "server. Download it from the Database page on the "
                                      "website."),
            .confirmLabel = QStringLiteral("Create backup"),
            .shape = prompts::Shape::dialog })
        .busy([this](bool busy) { setBusy(busy); })
        .refresh({ adminDatabaseProvider })
        .send([repository = &providers().read(adminDatabaseRepositoryProvider)] {
            return repository->backup();
        });
}

// Stores the state first for the next build, then passes it to the buttons on show. Either pointer
// may be null: m_apply with nothing pending, both before the first build or once the page that
// held them is deleted, as a QPointer then clears itself.
void AdminDatabaseScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (QuibButton *button : { m_apply.data(), m_backup.data() }) {
        if (button) {
            button->setBusy(busy);
        }
    }
}
