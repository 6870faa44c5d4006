/*
 * Builds the managers' controls of a live class once, then only shows, hides, fills and disables
 * them. Presses that change the room call one of the functions in Actions, while setFeed() stores
 * the latest feed and redraws from it, so the guest and breakout parts show what the feed says
 * rather than what was pressed. setBusy() is a separate input that blocks part of the controls.
 * The breakout count and the poll fields live in the widgets and members here, and setFeed()
 * leaves them alone; discardDraft() sets them to their first values.
 */
#include "features/learning/live/live_host_panel.h"

#include "data/member/live_host_path.h"
#include "features/learning/live/live_action_list.h"
#include "features/learning/live/live_panel_look.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/pages/flow_layout.h"
#include "widgets/prompts/notice.h"
#include "widgets/text/labels.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace live_host_panel {

// Text the options field starts with. livePollOptions() splits at the line break, so an untouched
// field yields the two options "Yes" and "No".
const QString kFirstOptions = QStringLiteral("Yes\nNo");

// One button of the moderation row. Plain pointers to literals keep the table constexpr and let a
// click handler copy a pointer that stays valid for the whole run.
struct Moderation
{
    const char *icon;
    const char *label;
    // JSON text, parsed on each press. A mistake in it therefore shows up only when its button is
    // clicked, not when the table is compiled.
    const char *body;
};

// The room-wide actions, in the row's order, with the body each sends.
constexpr Moderation kModeration[] = {
    { "lock", "Lock", R"({"action":"lock","locked":true})" },
    { "lock_open", "Unlock", R"({"action":"lock","locked":false})" },
    { "do_not_touch", "Lower hands", R"({"action":"lower_hands"})" },
    { "mic_off", "Mute all", R"({"action":"mute_all","kind":"audio"})" },
    { "fiber_manual_record", "Record", R"({"action":"recording","recording":true})" },
    { "stop_circle", "Stop rec", R"({"action":"recording","recording":false})" },
    { "more_time", "+15 min", R"({"action":"extend","minutes":15})" },
};

// A line one pixel high: only the height is fixed, so the layout stretches it across the section.
QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background-color: %1;").arg(ThemeColors::liveTile.name()));
    return line;
}

/// A switch with its title and subtitle on the left.
QWidget *switchRow(
    const QString &title, const QString &subtitle, QCheckBox *toggle, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(labels::styled(title, { 14, QFont::Normal, ThemeColors::onLive }, row));
    texts->addWidget(live_look::note(subtitle, row));
    // The stretch gives the texts all spare width and pushes the switch to the right edge.
    layout->addLayout(texts, 1);
    // Callers create the switch without a parent; from here on the row owns it and deletes it.
    toggle->setParent(row);
    toggle->setProperty("variant", QStringLiteral("switch"));
    // The title is a separate label and the switch has no text of its own, so without this a
    // screen reader has no name for it.
    toggle->setAccessibleName(title);
    toggle->setCursor(Qt::PointingHandCursor);
    layout->addWidget(toggle);
    return row;
}

