#include "features/admin/learning/learning_live_tab.h"

#include "core/json.h"
#include "features/admin/learning/learning_extras_kit.h"
#include "features/admin/learning/live_room_admin_screen.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace learning_live_tab {

using namespace learning_extras;

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("yes") : QStringLiteral("no");
}

QVBoxLayout *newColumn(QWidget *box, int spacing)
{
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QWidget *serverCard(const Json &reply, const std::function<void()> &check)
{
    static const Json kNone = Json::object();
    const Json *found = json::optionalObject(reply, "provider");
    const Json &provider = found ? *found : kNone;
    auto *box = new QWidget;
    QVBoxLayout *column = newColumn(box, 4);
    const bool configured = json::isTrue(provider, "configured");
    auto *state = configured ? new QuibBadge(QStringLiteral("Configured"), QuibAppearance::success)
                             : new QuibBadge(QStringLiteral("Not configured"), QuibAppearance::danger);
    state->setObjectName(QStringLiteral("serverState"));
    column->addWidget(titleLine(shownOr(provider, "label", QStringLiteral("Video server")), state));
    if (json::isPresent(provider, "server_url")) {
        column->addWidget(sub(json::textForm(provider, "server_url")));
    }
    column->addWidget(sub(QStringLiteral("Recording: ") + yesNo(json::isTrue(provider, "recording"))
        + QStringLiteral(" · TURN: ") + yesNo(json::isTrue(provider, "turn"))));
    for (const QString &issue : json::textForms(provider, "issues")) {
        column->addWidget(sub(QStringLiteral("• ") + issue, ThemeColors::dangerText));
    }
    for (const QString &warning : json::textForms(provider, "warnings")) {
        column->addWidget(sub(QStringLiteral("• ") + warning, ThemeColors::warningText));
    }
    if (const Json *checked = json::optionalObject(reply, "check")) {
        QLabel *line = json::isTrue(*checked, "reachable")
            ? sub(QStringLiteral("The video server answered."), ThemeColors::successText)
            : sub(QStringLiteral("The video server did not answer: ")
                      + shownOr(*checked, "error", QStringLiteral("unknown error")),
                  ThemeColors::dangerText);
        line->setObjectName(QStringLiteral("checkLine"));
        column->addWidget(line);
    }
    column->addSpacing(8);
    auto *button = new QuibButton(
        QStringLiteral("Check the video server"), check, QuibVariant::secondary, QStringLiteral("network_check"));
    button->setObjectName(QStringLiteral("checkServer"));
    column->addWidget(button, 0, Qt::AlignLeft);
    return new QuibCard(box, 14);
}

/// A room's card; it opens the room when `roomId` is given.
QWidget *roomCard(QWidget *content, std::optional<qint64> roomId)
{
    std::function<void()> open;
    if (roomId) {
        open = [id = *roomId] { LiveRoomAdminScreen::open(id); };
    }
    QWidget *made = card(content, std::move(open));
    made->setObjectName(QStringLiteral("liveRoomCard"));
    return made;
}

QString hostLine(const Json &row)
{
    return QStringLiteral("Host: ") + shownOr(row, "host_name");
}

QWidget *liveRow(const Json &row)
{
    auto *box = new QWidget;
    QVBoxLayout *column = newColumn(box, 2);
    column->addWidget(titleLine(json::textForm(row, "title"),
        new QuibBadge(QStringLiteral("Live"), QuibAppearance::danger)));
    QString host = hostLine(row);
    if (json::isPresent(row, "category")) {
        host += QStringLiteral(" · ") + json::textForm(row, "category");
    }
    column->addWidget(sub(host));
    column->addWidget(sub(json::textForm(row, "present") + QStringLiteral(" in the room now · peak ")
        + json::textForm(row, "peak") + QStringLiteral(" · since ")
        + when(row, "started_at", QStringLiteral("HH:mm"))));
    return roomCard(box, rowId(row));
}

QWidget *recentRow(const Json &row)
{
    auto *box = new QWidget;
    QVBoxLayout *column = newColumn(box, 2);
    column->addWidget(bold(json::textForm(row, "room_title")));
    column->addWidget(sub(hostLine(row) + QStringLiteral(" · ") + json::textForm(row, "attendees")
        + QStringLiteral(" attended · peak ") + json::textForm(row, "peak")));
    column->addWidget(sub(when(row, "started_at") + QStringLiteral(" → ")
        + when(row, "ended_at", QStringLiteral("HH:mm"))));
    return roomCard(box, openableRoom(row));
}

void addSection(QVBoxLayout *column, const QString &label, const std::vector<const Json *> &rows,
    const QString &none, QWidget *(*make)(const Json &))
{
    column->addSpacing(16);
    column->addWidget(new QuibSectionLabel(label));
    column->addSpacing(8);
    if (rows.empty()) {
        column->addWidget(sub(none));
    }
    for (const Json *row : rows) {
        column->addWidget(make(*row));
        column->addSpacing(10);
    }
}

} // namespace learning_live_tab

LearningLiveTab::LearningLiveTab(QWidget *parent)
    : FinanceLoader<Json>(
          [this] { return providers().read(learningExtrasRepositoryProvider).live(m_check); },
          [this](const Json &reply, FinanceLoader<Json> &) { return build(reply); }, parent)
{
    setObjectName(QStringLiteral("learningLive"));
    setErrorLook(learning_extras::readLook());
}

LearningLiveTab::~LearningLiveTab() = default;

void LearningLiveTab::checkServer()
{
    m_check = true;
    reload();
}

QWidget *LearningLiveTab::build(const Json &reply)
{
    using namespace learning_live_tab;
    auto *content = new QWidget;
    QVBoxLayout *column = newColumn(content, 0);
    QPointer<LearningLiveTab> self(this);
    column->addWidget(serverCard(reply, [self] {
        if (self) {
            self->checkServer();
        }
    }));
    const std::vector<const Json *> live = json::objectList(reply, "live");
    addSection(column, QStringLiteral("Live now (") + QString::number(live.size()) + u')', live,
        QStringLiteral("No class is live right now."), &liveRow);
    addSection(column, QStringLiteral("Recently ended"), json::objectList(reply, "recent"),
        QStringLiteral("No sessions yet."), &recentRow);
    column->addStretch(1);
    return new ScrollColumn(content);
}
