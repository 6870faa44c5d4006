/*
 * Draws polls as painted cards and turns a click on an option into voteRequested(). One set of
 * geometry functions serves painting, hit testing and the public optionRect(), so a click lands on
 * the box that was drawn. A click changes nothing by itself: the bars and the chosen mark move
 * when setFeed() brings new polls. While setBusy() is on, options are dimmed and do not take
 * clicks.
 */
#include "features/learning/live/live_poll_panel.h"

#include "features/learning/live/live_panel_look.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/lists/card_list_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace live_poll_panel {

constexpr int kOptionHeight = 34;
constexpr int kOptionGap = 6;
constexpr int kQuestionGap = 8;
constexpr int kQuestionLines = 3;
constexpr int kRadio = 18;

QFont questionFont()
{
    return live_look::font(14, QFont::Bold);
}

QFont optionFont()
{
    return live_look::font(13);
}

// An empty question still counts as one line, so the options keep their distance from the top.
int questionHeight(const LivePoll &poll, int width)
{
    const auto lines
        = CardDelegate::wrappedLines(poll.question, questionFont(), width, kQuestionLines);
    return std::max<int>(1, int(lines.size())) * QFontMetrics(questionFont()).lineSpacing();
}

/// Where each option's box sits under the question.
QRect optionBox(const LivePoll &poll, const QRect &content, int option)
{
    // With a question 36 pixels high and content starting at 10, option 0 starts at 10 + 36 + 8 =
    // 54 and option 1 at 94, one step being 34 + 6.
    const int top = content.top() + questionHeight(poll, content.width()) + kQuestionGap
        + option * (kOptionHeight + kOptionGap);
    return { content.left(), top, content.width(), kOptionHeight };
}

} // namespace live_poll_panel

qreal livePollShare(qint64 votes, qint64 total)
{
    // A total of zero would otherwise divide by zero. The casts come before the division, so 3 of
    // 4 is 0.75 rather than 0, and 5 of 4 is held at 1.
    if (total <= 0) {
        return 0;
    }
    return std::clamp(qreal(votes) / qreal(total), 0.0, 1.0);
}

// Paints a poll and does its own hit testing, because the options are drawn and are not widgets.
// It emits the signal of m_panel, the panel whose list is this delegate's parent.
class LivePollPanel::Delegate : public RecordCardDelegate<LivePoll>
{
public:
    explicit Delegate(LivePollPanel *panel, QObject *parent)
        : RecordCardDelegate(
            { .gap = 1, .padX = 16, .padY = 10, .flat = true, .onDark = true }, parent)
        , m_panel(panel)
    { }

    void setBusy(bool busy) { m_busy = busy; }

    [[nodiscard]] bool enabled(const LivePoll &poll) const { return poll.isOpen && !m_busy; }

    [[nodiscard]] QRect optionRect(
        const QStyleOptionViewItem &option, const QModelIndex &index, int which) const
    {
        const LivePoll *poll = recordAt<LivePoll>(index);
        return poll ? live_poll_panel::optionBox(*poll, contentRect(option.rect, index), which)
                    : QRect();
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        const LivePoll *poll = recordAt<LivePoll>(index);
        // Votes on the release of the left button. Returning false leaves the event to the view;
        // that covers closed polls, a busy panel and clicks between the boxes.
        if (!poll || event->type() != QEvent::MouseButtonRelease) {
            return false;
        }
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !enabled(*poll)) {
            return false;
        }
        for (int i = 0; i < poll->options.size(); ++i) {
            // The mouse position and the boxes are both in viewport coordinates. `i` counts from
            // 0, the same numbering that myVote is compared with.
            if (optionRect(option, index, i).contains(mouse->position().toPoint())) {
                Q_EMIT m_panel->voteRequested(poll->id, i);
                return true;
            }
        }
        return false;
    }

