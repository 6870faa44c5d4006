#include "features/admin/learning/learning_attendance_tab.h"

#include "core/action_runner.h"
#include "core/json.h"
#include "core/providers/provider_container.h"
#include "features/admin/learning/live_room_admin_screen.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/form_choice.h"
#include "widgets/quib/quib_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace learning_attendance_tab {

/// The meta's object under `key`; an empty one when it has none.
Json objectIn(const Json &meta, const char *key)
{
    const auto found = meta.is_object() ? meta.find(key) : meta.end();
    return found != meta.end() && found->is_object() ? *found : Json::object();
}

} // namespace learning_attendance_tab

using namespace learning_extras;

LearningAttendanceTab::LearningAttendanceTab(QWidget *parent)
    : ExtrasListTab(parent)
{
    QPointer<LearningAttendanceTab> self(this);
    ExtrasList *sessions = newList({ .load =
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
                                             return listPage(
                                                 providers()
                                                     .read(learningExtrasRepositoryProvider)
                                                     .attendance(room, from, to, query.page));
                                         },
        .row = [this](const Json &session, const AdminPagedReload &) { return row(session); },
        .header
        = [this](const ExtrasList::Page *first, const AdminPagedReload &) { return header(first); },
        .emptyText = QStringLiteral("No sessions for these filters.") });
    sessions->setObjectName(QStringLiteral("attendanceList"));
    setList(sessions);
    showData(sessions);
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
    list()->reload();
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

QWidget *LearningAttendanceTab::header(const ExtrasList::Page *first)
{
    using namespace learning_attendance_tab;
    const Json meta = first ? first->extra : Json::object();
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(8);

    auto *choice = new FormChoice(QStringLiteral("Room"));
    choice->setObjectName(QStringLiteral("attendanceRoom"));
    choice->setAccessibleName(QStringLiteral("Room"));
    FormChoice::Entries entries;
    const auto rooms = meta.is_object() ? meta.find("rooms") : meta.end();
    if (rooms != meta.end() && rooms->is_array()) {
        for (const Json &entry : *rooms) {
            if (const std::optional<qint64> id = entry.is_object() ? rowId(entry) : std::nullopt) {
                entries.append({ json::textForm(entry, "title"), *id });
            }
        }
    }
    choice->setEntries(QStringLiteral("All rooms"), entries);
    // A room the server no longer lists still filters; the box then reads "All rooms".
    choice->select(m_room ? QVariant(*m_room) : QVariant());
    choice->setOnChosen([this](const QVariant &value) {
        m_room = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        list()->reload();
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
        const Json summary = objectIn(meta, "summary");
        const QString zero = QStringLiteral("0");
        QLabel *line = sub(shownOr(summary, "sessions", zero) + QStringLiteral(" sessions · ")
            + shownOr(summary, "attendees", zero) + QStringLiteral(" attendees · ")
            + shownOr(summary, "per_session", zero) + QStringLiteral(" per session"));
        line->setObjectName(QStringLiteral("attendanceSummary"));
        column->addWidget(line);
    }
    return box;
}

QWidget *LearningAttendanceTab::row(const Json &session)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(bold(json::textForm(session, "room_title")));
    const QString span = json::isPresent(session, "ended_at")
        ? QStringLiteral(" → ") + when(session, "ended_at", QStringLiteral("HH:mm"))
        : QStringLiteral(" · live");
    column->addWidget(sub(when(session, "started_at") + span));
    column->addWidget(sub(json::textForm(session, "attendees") + QStringLiteral(" attended · peak ")
        + json::textForm(session, "peak") + QStringLiteral(" · about ")
        + duration(session, "average_seconds") + QStringLiteral(" each")));
    const std::optional<qint64> room = openableRoom(session);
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
