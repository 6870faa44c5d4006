/*
 * Shows one live overview as a scrolling page: the server's card, the classes running now and the
 * sessions that ended. Each load watches the provider under a new number, so it starts a read of
 * its own instead of meeting an earlier reply. The check button sets a flag and loads again; the
 * flag travels in the provider's key to the repository, and a check result in the reply becomes a
 * line on the server's card. Cards of rooms with an id lead to the moderation screen.
 */
#include "features/admin/learning/learning_live_tab.h"

#include "data/admin/admin_learning_extras_repository.h"
#include "features/admin/admin_detail_column.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/admin/learning/learning_texts.h"
#include "features/admin/learning/live_room_admin_screen.h"
#include "theme/theme_colors.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace learning_live_tab {

using namespace learning_texts;

/// One read of the overview, with the check or not: each has its number, so that each starts
/// afresh.
const FutureFamily<LiveOverview, std::pair<bool, int>> overviewProvider(
    [](Ref ref, std::pair<bool, int> read) {
        // Only the check flag reaches the request; the number just sets one read's key apart from
        // another's.
        return ref.read(learningExtrasRepositoryProvider).live(read.first);
    });
// Shared by the tabs and counted up before use. The first tab reads with {false, 1}; if its check
// button causes the next read, that one has {true, 2}.
int reads = 0;

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("yes") : QStringLiteral("no");
}

QVBoxLayout *newColumn(QWidget *box, int spacing)
{
    auto *column = new QVBoxLayout(box);
    // A layout's default margins come from the style; at zero, the distances are left to the
    // caller and the surrounding card.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QWidget *serverCard(const LiveOverview &reply, const std::function<void()> &check)
{
    const LiveServerState &provider = reply.server;
    auto *box = new QWidget;
    QVBoxLayout *column = newColumn(box, 4);
    const bool configured = provider.configured;
    auto *state = configured
        ? new QuibBadge(QStringLiteral("Configured"), QuibAppearance::success)
        : new QuibBadge(QStringLiteral("Not configured"), QuibAppearance::danger);
    state->setObjectName(QStringLiteral("serverState"));
    column->addWidget(AdminDetailColumn::titleLine(provider.label, state));
    if (provider.serverUrl) {
        column->addWidget(labels::text(*provider.serverUrl, AppTheme::TextRole::bodySmall));
    }
    column->addWidget(labels::text(QStringLiteral("Recording: ") + yesNo(provider.recording)
            + QStringLiteral(" · TURN: ") + yesNo(provider.turn),
        AppTheme::TextRole::bodySmall));
    // Issues come before warnings and differ from them only in colour; an empty list adds no line.
    for (const QString &issue : provider.issues) {
        column->addWidget(labels::styled(
            QStringLiteral("• ") + issue, { 12, QFont::Normal, ThemeColors::dangerText }));
    }
    for (const QString &warning : provider.warnings) {
        column->addWidget(labels::styled(
            QStringLiteral("• ") + warning, { 12, QFont::Normal, ThemeColors::warningText }));
    }
    // The line appears only when the reply carries a check. The error text is read only when the
    // server was not reachable.
    if (const std::optional<LiveServerCheck> &checked = reply.check) {
        QLabel *line = checked->reachable
            ? labels::styled(QStringLiteral("The video server answered."),
                { 12, QFont::Normal, ThemeColors::successText })
            : labels::styled(QStringLiteral("The video server did not answer: ") + checked->error,
                { 12, QFont::Normal, ThemeColors::dangerText });
        line->setObjectName(QStringLiteral("checkLine"));
        column->addWidget(line);
    }
    column->addSpacing(8);
    auto *button = new QuibButton(QStringLiteral("Check the video server"), check,
        QuibVariant::secondary, QStringLiteral("network_check"));
    button->setObjectName(QStringLiteral("checkServer"));
    column->addWidget(button, 0, Qt::AlignLeft);
    return new QuibCard(box, 14);
}

/// A room's card; it opens the room when `roomId` is given.
QWidget *roomCard(QWidget *content, std::optional<qint64> roomId)
{
    // Without an id the function stays empty, so the card is given nothing to open. With one, the
    // id is copied into the closure, which then does not depend on the reply the row came from.
    std::function<void()> open;
    if (roomId) {
        open = [id = *roomId] { LiveRoomAdminScreen::open(id); };
    }
    QWidget *made = new QuibCard(content, 14, std::move(open));
    made->setObjectName(QStringLiteral("liveRoomCard"));
    return made;
}

QString hostLine(const QString &hostName)
{
    return QStringLiteral("Host: ") + hostName;
}

QWidget *liveRow(const LiveNowRow &row)
{
    auto *box = new QWidget;
    QVBoxLayout *column = newColumn(box, 2);
    column->addWidget(AdminDetailColumn::titleLine(
        row.title, new QuibBadge(QStringLiteral("Live"), QuibAppearance::danger)));
    // A host "Sam" with the category "Music" reads "Host: Sam · Music"; without a category the
    // separator is left out too.
    QString host = hostLine(row.hostName);
    if (row.category) {
        host += QStringLiteral(" · ") + *row.category;
    }
    column->addWidget(labels::text(host, AppTheme::TextRole::bodySmall));
    column->addWidget(labels::text(row.present + QStringLiteral(" in the room now · peak ")
            + row.peak + QStringLiteral(" · since ") + when(row.startedAt, QStringLiteral("HH:mm")),
        AppTheme::TextRole::bodySmall));
    return roomCard(box, row.id);
}

QWidget *recentRow(const LiveRecentRow &row)
{
    auto *box = new QWidget;
    QVBoxLayout *column = newColumn(box, 2);
    column->addWidget(labels::bold(row.roomTitle, AppTheme::TextRole::titleSmall));
    column->addWidget(labels::text(hostLine(row.hostName) + QStringLiteral(" · ") + row.attendees
            + QStringLiteral(" attended · peak ") + row.peak,
        AppTheme::TextRole::bodySmall));
    // The end is given the time pattern alone, so the day stands only with the start.
    column->addWidget(labels::text(
        when(row.startedAt) + QStringLiteral(" → ") + when(row.endedAt, QStringLiteral("HH:mm")),
        AppTheme::TextRole::bodySmall));
    // Here openableRoom() decides whether the card opens: an empty answer leaves it without an
    // action.
    return roomCard(box, row.openableRoom());
}

// The row type is deduced from both the rows and the maker, so a maker for another row type does
// not compile. The cards keep the reply's order, and an empty list shows `none` under the label.
template <typename Row>
void addSection(QVBoxLayout *column, const QString &label, const std::vector<Row> &rows,
    const QString &none, QWidget *(*make)(const Row &))
{
    column->addSpacing(16);
    column->addWidget(new QuibSectionLabel(label));
    column->addSpacing(8);
    if (rows.empty()) {
        column->addWidget(labels::text(none, AppTheme::TextRole::bodySmall));
    }
    for (const Row &row : rows) {
        column->addWidget(make(row));
        column->addSpacing(10);
    }
}

} // namespace learning_live_tab