protected:
    [[nodiscard]] int recordHeight(const LivePoll &poll, int width) const override
    {
        // Has to end where the last optionBox() ends: three options under a 36-pixel question need
        // 36 + 8 + 3 * 34 + 2 * 6 = 158. Gaps lie between options only, so there is one fewer of
        // them, and max() keeps that at 0 for a poll without options.
        const auto options = int(poll.options.size());
        return live_poll_panel::questionHeight(poll, width)
            + (options > 0 ? live_poll_panel::kQuestionGap : 0)
            + options * live_poll_panel::kOptionHeight
            + std::max(0, options - 1) * live_poll_panel::kOptionGap;
    }

    void paintRecord(QPainter &painter, const QRect &content, const LivePoll &poll) const override
    {
        using namespace live_poll_panel;
        drawLines(painter, content.topLeft(),
            wrappedLines(poll.question, questionFont(), content.width(), kQuestionLines),
            questionFont(), ThemeColors::onLive);
        for (int i = 0; i < poll.options.size(); ++i) {
            paintOption(painter, optionBox(poll, content, i), poll, i);
        }
    }

private:
    void paintOption(QPainter &painter, const QRect &box, const LivePoll &poll, int index) const
    {
        using namespace live_poll_panel;
        const bool chosen = poll.myVote == index;
        const qint64 votes = poll.votesFor(index);
        // Half a pixel inwards, so that the 1-pixel border falls on whole pixels.
        const QRectF frame = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.save();
        if (!enabled(poll)) {
            painter.setOpacity(0.7);
        }
        const qreal share = livePollShare(votes, poll.total);
        if (share > 0) {
            // The clip keeps the square-cornered bar inside the rounded frame. It is lifted before
            // the border is drawn, which would otherwise lose its outer half.
            QPainterPath clip;
            clip.addRoundedRect(frame, 8, 8);
            painter.setClipPath(clip);
            painter.fillRect(
                QRectF(frame.left(), frame.top(), frame.width() * share, frame.height()),
                chosen ? ThemeColors::livePollChosen : ThemeColors::liveTile);
            painter.setClipping(false);
        }
        painter.setPen(QPen(chosen ? ThemeColors::focus : ThemeColors::liveControl, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 8, 8);

        const QRect radio(box.left() + 10, box.center().y() - kRadio / 2 + 1, kRadio, kRadio);
        Icons::icon(chosen ? u"radio_button_checked" : u"radio_button_unchecked",
            chosen ? ThemeColors::onLive : ThemeColors::hint, kRadio)
            .paint(&painter, radio);
        // The count is measured first and holds the right edge; the text gets what is left, with
        // 10 pixels on either side. A radio ending at 43 and a count starting at 290 leave text
        // from 53, 227 pixels wide.
        const QString count = QString::number(votes);
        const int countWidth = QFontMetrics(optionFont()).horizontalAdvance(count);
        const QRect countRect(box.right() - 12 - countWidth, box.top(), countWidth, box.height());
        drawElided(painter, countRect, optionFont(), ThemeColors::liveMuted, count);
        const QRect text(
            radio.right() + 10, box.top(), countRect.left() - radio.right() - 20, box.height());
        drawElided(painter, text, optionFont(), ThemeColors::onLive, poll.options[index]);
        painter.restore();
    }

    LivePollPanel *m_panel;
    bool m_busy = false;
};

LivePollPanel::LivePollPanel(QWidget *parent)
    : LivePanel(parent)
    , m_list(new CardListView)
    , m_delegate(new Delegate(this, m_list))
{
    setObjectName(QStringLiteral("livePollPanel"));
    m_list->setObjectName(QStringLiteral("livePollList"));
    // Its rows do not open; an option is chosen with the pointer.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setModel(&m_model);
    m_list->setItemDelegate(m_delegate);
    m_pages = live_look::listPages(this, QStringLiteral("No polls yet."), m_list);
}

void LivePollPanel::setFeed(const LiveRoomFeed &feed)
{
    m_model.apply(feed.polls);
    m_pages->setCurrentIndex(feed.polls.empty() ? 0 : 1);
}

void LivePollPanel::setBusy(bool busy)
{
    // The flag lives in the delegate and not in the model, so no model signal would repaint the
    // rows.
    m_delegate->setBusy(busy);
    m_list->viewport()->update();
}

QRect LivePollPanel::optionRect(int row, int option) const
{
    const QModelIndex index = m_model.index(row);
    QStyleOptionViewItem style;
    // Only the rectangle is filled in, as the delegate reads nothing else for this. It comes from
    // the view, so the result follows the scroll position.
    style.rect = m_list->visualRect(index);
    return m_delegate->optionRect(style, index, option);
}
