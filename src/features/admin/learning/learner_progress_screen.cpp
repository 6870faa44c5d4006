#include "features/admin/learning/learner_progress_screen.h"

#include "core/json.h"
#include "core/providers/provider_container.h"
#include "features/admin/admin_row.h"
#include "features/admin/learning/learning_extras_kit.h"
#include "widgets/async_value_view.h"
#include "widgets/progress_line.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QPointer>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace learner_progress_screen {

using namespace learning_extras;

/// The reply's object under `key`; an empty one when it has none.
Json objectAt(const Json &reply, const char *key)
{
    const auto found = reply.find(key);
    return found != reply.end() && found->is_object() ? *found : Json::object();
}

/// The reply's list under `key`, objects only.
std::vector<Json> rowsAt(const Json &reply, const char *key)
{
    std::vector<Json> rows;
    const auto found = reply.find(key);
    if (found != reply.end() && found->is_array()) {
        for (const Json &row : *found) {
            if (row.is_object()) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

/// A number of any kind; 0 when absent or not a number.
double number(const Json &row, const char *key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_number() ? found->get<double>() : 0.0;
}

QWidget *totals(const Json &reply)
{
    const Json stats = objectAt(reply, "stats");
    const QString zero = QStringLiteral("0");
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        new AdminRow(QStringLiteral("Email"), shownOr(objectAt(reply, "user"), "email")));
    column->addWidget(new AdminRow(QStringLiteral("Courses"),
        shownOr(stats, "courses_enrolled", zero) + QStringLiteral(" enrolled · ")
            + shownOr(stats, "courses_completed", zero) + QStringLiteral(" finished")));
    column->addWidget(new AdminRow(QStringLiteral("Lessons"),
        shownOr(stats, "started", zero) + QStringLiteral(" started · ") + shownOr(stats, "completed", zero)
            + QStringLiteral(" done")));
    column->addWidget(new AdminRow(QStringLiteral("Watched"), duration(stats, "watch_seconds")));
    auto *card = new QuibCard(content, 20);
    card->setObjectName(QStringLiteral("learnerTotals"));
    return card;
}

QWidget *courseCard(const Json &course)
{
    const double percent = number(course, "percent");
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *badge = new QuibBadge(json::textForm(course, "percent") + u'%',
        percent >= 100 ? QuibAppearance::success : QuibAppearance::info);
    badge->setObjectName(QStringLiteral("coursePercent"));
    column->addWidget(titleLine(json::textForm(course, "title"), badge));
    column->addWidget(new ProgressLine(extrasWholeNumber(course, "percent").value_or(0)));
    const QString enrolled = json::isTrue(course, "enrolled")
        ? QStringLiteral(" · enrolled ") + when(course, "enrolled_at", QStringLiteral("d MMM y"))
        : QStringLiteral(" · not enrolled");
    column->addWidget(sub(json::textForm(course, "completed") + QStringLiteral(" of ")
        + json::textForm(course, "total") + QStringLiteral(" lessons") + enrolled));
    return card(content);
}

QWidget *lessonCard(const Json &lesson)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QWidget *done = json::isTrue(lesson, "completed")
        ? new QuibBadge(QStringLiteral("Done"), QuibAppearance::success)
        : nullptr;
    column->addWidget(titleLine(json::textForm(lesson, "title"), done));
    column->addWidget(sub(shownOr(lesson, "course") + QStringLiteral(" · ")
        + duration(lesson, "watched_seconds") + QStringLiteral(" of ")
        + duration(lesson, "duration_seconds") + QStringLiteral(" · ")
        + when(lesson, "last_watched_at")));
    return card(content);
}

QWidget *classCard(const Json &entry)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(bold(json::textForm(entry, "room_title")));
    const QString role = json::textForm(entry, "role");
    column->addWidget(sub(when(entry, "joined_at") + QStringLiteral(" · ")
        + duration(entry, "total_seconds") + QStringLiteral(" · joined ")
        + json::textForm(entry, "join_count") + u'x'
        + (role == QLatin1String("participant") ? QString() : QStringLiteral(" · ") + role)));
    return card(content);
}

/// A section: its label, then a card per row, or `none` when it has no rows.
void addSection(QVBoxLayout *column, const QString &label, const std::vector<Json> &rows,
    const QString &none, QWidget *(*cardOf)(const Json &))
{
    column->addSpacing(16);
    column->addWidget(new QuibSectionLabel(label));
    column->addSpacing(8);
    if (rows.empty()) {
        column->addWidget(sub(none));
        return;
    }
    for (const Json &row : rows) {
        column->addWidget(cardOf(row));
        column->addSpacing(10);
    }
}

QWidget *content(const Json &reply)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(totals(reply));
    addSection(column, QStringLiteral("Courses"), rowsAt(reply, "courses"),
        QStringLiteral("No courses yet."), courseCard);
    addSection(column, QStringLiteral("Recent lessons"), rowsAt(reply, "lessons"),
        QStringLiteral("No lessons watched yet."), lessonCard);
    addSection(column, QStringLiteral("Live classes"), rowsAt(reply, "attendance"),
        QStringLiteral("No live classes yet."), classCard);
    column->addStretch(1);
    return new ScrollColumn(content);
}

} // namespace learner_progress_screen

LearnerProgressScreen::LearnerProgressScreen(qint64 userId, const QString &name, QWidget *parent)
    : PageScaffold(name, parent)
    , m_view(new learning_extras::ExtrasReadView(
          [userId] { return providers().read(learningExtrasRepositoryProvider).learner(userId); },
          [](const Json &reply) { return learner_progress_screen::content(reply); }, false))
{
    m_view->setObjectName(QStringLiteral("learnerProgress"));
    setBody(new SurfacePage(m_view));
}

LearnerProgressScreen::~LearnerProgressScreen() = default;
