/*
 * Lists the sessions of live classes, filtered by room and by a range of days. Both filters live
 * in one AttendanceQuery in adminAttendanceQueryProvider: the controls write it,
 * adminAttendanceProvider watches it to read page 1, and attendancePage() reads it for a page by
 * number. A first page that arrives also refills the room choice and the summary through
 * showFirst(). Choosing a filter that is already set reloads the list instead of storing the query
 * again. The query is shared by tabs, so the constructor clears it before it starts to watch the
 * list.
 */
#include "features/admin/learning/learning_attendance_tab.h"

#include "core/action_runner.h"
#include "core/providers/provider_container.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/learning/learning_texts.h"
#include "features/admin/learning/live_room_admin_screen.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_choice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

const StateProvider<AttendanceQuery> adminAttendanceQueryProvider { AttendanceQuery() };

namespace learning_attendance_tab {

// The one place where a query becomes a repository call, so page 1 and the other pages cannot
// filter differently. Without a range both dates stay empty; with 3 to 9 March they are passed as
// those two days.
QCoro::Task<AttendancePage> sessions(
    LearningExtrasRepository &repository, const AttendanceQuery &query, qint64 page)
{
    std::optional<QDate> from;
    std::optional<QDate> to;
    if (query.range) {
        from = query.range->start;
        to = query.range->end;
    }
    return repository.attendance(query.room, from, to, page);
}

// Takes the query at the moment of the call, so a page is asked for with the filters then in
// force.
QCoro::Task<AttendancePage> attendancePage(ProviderContainer &c, qint64 page)
{
    return sessions(
        c.read(learningExtrasRepositoryProvider), c.read(adminAttendanceQueryProvider), page);
}

// The end is worded as hours and minutes only, such as "→ 15:30"; a session that has not ended
// reads "· live" and its endedAt is not used.
QString spanLine(const AttendanceSession &session)
{
    using namespace learning_texts;
    const QString span = session.ended
        ? QStringLiteral(" → ") + when(session.endedAt, QStringLiteral("HH:mm"))
        : QStringLiteral(" · live");
    return when(session.startedAt) + span;
}

QString countLine(const AttendanceSession &session)
{
    return session.attendees + QStringLiteral(" attended · peak ") + session.peak
        + QStringLiteral(" · about ") + learning_texts::duration(session.averageSeconds)
        + QStringLiteral(" each");
}

} // namespace learning_attendance_tab

const FutureProvider<AttendanceList> adminAttendanceProvider([](Ref ref) {
    // The query is watched and the repository only read: watching is what makes a changed filter
    // load page 1 again. The page itself travels on as the list's meta, which firstPage() hands
    // out.
    return learning_extras::listed(learning_attendance_tab::sessions(
        ref.read(learningExtrasRepositoryProvider), ref.watch(adminAttendanceQueryProvider), 1));
});

using namespace learning_attendance_tab;

LearningAttendanceTab::LearningAttendanceTab(QWidget *parent)
    : ExtrasListPage(QStringLiteral("Attendance"), parent)
    , m_roomChoice(new FormChoice(QStringLiteral("Room")))
    , m_rangeButton(nullptr)
    , m_anyDates(new QToolButton)
    , m_summary(labels::styled(QString(), { 12, QFont::Normal, ThemeColors::secondary }))
{
    // The provider outlives the tab and may still hold the filters of an earlier one. Clearing it
    // has to come before watchExtras() below, or the first read could use those old filters.
    providers().set(adminAttendanceQueryProvider, AttendanceQuery());

    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(8);
    m_roomChoice->setObjectName(QStringLiteral("attendanceRoom"));
    m_roomChoice->setAccessibleName(QStringLiteral("Room"));
    // Until a first page brings the rooms, "All rooms" is the only entry.
    m_roomChoice->setEntries(QStringLiteral("All rooms"), {});
    m_roomChoice->setOnChosen([](const QVariant &value) {
        AttendanceQuery query = providers().read(adminAttendanceQueryProvider);
        // "All rooms" arrives as an invalid QVariant and becomes an empty optional; a room arrives
        // as its id.
        const std::optional<qint64> room
            = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        // The query would not change, so the reload is asked for outright: choosing room 5 while
        // room 5 already filters reads its sessions afresh.
        if (room == query.room) {
            reloadList(adminAttendanceProvider);
            return;
        }
        // Changed in a copy of the whole query, so a range set earlier stays in force.
        query.room = room;
        providers().set(adminAttendanceQueryProvider, std::move(query));
    });
    column->addWidget(m_roomChoice);

    auto *dates = new QHBoxLayout;
    dates->setSpacing(8);
    // Built without text; showRange() fills it in from the query.
    m_rangeButton = new QuibButton(
        QString(), [this] { pickRange(); }, QuibVariant::secondary, QStringLiteral("date_range"),
        false, true);
    m_rangeButton->setObjectName(QStringLiteral("attendanceRange"));
    dates->addWidget(m_rangeButton, 1);
    m_anyDates->setObjectName(QStringLiteral("attendanceAnyDates"));
    m_anyDates->setToolTip(QStringLiteral("Any dates"));
    m_anyDates->setAccessibleName(QStringLiteral("Any dates"));
    m_anyDates->setIcon(Icons::icon(u"close", ThemeColors::onSurface));
    m_anyDates->setAutoRaise(true);
    connect(m_anyDates, &QToolButton::clicked, this, [this] { setRange(std::nullopt); });
    dates->addWidget(m_anyDates);
    column->addLayout(dates);
    m_summary->setObjectName(QStringLiteral("attendanceSummary"));
    m_summary->setWordWrap(true);
    m_summary->hide();
    column->addWidget(m_summary);
    addHeader(box);
    // Called once by hand for the starting text, then by the listener on changes. Both have to
    // follow the creation of m_rangeButton, which is null until then and which showRange() uses
    // unchecked.
    showRange();
    m_queryWatch = providers().listen(adminAttendanceQueryProvider, [this] { showRange(); });

    // The open handler dereferences openableRoom() without a check and relies on the opens handler
    // having said yes for that row. Loosen one only together with the other.
    watchExtras<AttendancePage>(adminAttendanceProvider, &attendancePage,
        { .name = QStringLiteral("attendanceList"),
            .emptyText = QStringLiteral("No sessions for these filters."),
            .delegate
            = new AdminCardDelegate<Row>({ .title = [](const Row &r) { return r.row.roomTitle; },
                .subtitle = [](const Row &r) -> QList<admin_person_card::Line> {
                    return { { spanLine(r.row), CardDelegate::smallColor() },
                        { countLine(r.row), CardDelegate::smallColor() } };
                } }),
            .text = [](const Row &r) -> QString {
                // Made from the same two helpers as the card, so the row's text and the painted
                // lines agree.
                return r.row.roomTitle + QStringLiteral(", ") + spanLine(r.row)
                    + QStringLiteral(", ") + countLine(r.row);
            },
            .open = [](const Row &r) { LiveRoomAdminScreen::open(*r.row.openableRoom()); },
            .opens = [](const Row &r) { return r.row.openableRoom().has_value(); } },
        [this](const AttendancePage &first) { showFirst(first); });
}

