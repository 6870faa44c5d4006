#include "features/admin/learning/learning_attendance_tab.h"

#include "core/action_runner.h"
#include "core/providers/provider_container.h"
#include "features/admin/learning/live_room_admin_screen.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_choice.h"
#include "widgets/quib/quib_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace learning_extras;

LearningAttendanceTab::LearningAttendanceTab(QWidget *parent)
    : ExtrasListTab(parent)
{
    QPointer<LearningAttendanceTab> self(this);
    m_list = newList<AttendanceSession, AttendancePage>(
        { .load =
                [self](const AdminPageQuery &query) {
                    std::optional<qint64> room;
                    std::optional<QDate> from;
                    std::optional<QDate> to;
                    if (self) {
                        room = self->m_room;
                        if (self->m_range) {
                            from = self->m_range->start;
                            to = self->m_range->end;
                        }
                    }
                    return listPage<AttendanceSession>(providers()
                                                           .read(learningExtrasRepositoryProvider)
                                                           .attendance(room, from, to, query.page));
                },
            .row = [this](const AttendanceSession &session,
                       const AdminPagedReload &) { return row(session); },
            .header
            = [this](const List::Page *first, const AdminPagedReload &) { return header(first); },
            .emptyText = QStringLiteral("No sessions for these filters.") });
    m_list->setObjectName(QStringLiteral("attendanceList"));
    setList(m_list);
    showData(m_list);
}

LearningAttendanceTab::~LearningAttendanceTab() = default;

AdminDateBounds LearningAttendanceTab::rangeBounds(QDate today)
{
    return { QDate(today.year() - 5, 1, 1), today };
}

QString LearningAttendanceTab::rangeText(const std::optional<AdminDateSpan> &range)
{
    return range ? adminSpanText(*range) : QStringLiteral("Any dates");
}

void LearningAttendanceTab::setRange(std::optional<AdminDateSpan> range)
{
    m_range = range;
    showRange();
    m_list->reload();
}

void LearningAttendanceTab::showRange()
{
    if (m_rangeButton) {
        m_rangeButton->setText(rangeText(m_range));
    }
    if (m_anyDates) {
        m_anyDates->setVisible(bool(m_range));
    }
}

QWidget *LearningAttendanceTab::header(const List::Page *first)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(8);

    auto *choice = new FormChoice(QStringLiteral("Room"));
    choice->setObjectName(QStringLiteral("attendanceRoom"));
    choice->setAccessibleName(QStringLiteral("Room"));
    FormChoice::Entries entries;
    if (first) {
        for (const LearningPick &room : first->extra.rooms) {
            entries.append({ room.title, room.id });
        }
    }
    choice->setEntries(QStringLiteral("All rooms"), entries);
    // A room the server no longer lists still filters; the box then reads "All rooms".
    choice->select(m_room ? QVariant(*m_room) : QVariant());
    choice->setOnChosen([this](const QVariant &value) {
        m_room = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        m_list->reload();
    });
    column->addWidget(choice);

    auto *dates = new QHBoxLayout;
    dates->setSpacing(8);
    m_rangeButton = new QuibButton(
        QString(), [this] { pickRange(); }, QuibVariant::secondary, QStringLiteral("date_range"),
        false, true);
    m_rangeButton->setObjectName(QStringLiteral("attendanceRange"));
    dates->addWidget(m_rangeButton, 1);
    m_anyDates = new QToolButton;
    m_anyDates->setObjectName(QStringLiteral("attendanceAnyDates"));
    m_anyDates->setToolTip(QStringLiteral("Any dates"));
    m_anyDates->setAccessibleName(QStringLiteral("Any dates"));
    m_anyDates->setIcon(Icons::icon(u"close", ThemeColors::onSurface));
    m_anyDates->setAutoRaise(true);
    connect(m_anyDates, &QToolButton::clicked, this, [this] { setRange(std::nullopt); });
    dates->addWidget(m_anyDates);
    showRange();
    column->addLayout(dates);

    if (first) {
        const AttendanceSummary &summary = first->extra.summary;
        QLabel *line = sub(summary.sessions + QStringLiteral(" sessions · ") + summary.attendees
            + QStringLiteral(" attendees · ") + summary.perSession
            + QStringLiteral(" per session"));
        line->setObjectName(QStringLiteral("attendanceSummary"));
        column->addWidget(line);
    }
    return box;
}

QWidget *LearningAttendanceTab::row(const AttendanceSession &session)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(bold(session.roomTitle));
    const QString span = session.ended
        ? QStringLiteral(" → ") + when(session.endedAt, QStringLiteral("HH:mm"))
        : QStringLiteral(" · live");
    column->addWidget(sub(when(session.startedAt) + span));
    column->addWidget(sub(session.attendees + QStringLiteral(" attended · peak ") + session.peak
        + QStringLiteral(" · about ") + duration(session.averageSeconds)
        + QStringLiteral(" each")));
    const std::optional<qint64> room = session.openableRoom();
    if (!room) {
        return card(content);
    }
    const qint64 roomId = *room;
    return card(content, [roomId] { LiveRoomAdminScreen::open(roomId); });
}

void LearningAttendanceTab::pickRange()
{
    QPointer<LearningAttendanceTab> self(this);
    actions::run(this, [self, current = m_range]() -> QCoro::Task<> {
        const AdminDateBounds bounds = rangeBounds(QDate::currentDate());
        const std::optional<AdminDateSpan> picked
            = co_await pickAdminDateSpan(self.data(), current, bounds);
        if (picked && self) {
            self->setRange(picked);
        }
    });
}