// The first read passes a plain false because the base is built before `m_check` has its value.
// The refresh action is left empty there and set in the body.
LearningLiveTab::LearningLiveTab(QWidget *parent)
    : AsyncValueView<LiveOverview>(
        learning_live_tab::overviewProvider({ false, ++learning_live_tab::reads }),
        [this](const LiveOverview &reply) { return build(reply); }, {}, parent)
{
    setRefresh(learning_feedback::readAgain(this, [this] { load(); }));
    setErrorLook(learning_feedback::readLook());
    setObjectName(QStringLiteral("learningLive"));
}

LearningLiveTab::~LearningLiveTab() = default;

void LearningLiveTab::load()
{
    // The refresh action is handed over again with each watch. This may replace the very action
    // that called load(), which is why readAgain() runs a copy of its function.
    watch(learning_live_tab::overviewProvider({ m_check, ++learning_live_tab::reads }),
        learning_feedback::readAgain(this, [this] { load(); }));
}

void LearningLiveTab::checkServer()
{
    // The flag must be set before loading, since load() builds the provider's key from it.
    m_check = true;
    load();
}

QWidget *LearningLiveTab::build(const LiveOverview &reply)
{
    using namespace learning_live_tab;
    auto *content = new QWidget;
    QVBoxLayout *column = newColumn(content, 0);
    // The button holds this callback; through the guarded pointer a call after the tab is gone
    // does nothing.
    QPointer<LearningLiveTab> self(this);
    column->addWidget(serverCard(reply, [self] {
        if (self) {
            self->checkServer();
        }
    }));
    // Two rooms give "Live now (2)"; with none the label still shows "(0)" above the empty text.
    addSection(column, QStringLiteral("Live now (") + QString::number(reply.live.size()) + u')',
        reply.live, QStringLiteral("No class is live right now."), &liveRow);
    addSection(column, QStringLiteral("Recently ended"), reply.recent,
        QStringLiteral("No sessions yet."), &recentRow);
    // The stretch takes the spare height, so a short page keeps its cards at the top.
    column->addStretch(1);
    return new ScrollColumn(content);
}