LearningAttendanceTab::~LearningAttendanceTab() = default;

// Read from the provider on each call; the tab keeps no copy of its own that could fall behind.
std::optional<qint64> LearningAttendanceTab::room() const
{
    return providers().read(adminAttendanceQueryProvider).room;
}

std::optional<AdminDateSpan> LearningAttendanceTab::range() const
{
    return providers().read(adminAttendanceQueryProvider).range;
}

// The pointer leads into the provider's current value, so use it at once and do not keep it across
// a reload.
const AttendancePage *LearningAttendanceTab::firstPage() const
{
    const AsyncValue<AttendanceList> &value = providers().read(adminAttendanceProvider);
    return value.hasValue() ? &value.value().meta : nullptr;
}

AdminDateBounds LearningAttendanceTab::rangeBounds(QDate today)
{
    // For 20 March 2026 this gives 1 January 2021 to 20 March 2026, so no later day is on offer.
    return { QDate(today.year() - 5, 1, 1), today };
}

QString LearningAttendanceTab::rangeText(const std::optional<AdminDateSpan> &range)
{
    return range ? adminSpanText(*range) : QStringLiteral("Any dates");
}

void LearningAttendanceTab::setRange(std::optional<AdminDateSpan> range)
{
    AttendanceQuery query = providers().read(adminAttendanceQueryProvider);
    // Picking the days already set counts as a wish for fresh data. Two empty optionals are equal
    // too, so clearing a range that is not there also just reloads.
    if (query.range == range) {
        reloadList(adminAttendanceProvider);
        return;
    }
    query.range = range;
    providers().set(adminAttendanceQueryProvider, std::move(query));
}

void LearningAttendanceTab::showRange()
{
    const std::optional<AdminDateSpan> shown = range();
    m_rangeButton->setText(rangeText(shown));
    m_anyDates->setVisible(bool(shown));
}

// Runs for a first page that has arrived. The order matters: the entries are replaced first and
// the chosen room selected afterwards, so that the selection is looked up among the new rooms.
void LearningAttendanceTab::showFirst(const AttendancePage &first)
{
    FormChoice::Entries entries;
    for (const LearningPick &room : first.rooms) {
        entries.append({ room.title, room.id });
    }
    m_roomChoice->setEntries(QStringLiteral("All rooms"), entries);
    // A room the server no longer lists still filters; the box then reads "All rooms".
    const std::optional<qint64> chosen = room();
    m_roomChoice->select(chosen ? QVariant(*chosen) : QVariant());
    const AttendanceSummary &summary = first.summary;
    m_summary->setText(summary.sessions + QStringLiteral(" sessions · ") + summary.attendees
        + QStringLiteral(" attendees · ") + summary.perSession + QStringLiteral(" per session"));
    // Hidden by the constructor until there are counts to show; nothing in this class hides it
    // again.
    m_summary->show();
}

// The tab can be destroyed while the dialog is open, hence the guarded pointer checked after the
// wait. A dialog left without a choice changes nothing; the range is cleared only through the "Any
// dates" button.
void LearningAttendanceTab::pickRange()
{
    QPointer<LearningAttendanceTab> self(this);
    actions::run(this, [self, current = range()]() -> QCoro::Task<> {
        // Worked out when the dialog opens, so a tab left open past midnight offers the new day as
        // well.
        const AdminDateBounds bounds = rangeBounds(QDate::currentDate());
        const std::optional<AdminDateSpan> picked
            = co_await pickAdminDateSpan(self.data(), current, bounds);
        if (picked && self) {
            self->setRange(picked);
        }
    });
}