/// A section of the panel: a column of its parts, 8 pixels apart.
QVBoxLayout *column(QWidget *section)
{
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

// An icon-only button. The name is its object name, not something the user sees, which is why
// callers set a tooltip as well.
QToolButton *stepButton(const QString &icon, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(Icons::icon(icon, ThemeColors::onLive, 18));
    button->setIconSize({ 18, 18 });
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace live_host_panel

// Trims before testing for emptiness, so a line of blanks is dropped too: "Yes", "", "  No "
// becomes "Yes", "No". Order and duplicates are kept, and empty text gives an empty list.
QStringList livePollOptions(const QString &text)
{
    QStringList options;
    for (const QString &line : text.split(u'\n')) {
        const QString option = line.trimmed();
        if (!option.isEmpty()) {
            options << option;
        }
    }
    return options;
}

// The make functions create the widgets that the render functions, discardDraft() and setBusy()
// use without a null check, so all four have to run before the two calls at the end.
LiveHostPanel::LiveHostPanel(Actions actions, QWidget *parent)
    : LivePanel(parent)
    , m_actions(std::move(actions))
    , m_pages(new QStackedWidget(this))
    , m_waiting([](const LiveGuest &guest) { return guest.name; })
    , m_openPolls([](const LivePoll &poll) { return poll.question; })
{
    setObjectName(QStringLiteral("liveHostPanel"));
    // Page 0 is the note and page 1 the controls; setFeed() selects them by these numbers, so the
    // order of the two addWidget() calls matters. The first page added is current, so the note
    // shows until a manager's feed arrives.
    m_pages->addWidget(
        live_look::emptyText(QStringLiteral("Host controls are only for room managers."), m_pages));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(12);
    column->addWidget(makeModeration());
    column->addWidget(live_host_panel::divider(content));
    // Kept as a member so that renderGuests() can hide the whole section, including the divider at
    // its end.
    m_guests = makeGuests();
    column->addWidget(m_guests);
    column->addWidget(makeBreakouts());
    column->addWidget(live_host_panel::divider(content));
    column->addWidget(makePolls());
    column->addStretch(1);

    auto *scroll = new QScrollArea(m_pages);
    scroll->setObjectName(QStringLiteral("liveHostScroll"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // Has to follow setWidget(), which turns the content's background filling on. Off for both
    // content and viewport, the panel behind shows through.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    m_pages->addWidget(scroll);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    // Gives the poll fields, the count label and the two step buttons their first state through
    // the same path as a later reset.
    discardDraft();
    renderBusy();
}

// The two list models are members and go first; the list widgets that use them are children and
// are deleted afterwards by the QWidget base.
LiveHostPanel::~LiveHostPanel() = default;

// Makes one button for each table entry in a layout that wraps. The buttons are not kept in
// members, so renderBusy() does not reach them.
QWidget *LiveHostPanel::makeModeration()
{
    auto *section = new QWidget;
    auto *flow = new FlowLayout(8, section);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &entry : live_host_panel::kModeration) {
        QPushButton *button = live_look::hostButton(
            QLatin1String(entry.icon), QString::fromUtf8(entry.label), section);
        // Never inert while busy: a second room-wide action may follow at once.
        connect(button, &QPushButton::clicked, this,
            [this, body = entry.body] { m_actions.moderate(Json::parse(body)); });
        flow->addWidget(button);
    }
    return section;
}

// Creates both faces of the section, the "turned off" note and the controls, and leaves it to
// renderGuests() to pick one. Nothing here reads the feed except the handlers, which do so when
// pressed.
QWidget *LiveHostPanel::makeGuests()
{
    using live_host_panel::switchRow;
    auto *section = new QWidget;
    QVBoxLayout *column = live_host_panel::column(section);
    column->addWidget(live_look::heading(QStringLiteral("Guests"), section));
    m_guestsOff = live_look::note(
        QStringLiteral("Guest links are turned off for this platform. An admin can turn them on."),
        section);
    column->addWidget(m_guestsOff);

    m_guestControls = new QWidget(section);
    QVBoxLayout *controls = live_host_panel::column(m_guestControls);
    m_linkSwitch = new QCheckBox;
    m_linkSwitch->setObjectName(QStringLiteral("liveGuestLink"));
    controls->addWidget(switchRow(QStringLiteral("Guest link"),
        QStringLiteral("People without an account can join with the link."), m_linkSwitch,
        m_guestControls));
    // Uses clicked and not toggled: setChecked() in renderGuests() does not emit clicked, so
    // drawing a feed never sends a request. With toggled, each change coming from the server would
    // be sent back to it.
    connect(m_linkSwitch, &QCheckBox::clicked, this, [this](bool on) { guestSwitched(false, on); });
    m_waitingRoomSwitch = new QCheckBox;
    m_waitingRoomSwitch->setObjectName(QStringLiteral("liveWaitingRoom"));
    m_waitingRoomRow = switchRow(QStringLiteral("Waiting room"),
        QStringLiteral("You let each guest in."), m_waitingRoomSwitch, m_guestControls);
    controls->addWidget(m_waitingRoomRow);
    connect(m_waitingRoomSwitch, &QCheckBox::clicked, this,
        [this](bool on) { guestSwitched(true, on); });
    m_copyLink = live_look::hostButton(
        QStringLiteral("content_copy"), QStringLiteral("Copy guest link"), m_guestControls);
    m_copyLink->setObjectName(QStringLiteral("liveCopyGuestLink"));
    // Reads the link from the stored feed at the moment of the press, so it copies the latest one.
    // With no feed, no guest data or no link, nothing is copied and no notice appears.
    connect(m_copyLink, &QPushButton::clicked, this, [this] {
        if (m_feed && m_feed->guests && m_feed->guests->link) {
            QGuiApplication::clipboard()->setText(*m_feed->guests->link);
            showNotice(this, QStringLiteral("Guest link copied."));
        }
    });
    controls->addWidget(m_copyLink, 0, Qt::AlignLeft);

    m_waitingRow = new QWidget(m_guestControls);
    auto *waiting = new QHBoxLayout(m_waitingRow);
    waiting->setContentsMargins(0, 0, 0, 0);
    m_waitingCount = labels::styled({}, { 14, QFont::Normal, ThemeColors::onLive }, m_waitingRow);
    m_waitingCount->setObjectName(QStringLiteral("liveWaitingCount"));
    m_admitAll = live_look::hostButton(
        QStringLiteral("how_to_reg"), QStringLiteral("Let all in"), m_waitingRow);
    m_admitAll->setObjectName(QStringLiteral("liveAdmitAll"));
    connect(m_admitAll, &QPushButton::clicked, this,
        [this] { m_actions.host(LiveHostPath::admitAllGuests(), Json::object()); });
    waiting->addWidget(m_waitingCount, 1);
    waiting->addWidget(m_admitAll);
    controls->addWidget(m_waitingRow);

    // The position in this list is the button number passed to the handler below: 0 is "Deny", 1
    // is "Let in". Changing the order here means changing the test there, or the two actions swap.
    m_waitingList = new LiveActionList(
        { { QStringLiteral("close"), {}, QStringLiteral("Deny"), ThemeColors::danger, true },
            { QStringLiteral("check"), {}, QStringLiteral("Let in"), ThemeColors::success, true } },
        m_guestControls);
    m_waitingList->setObjectName(QStringLiteral("liveWaitingGuests"));
    m_waitingList->setModel(&m_waiting);
    connect(m_waitingList, &LiveActionList::buttonPressed, this, [this](int row, int button) {
        // The row counts within the model as last applied, so the id has to come from the model
        // and not from a list captured earlier.
        const qint64 guest = m_waiting.records().at(std::size_t(row)).userId;
        m_actions.host(
            button == 0 ? LiveHostPath::denyGuest(guest) : LiveHostPath::admitGuest(guest),
            Json::object());
    });
    controls->addWidget(m_waitingList);
    column->addWidget(m_guestControls);
    column->addWidget(live_host_panel::divider(section));
    return section;
}

// Holds two states of which renderBreakouts() shows one: "Bring everyone back" while rooms are
// open, the setup block while they are closed.
QWidget *LiveHostPanel::makeBreakouts()
{
    auto *section = new QWidget;
    QVBoxLayout *column = live_host_panel::column(section);
    m_breakoutHeading = live_look::heading({}, section);
    m_breakoutHeading->setObjectName(QStringLiteral("liveBreakoutHeading"));
    column->addWidget(m_breakoutHeading);
    m_bringBack = live_look::hostButton(
        QStringLiteral("groups"), QStringLiteral("Bring everyone back"), section);
    m_bringBack->setObjectName(QStringLiteral("liveBringBack"));
    connect(m_bringBack, &QPushButton::clicked, this,
        [this] { m_actions.host(LiveHostPath::closeBreakouts(), Json::object()); });
    column->addWidget(m_bringBack, 0, Qt::AlignLeft);

    m_breakoutSetup = new QWidget(section);
    QVBoxLayout *setup = live_host_panel::column(m_breakoutSetup);
    auto *counter = new QHBoxLayout;
    counter->setSpacing(6);
    counter->addWidget(labels::styled(
        QStringLiteral("Rooms"), { 14, QFont::Normal, ThemeColors::onLive }, m_breakoutSetup));
    m_fewer = live_host_panel::stepButton(
        QStringLiteral("remove"), QStringLiteral("liveFewerRooms"), m_breakoutSetup);
    m_fewer->setToolTip(QStringLiteral("Fewer rooms"));
    m_breakoutLabel = labels::styled({}, { 14, QFont::Bold, ThemeColors::onLive }, m_breakoutSetup);
    m_breakoutLabel->setObjectName(QStringLiteral("liveBreakoutCount"));
    m_breakoutLabel->setAlignment(Qt::AlignCenter);
    m_breakoutLabel->setMinimumWidth(24);
    m_more = live_host_panel::stepButton(
        QStringLiteral("add"), QStringLiteral("liveMoreRooms"), m_breakoutSetup);
    m_more->setToolTip(QStringLiteral("More rooms"));
    // The handlers may ask for a value one step out of range; setBreakoutCount() clamps it.
    connect(
        m_fewer, &QToolButton::clicked, this, [this] { setBreakoutCount(m_breakoutCount - 1); });
    connect(m_more, &QToolButton::clicked, this, [this] { setBreakoutCount(m_breakoutCount + 1); });
    counter->addWidget(m_fewer);
    counter->addWidget(m_breakoutLabel);
    counter->addWidget(m_more);
    counter->addStretch(1);
    setup->addLayout(counter);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    QPushButton *shuffle = live_look::hostButton(
        QStringLiteral("shuffle"), QStringLiteral("Shuffle people"), m_breakoutSetup);
    shuffle->setObjectName(QStringLiteral("liveShuffle"));
    // Only this request carries the chosen count: with 4 rooms it sends
    // {"count":4,"shuffle":true}. "Open rooms" sends an empty object, which is why the note below
    // tells people to shuffle first.
    connect(shuffle, &QPushButton::clicked, this, [this] {
        m_actions.host(
            LiveHostPath::breakouts(), Json { { "count", m_breakoutCount }, { "shuffle", true } });
    });
    QPushButton *open = live_look::hostButton(
        QStringLiteral("meeting_room"), QStringLiteral("Open rooms"), m_breakoutSetup);
    open->setObjectName(QStringLiteral("liveOpenRooms"));
    connect(open, &QPushButton::clicked, this,
        [this] { m_actions.host(LiveHostPath::openBreakouts(), Json::object()); });
    buttons->addWidget(shuffle);
    buttons->addWidget(open);
    buttons->addStretch(1);
    setup->addLayout(buttons);
    setup->addWidget(
        live_look::note(QStringLiteral("Shuffle first, then open. You can move people on the web."),
            m_breakoutSetup));
    column->addWidget(m_breakoutSetup);
    return section;
}

// The fields made here are the draft of a poll. Publishing reads them but does not clear them; the
// list beneath shows polls that are already open.
QWidget *LiveHostPanel::makePolls()
{
    auto *section = new QWidget;
    QVBoxLayout *column = live_host_panel::column(section);
    column->addWidget(live_look::heading(QStringLiteral("New poll"), section));
    m_question = new QLineEdit(section);
    m_question->setObjectName(QStringLiteral("livePollQuestion"));
    m_question->setPlaceholderText(QStringLiteral("Question"));
    column->addWidget(m_question);
    m_options = new QPlainTextEdit(section);
    m_options->setObjectName(QStringLiteral("livePollOptions"));
    m_options->setPlaceholderText(QStringLiteral("Options, one per line"));
    // Tab moves on to the next control instead of typing a tab into the options, so the keyboard
    // can leave the field.
    m_options->setTabChangesFocus(true);
    // Two lines at least, four at most before it scrolls.
    const int line = m_options->fontMetrics().lineSpacing();
    // With a line spacing of 18 the field is between 2 * 18 + 16 = 52 and 4 * 18 + 16 = 88 pixels
    // high.
    m_options->setMinimumHeight(2 * line + 16);
    m_options->setMaximumHeight(4 * line + 16);
    column->addWidget(m_options);
    m_publish = new QPushButton(QStringLiteral("Publish poll"), section);
    m_publish->setObjectName(QStringLiteral("livePublishPoll"));
    m_publish->setIcon(Icons::icon(u"poll", ThemeColors::onPrimary, 18));
    m_publish->setCursor(Qt::PointingHandCursor);
    connect(m_publish, &QPushButton::clicked, this, [this] {
        // The server judges the question and the options; the fields keep their text.
        m_actions.createPoll(
            m_question->text().trimmed(), livePollOptions(m_options->toPlainText()));
    });
    column->addWidget(m_publish, 0, Qt::AlignLeft);

    m_openPollList = new LiveActionList(
        { { {}, QStringLiteral("Close"), {}, ThemeColors::focusOnPrimary, false } }, section);
    m_openPollList->setObjectName(QStringLiteral("liveOpenPolls"));
    m_openPollList->setModel(&m_openPolls);
    // There is one button per row, so its number is ignored. The row counts open polls only: if
    // the feed holds a closed poll A and open polls B and C, row 0 is B.
    connect(m_openPollList, &LiveActionList::buttonPressed, this,
        [this](int row, int) { m_actions.closePoll(m_openPolls.at(row).id); });
    column->addWidget(m_openPollList);
    return section;
}

void LiveHostPanel::setFeed(const LiveRoomFeed &feed)
{
    // Stored before anything is drawn, because the render functions read m_feed and not the
    // argument. The copy also serves later presses, such as copying the link or putting a switch
    // back.
    m_feed = feed;
    m_pages->setCurrentIndex(feed.isManager ? 1 : 0);
    renderGuests();
    renderBreakouts();
    // Only open polls are kept, so a closed one leaves the list with the first feed that reports
    // it closed.
    std::vector<LivePoll> open;
    std::copy_if(feed.polls.begin(), feed.polls.end(), std::back_inserter(open),
        [](const LivePoll &poll) { return poll.isOpen; });
    m_openPolls.apply(open);
}

void LiveHostPanel::setBusy(bool busy)
{
    // The flag is kept apart from the feed, so a feed arriving during a request does not enable
    // the controls again.
    m_busy = busy;
    renderBusy();
}

void LiveHostPanel::discardDraft()
{
    m_question->clear();
    m_options->setPlainText(live_host_panel::kFirstOptions);
    // Goes through the setter so that the label and the step buttons follow the number.
    setBreakoutCount(kFirstBreakoutCount);
}

// Three cases: no guest data hides the section, guest data with the feature off leaves the heading
// and the note, and otherwise the controls show. guestSwitched() also calls this to undo a flip.
void LiveHostPanel::renderGuests()
{
    // Null stands both for no feed yet and for a feed without guest data.
    const LiveGuests *guests = m_feed && m_feed->guests ? &*m_feed->guests : nullptr;
    m_guests->setVisible(guests != nullptr);
    if (!guests) {
        return;
    }
    m_guestsOff->setVisible(!guests->enabled);
    m_guestControls->setVisible(guests->enabled);
    // The switches show the server's state; a flip only asks for the change.
    const bool linkOn = guests->link.has_value();
    // There is no separate on/off value for the link: the switch is on exactly when the feed has
    // one.
    m_linkSwitch->setChecked(linkOn);
    m_waitingRoomRow->setVisible(linkOn);
    m_waitingRoomSwitch->setChecked(guests->waitingRoom);
    m_copyLink->setVisible(linkOn);
    // Depends on the waiting guests alone and not on the link, so people who are still waiting can
    // be let in or denied after the link is gone.
    m_waitingRow->setVisible(!guests->waiting.empty());
    m_waitingCount->setText(QString::number(guests->waiting.size()) + QStringLiteral(" waiting"));
    m_waiting.apply(guests->waiting);
    m_waitingList->setVisible(!guests->waiting.empty());
}

// No feed counts as closed. With three rooms open the heading reads "Breakout rooms · 3 open";
// when closed it carries no count.
void LiveHostPanel::renderBreakouts()
{
    const bool open = m_feed && m_feed->breakoutsOpen;
    QString heading = QStringLiteral("Breakout rooms");
    if (open) {
        heading += QStringLiteral(" · ") + QString::number(m_feed->breakoutCount)
            + QStringLiteral(" open");
    }
    m_breakoutHeading->setText(heading);
    m_bringBack->setVisible(open);
    m_breakoutSetup->setVisible(!open);
}

// Covers the guest switches, "Let all in", the waiting list and publishing. The breakout buttons,
// the copy button and the list of open polls stay usable while busy.
void LiveHostPanel::renderBusy()
{
    const bool idle = !m_busy;
    m_linkSwitch->setEnabled(idle);
    m_waitingRoomSwitch->setEnabled(idle);
    m_admitAll->setEnabled(idle);
    m_publish->setEnabled(idle);
    m_waitingList->setBusy(m_busy);
}

// The one place that writes the count after construction, so number, label and buttons agree. From
// 20, a request for 21 is clamped to 20 and "More rooms" is disabled; at 1 "Fewer rooms" is
// disabled.
void LiveHostPanel::setBreakoutCount(int count)
{
    m_breakoutCount = std::clamp(count, kMinBreakoutCount, kMaxBreakoutCount);
    m_breakoutLabel->setText(QString::number(m_breakoutCount));
    m_fewer->setEnabled(m_breakoutCount > kMinBreakoutCount);
    m_more->setEnabled(m_breakoutCount < kMaxBreakoutCount);
}

// The click has already flipped the switch, so it is first drawn back from the stored feed; the
// wanted value is safe in "on", a copy. Turning the waiting room on sends
// {"enabled":true,"waiting_room":true}, turning the link off sends {"enabled":false}. The first
// form can say "enabled" because the waiting room row shows only while a link exists.
void LiveHostPanel::guestSwitched(bool waitingRoom, bool on)
{
    // Back to what the server said until the next feed tells otherwise.
    renderGuests();
    const Json body = waitingRoom ? Json { { "enabled", true }, { "waiting_room", on } }
                                  : Json { { "enabled", on } };
    m_actions.host(LiveHostPath::guestLink(), body);
}
