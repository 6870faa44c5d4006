/*
 * Shows the participants of the feed as painted rows and reports a manager's tap on one of them. A
 * feed goes into the model, picks the empty page or the list and, when the manager flag changes,
 * switches both the delegate's icon and the list's tap handler. actsOn() decides the icon as well
 * as the tap, so the rows that show the icon are the rows that answer.
 */
#include "features/learning/live/live_people_panel.h"

#include "features/learning/live/live_panel_look.h"
#include "features/learning/rooms/live_class_rules.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/lists/card_list_view.h"

#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace live_people_panel {

constexpr int kAvatar = 30;
constexpr int kIcon = 20;

QFont nameFont()
{
    return live_look::font(14, QFont::DemiBold);
}

QFont detailFont()
{
    return live_look::font(12);
}

} // namespace live_people_panel

/// An avatar with the initial, the name (" (you)" for the member) over the detail line, the
/// raised hand and, where a tap acts, a "more" icon.
class LivePeoplePanel::Delegate : public RecordCardDelegate<LiveParticipant>
{
public:
    explicit Delegate(QObject *parent)
        : RecordCardDelegate(
            { .gap = 0, .padX = 16, .padY = 6, .flat = true, .onDark = true }, parent)
    { }

    void setManager(bool manager) { m_manager = manager; }

protected:
    // The taller of the avatar and the two text lines with their 1-pixel gap: lines of 19 and 16
    // pixels make 36, above the avatar's 30. paintRecord() uses the same fonts and gap, so change
    // them together.
    [[nodiscard]] int recordHeight(const LiveParticipant &, int) const override
    {
        using namespace live_people_panel;
        return std::max(
            kAvatar, QFontMetrics(nameFont()).height() + 1 + QFontMetrics(detailFont()).height());
    }

    void paintRecord(
        QPainter &painter, const QRect &content, const LiveParticipant &person) const override
    {
        using namespace live_people_panel;
        const QRect avatar(content.left(), content.center().y() - kAvatar / 2, kAvatar, kAvatar);
        painter.setPen(Qt::NoPen);
        painter.setBrush(person.isMe ? ThemeColors::primary : ThemeColors::liveControl);
        painter.drawEllipse(avatar);
        painter.setFont(live_look::font(13, QFont::DemiBold));
        painter.setPen(ThemeColors::onLive);
        painter.drawText(avatar, Qt::AlignCenter, tileInitial(person.name));

        // `right` is the last free pixel and moves left as icons are placed. With content ending
        // at 299, the "more" icon covers 280 to 299 and leaves 272; a raised hand then covers 253
        // to 272 and leaves 245. An icon that is not drawn leaves its space to the text.
        int right = content.right();
        if (m_manager && actsOn(person)) {
            const QRect more(right - kIcon + 1, content.center().y() - kIcon / 2, kIcon, kIcon);
            Icons::icon(u"more_vert", ThemeColors::liveMuted, kIcon).paint(&painter, more);
            right = more.left() - 8;
        }
        if (person.handRaised()) {
            const QRect hand(right - kIcon + 1, content.center().y() - kIcon / 2, kIcon, kIcon);
            Icons::icon(u"pan_tool", ThemeColors::liveRaisedHand, kIcon).paint(&painter, hand);
            right = hand.left() - 8;
        }
        const int left = avatar.right() + 12;
        const QRect text(left, content.top(), right - left, content.height());
        const int nameHeight = QFontMetrics(nameFont()).height();
        const int detailHeight = QFontMetrics(detailFont()).height();
        const int top = text.top() + (text.height() - nameHeight - 1 - detailHeight) / 2;
        const QString name = person.isMe ? person.name + QStringLiteral(" (you)") : person.name;
        drawElided(painter, QRect(left, top, text.width(), nameHeight), nameFont(),
            ThemeColors::onLive, name);
        drawElided(painter, QRect(left, top + nameHeight + 1, text.width(), detailHeight),
            detailFont(), ThemeColors::hint, detailOf(person));
    }

private:
    bool m_manager = false;
};

// The delegate takes the list as its parent, so m_list has to be declared before m_delegate. The
// list starts without a parent and gets one when listPages() adds it to the stack.
LivePeoplePanel::LivePeoplePanel(QWidget *parent)
    : LivePanel(parent)
    , m_model([](const LiveParticipant &person) { return person.name; })
    , m_list(new CardListView)
    , m_delegate(new Delegate(m_list))
{
    setObjectName(QStringLiteral("livePeoplePanel"));
    m_list->setObjectName(QStringLiteral("livePeopleList"));
    m_list->setModel(&m_model);
    m_list->setItemDelegate(m_delegate);
    m_pages = live_look::listPages(this, QStringLiteral("No participant list yet."), m_list);
}

void LivePeoplePanel::setFeed(const LiveRoomFeed &feed)
{
    m_model.apply(feed.participants);
    m_pages->setCurrentIndex(feed.participants.empty() ? 0 : 1);
    // The flag starts false here and in the delegate, so a first feed for someone who is no
    // manager skips this block and no handler is set.
    if (feed.isManager != m_manager) {
        m_manager = feed.isManager;
        m_delegate->setManager(m_manager);
        // Only a manager's rows react to a tap; anybody else's list is read only.
        if (m_manager) {
            m_list->setOnOpen([this](const QModelIndex &index) {
                const LiveParticipant *person = recordAt<LiveParticipant>(index);
                // Tested at the tap, since the handler stays installed while later feeds replace
                // the people under it.
                if (person && m_manager && actsOn(*person)) {
                    Q_EMIT personChosen(*person);
                }
            });
        } else {
            m_list->setOnOpen({});
        }
        // The manager flag is not model data, so the view has to be told to repaint the icons.
        m_list->viewport()->update();
    }
}

QString LivePeoplePanel::detailOf(const LiveParticipant &person)
{
    // Guest wins over the role. The role "student" in breakout 2 gives "student · room 2".
    QString detail = person.isGuest ? QStringLiteral("guest") : person.role;
    if (person.breakout) {
        detail += QStringLiteral(" · room ") + QString::number(*person.breakout);
    }
    return detail;
}

bool LivePeoplePanel::actsOn(const LiveParticipant &person)
{
    return !person.isMe && !person.isHost();
}
