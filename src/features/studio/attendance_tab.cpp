/*
 * Shows one session's attendance: a picker and figure tiles above a list of attendees. The list
 * watches the report provider for m_key; show() turns each report into tiles and hands its rows to
 * the list, while followHead() hides the head whenever the provider has no value. Choosing a
 * session changes m_key and watches again. The session list and the report may arrive in either
 * order, so both setSessions() and show() end up in showSessionChoice() to line the picker up with
 * the report.
 */
#include "features/studio/attendance_tab.h"

#include "core/format.h"
#include "features/kit/extras_cards.h"
#include "features/kit/extras_delegates.h"
#include "theme/theme_colors.h"
#include "widgets/pages/flow_layout.h"
#include "widgets/text/labels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace attendance_tab {

constexpr int kTileWidth = 150;

QString emptyReport()
{
    return QStringLiteral("No sessions yet. Attendance appears after the class goes live.");
}

} // namespace attendance_tab

// The key starts without a session; choose() fills it in later.
AttendanceTab::AttendanceTab(qint64 roomId, QWidget *parent)
    : CardListPage(QString(), parent)
    , m_key { roomId, std::nullopt }
    , m_head(new QWidget)
    , m_picker(new QWidget)
    , m_sessions(new QComboBox)
    , m_tiles(new QWidget)
    , m_flow(new FlowLayout(12, m_tiles))
    , m_emptyText(labels::styled(QString(), { 14, QFont::Normal, ThemeColors::secondary }))
{
    auto *head = new QVBoxLayout(m_head);
    head->setContentsMargins(
        CardDelegate::kMargin, CardDelegate::kMargin, CardDelegate::kMargin, 0);
    head->setSpacing(12);
    auto *pickerRow = new QHBoxLayout(m_picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Session"));
    label->setBuddy(m_sessions);
    pickerRow->addWidget(label);
    m_sessions->setObjectName(QStringLiteral("attendanceSession"));
    m_sessions->setMinimumWidth(220);
    pickerRow->addWidget(m_sessions);
    pickerRow->addStretch(1);
    head->addWidget(m_picker);
    m_tiles->setObjectName(QStringLiteral("attendanceFigures"));
    head->addWidget(m_tiles);
    m_head->hide();
    addHeader(m_head);
    // activated() is emitted for the user's choice, not when the code changes the index, so lining
    // up the picker does not load a report.
    connect(m_sessions, &QComboBox::activated, this, &AttendanceTab::choose);

    auto *empty = new QWidget;
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(
        CardDelegate::kMargin, CardDelegate::kMargin, CardDelegate::kMargin, CardDelegate::kMargin);
    m_emptyText->setObjectName(QStringLiteral("attendanceEmpty"));
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch(1);

    watchList(
        studioAttendanceProvider(m_key),
        [this](const std::optional<AttendanceReport> &report)
            -> const std::vector<AttendanceRow> & { return show(report); },
        Cards<AttendanceRow> { .name = QStringLiteral("attendanceList"),
            .emptyState = empty,
            .delegate = new AttendeeDelegate,
            .text = extras_cards::attendeeTitle });
    followHead();
}

// The listener is bound to the provider of the current key, so this must run again after m_key
// changes.
void AttendanceTab::followHead()
{
    // The figures belong to the report on screen: hidden while another loads or fails.
    ProviderContainer *container = &providers();
    const auto provider = studioAttendanceProvider(m_key);
    auto hideUnlessShown = [this, container, provider] {
        if (!container->read(provider).hasValue()) {
            m_head->hide();
        }
    };
    m_follow = container->listen(provider, hideUnlessShown);
    // Covers the state the provider is in right now, before any change is reported.
    hideUnlessShown();
}

QList<std::pair<QString, QString>> AttendanceTab::figures() const
{
    QList<std::pair<QString, QString>> shown;
    for (int i = 0; i < m_flow->count(); ++i) {
        QWidget *tile = m_flow->itemAt(i)->widget();
        // Relies on figure() adding the label before the value.
        const auto texts = tile->findChildren<QLabel *>();
        shown.append({ texts.value(0)->text(), texts.value(1)->text() });
    }
    return shown;
}

const std::vector<AttendanceRow> &AttendanceTab::show(const std::optional<AttendanceReport> &report)
{
    // Static because the caller receives a reference, which must outlive this call.
    static const std::vector<AttendanceRow> none;
    while (QLayoutItem *item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_head->setVisible(bool(report));
    if (!report) {
        m_emptyText->setText(attendance_tab::emptyReport());
        return none;
    }
    m_emptyText->clear();
    // Remembered for setSessions(), which may fill the picker after the report came in.
    m_shownSession = report->sessionId;
    showSessionChoice();

    m_flow->addWidget(figure(QStringLiteral("Attended"), QString::number(report->attendees)));
    m_flow->addWidget(figure(QStringLiteral("Peak"), QString::number(report->peak)));
    m_flow->addWidget(
        figure(QStringLiteral("Average"), format::hoursMinutes(report->averageSeconds)));
    m_flow->addWidget(
        figure(QStringLiteral("Class length"), format::hoursMinutes(report->durationSeconds)));
    // Zero removals get no tile.
    if (report->removed > 0) {
        m_flow->addWidget(figure(QStringLiteral("Removed"), QString::number(report->removed)));
    }
    return report->rows;
}

void AttendanceTab::setSessions(std::vector<StudioSession> sessions)
{
    // An unchanged list leaves the picker untouched, including a popup the user has open.
    if (sessions == m_sessionList) {
        return;
    }
    m_sessionList = std::move(sessions);
    const QSignalBlocker quiet(m_sessions);
    m_sessions->clear();
    for (const StudioSession &session : m_sessionList) {
        // The id stored with the item is what showSessionChoice() searches for.
        m_sessions->addItem(extras_cards::sessionLabel(session), session.id);
    }
    showSessionChoice();
}

void AttendanceTab::showSessionChoice()
{
    // With fewer than two sessions there is nothing to choose.
    m_picker->setVisible(m_sessionList.size() >= 2);
    // A report of a session the class's list does not hold shows no entry until one is chosen.
    const QSignalBlocker quiet(m_sessions);
    m_sessions->setCurrentIndex(m_shownSession ? m_sessions->findData(*m_shownSession) : -1);
}

// The index fits m_sessionList because setSessions() adds the items in that order.
void AttendanceTab::choose(int index)
{
    if (index < 0 || index >= int(m_sessionList.size())) {
        return;
    }
    const qint64 id = m_sessionList[std::size_t(index)].id;
    // Before the first choice the key holds no id, so this never matches then, and picking the
    // session already on screen still loads it by its id.
    if (m_key.sessionId == id) {
        return;
    }
    m_key.sessionId = id;
    // Needs the new id in m_key, as the provider is looked up by that key.
    rewatchList(studioAttendanceProvider(m_key));
    followHead();
}

QWidget *AttendanceTab::figure(const QString &label, const QString &value)
{
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("attendanceFigure"));
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setFixedWidth(attendance_tab::kTileWidth);
    // The selector by object name keeps the border off the labels inside the tile.
    tile->setStyleSheet(QStringLiteral("#attendanceFigure { background: %1; border: 1px solid %2; "
                                       "border-radius: 10px; }")
                            .arg(ThemeColors::surface.name(), ThemeColors::outlineVariant.name()));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    column->addWidget(labels::styled(label, { 12, QFont::Normal, ThemeColors::secondary }));
    column->addWidget(labels::styled(value, { 22, QFont::Bold, ThemeColors::onSurface }));
    return tile;
}
