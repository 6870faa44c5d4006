/*
 * Measures, paints and hit-tests the cards and rows of recordings, materials, people and
 * attendees. The texts come mostly from extras_cards and the row frames from the card delegate
 * base classes. Clickable boxes are not stored: the same helpers work them out from the row's
 * rectangle for painting and again for each mouse release, so a click lands on what was drawn. The
 * recording and material delegates read the shared card state through a reference, while the
 * person row asks its `removable` callback. A release on a disabled button or icon is consumed
 * without calling back.
 */
#include "features/kit/extras_delegates.h"

#include "core/format.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_buttons.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace extras_delegates {

using extras_cards::RecordingAction;

constexpr int kLineGap = 4;
// Added above the share switch and again above the other buttons, each time only when there is
// something to put under it.
constexpr int kButtonsTop = 10;
constexpr int kBadgeGap = 10;
// The square that takes the clicks. The glyph painted in it is 20, so the target reaches 6 past it
// on each side.
constexpr int kIconBox = 32;
constexpr int kLeadIcon = 24;
constexpr int kAvatar = 36;
constexpr int kLeadGap = 12;

// Layout and painting both build their buttons here, so they work from the same label, icon and
// style. While `busy`, only the actions that count as changes are disabled.
card_buttons::Button recordingButton(
    RecordingAction action, const StudioRecording &recording, bool busy)
{
    using card_buttons::Style;
    card_buttons::Button button { extras_cards::actionLabel(action), {}, Style::text,
        !(busy && extras_cards::isChange(action)) };
    switch (action) {
    case RecordingAction::toggleShare:
        button.icon = recording.shared ? QStringLiteral("toggle_on") : QStringLiteral("toggle_off");
        // The two icons differ too little at this size to read the switch by them alone.
        button.style = recording.shared ? Style::text : Style::offText;
        break;
    case RecordingAction::watch:
        button.icon = QStringLiteral("play_arrow");
        break;
    case RecordingAction::makeLesson:
        button.icon = QStringLiteral("school");
        break;
    case RecordingAction::remove:
        button.icon = QStringLiteral("delete_outline");
        button.style = Style::dangerText;
        break;
    }
    return button;
}

// The end icon of a row, centred on its content's height.
QRect endIcon(const QRect &content)
{
    // right() is the last column inside the rectangle, hence the + 1. Content 100 wide and 36 high
    // at 0, 0 gives x = 99 - 32 + 1 = 68 and y = 17 - 16 + 1 = 2: the box ends flush at 99, with 2
    // spare above and below.
    return QRect(content.right() - kIconBox + 1, content.center().y() - kIconBox / 2 + 1, kIconBox,
        kIconBox);
}

void paintIcon(
    QPainter &painter, const QRect &box, const QString &name, const QColor &color, int size)
{
    // center() rounds down for an even size and the + 1 makes up for it: a glyph of 20 in a box of
    // 32 at 0 starts at 15 - 10 + 1 = 6 and leaves 6 on both sides.
    const QRect glyph(box.center().x() - size / 2 + 1, box.center().y() - size / 2 + 1, size, size);
    painter.drawPixmap(glyph, Icons::pixmap(name, color, size, CardDelegate::pixelRatio(painter)));
}

// With line spacings of 20 and 16, two lines take 20 + 4 + 16 = 40 and a single one 20, as the gap
// goes with the second line.
int twoLineHeight(bool secondLine)
{
    const int title = QFontMetrics(AppTheme::textFont(AppTheme::TextRole::tileTitle)).lineSpacing();
    const int small
        = QFontMetrics(AppTheme::textFont(AppTheme::TextRole::tileSubtitle)).lineSpacing();
    return title + (secondLine ? kLineGap + small : 0);
}

} // namespace extras_delegates

using namespace extras_delegates;

// ---- recordings -----------------------------------------------------------------------------

struct RecordingDelegate::Layout
{
    // Shares the first line with the badge and ends short of it.
    QRect title;
    // Null when the recording has no badge.
    QRect badge;
    QRect line;
    // The share switch's box comes first, if that action is allowed, then those of the other
    // actions.
    QList<std::pair<Action, QRect>> buttons;
    // Counted from the content's top, not from the row's.
    int height = 0;
};

// `state` is read afresh at each layout, paint and click, so a change to it needs no call here;
// the view still has to lay out or repaint its rows to show it.
RecordingDelegate::RecordingDelegate(
    const ExtrasCardState &state, OnAction onAction, QObject *parent)
    : RecordCardDelegate<StudioRecording>(Frame {}, parent)
    , m_state(state)
    , m_onAction(std::move(onAction))
{ }

// The one source of a recording's geometry: recordHeight takes the height from it, paintRecord the
// boxes and buttonRects the click targets. The content's position and width count, but its height
// is not read, which lets recordHeight pass 0.
RecordingDelegate::Layout RecordingDelegate::layout(
    const StudioRecording &recording, const QRect &content) const
{
    Layout l;
    const auto badgeOf = extras_cards::recordingBadge(recording);
    // No painter is at hand here, so the badge is made at ratio 1.0 just to learn its logical
    // size; paintRecord makes it again at the painter's own ratio.
    const QSize badgeSize
        = badgeOf ? logicalSize(badge(badgeOf->first, badgeOf->second, 1.0)) : QSize();
    const int titleLine = QFontMetrics(titleFont()).lineSpacing();
    // The taller of title and badge sets the first line, and the badge is centred in it: a title
    // line of 20 with a badge 16 high puts the badge 2 down.
    const int first = std::max(titleLine, badgeSize.height());
    // With content 300 wide and a badge of 60, the title gets 300 - 70 = 230. The floor of 1 below
    // keeps its width positive in a very narrow row.
    const int badgeRoom = badgeSize.isEmpty() ? 0 : badgeSize.width() + kBadgeGap;
    l.title = QRect(content.left(), content.top(), std::max(1, content.width() - badgeRoom), first);
    if (!badgeSize.isEmpty()) {
        l.badge = QRect(QPoint(content.right() - badgeSize.width() + 1,
                            content.top() + (first - badgeSize.height()) / 2),
            badgeSize);
    }
    int y = content.top() + first + kLineGap;
    const int small = QFontMetrics(smallFont()).lineSpacing();
    // Keeps its place even when recordingLine returns an empty text, so the height does not depend
    // on that text.
    l.line = QRect(content.left(), y, content.width(), small);
    y += small;

    QList<Action> actions = extras_cards::recordingActions(recording, m_state.canManage);
    const auto make
        = [&](Action action) { return recordingButton(action, recording, m_state.busy); };
    // The switch stands on a line of its own, the buttons under it.
    if (actions.removeOne(Action::toggleShare)) {
        y += kButtonsTop;
        l.buttons = card_buttons::flowActions(
            QList<Action> { Action::toggleShare }, make, content.left(), y, content.right());
    }
    // The switch has been taken out of the list by now, so it is not laid out twice. With no
    // actions left, no space is added.
    if (!actions.isEmpty()) {
        y += kButtonsTop;
        l.buttons += card_buttons::flowActions(actions, make, content.left(), y, content.right());
    }
    l.height = y - content.top();
    return l;
}

// `rowRect` is the whole row as the view gives it. The content worked out from it must match what
// paintRecord is given, or clicks would miss the painted buttons.
QList<std::pair<RecordingDelegate::Action, QRect>> RecordingDelegate::buttonRects(
    const StudioRecording &recording, const QRect &rowRect, const QModelIndex &index) const
{
    return layout(recording, contentRect(rowRect, index)).buttons;
}

int RecordingDelegate::recordHeight(const StudioRecording &recording, int width) const
{
    // Placed at 0, 0 because the height is a distance from the content's top; of the rectangle
    // only the width can change it.
    return layout(recording, QRect(0, 0, width, 0)).height;
}

void RecordingDelegate::paintRecord(
    QPainter &painter, const QRect &content, const StudioRecording &recording) const
{
    const Layout l = layout(recording, content);
    drawElided(painter, l.title, titleFont(), ThemeColors::onSurface,
        extras_cards::recordingTitle(recording));
    // Asks for the badge again, since the layout keeps only its box.
    if (const auto badgeOf = extras_cards::recordingBadge(recording)) {
        painter.drawPixmap(
            l.badge.topLeft(), badge(badgeOf->first, badgeOf->second, pixelRatio(painter)));
    }
    drawElided(painter, l.line, smallFont(), smallColor(), extras_cards::recordingLine(recording));
    for (const auto &[action, box] : l.buttons) {
        card_buttons::paint(painter, box, recordingButton(action, recording, m_state.busy));
    }
}

bool RecordingDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const StudioRecording *recording = recordAt<StudioRecording>(index);
    // Only a mouse release on a row with a record is handled here; other events go to the base
    // class.
    if (!recording || event->type() != QEvent::MouseButtonRelease) {
        return RecordCardDelegate<StudioRecording>::editorEvent(event, model, option, index);
    }
    const auto action = card_buttons::clicked(event, buttonRects(*recording, option.rect, index));
    // A release beside the buttons ends here as not handled, without reaching the base class.
    if (!action) {
        return false;
    }
    if (!(m_state.busy && extras_cards::isChange(*action)) && m_onAction) {
        const StudioRecording pressed = *recording; // the action may reload the rows
        m_onAction(pressed, *action);
    }
    return true;
}

// ---- people ---------------------------------------------------------------------------------

PersonDelegate::PersonDelegate(Read read, Options options, QObject *parent)
    : CardDelegate(
        Frame { .gap = options.flat ? 1 : 8, .padY = options.flat ? 10 : 12, .flat = options.flat },
        parent)
    , m_read(std::move(read))
    , m_options(std::move(options))
{ }

// Asks `removable` on each call, so the answer follows the current state. Callers take an empty
// rectangle as the sign that there is no icon to hit.
QRect PersonDelegate::removeRect(const QRect &rowRect, const QModelIndex &index) const
{
    if (!m_options.removable || !m_options.removable().first) {
        return {};
    }
    return endIcon(contentRect(rowRect, index));
}

// The icon's 32 is reserved whenever `removable` is set, even while it answers that the icon is
// hidden, so the row keeps its height as the icon comes and goes. A row without a person is
// measured with one line and painted blank.
int PersonDelegate::contentHeight(const QModelIndex &index, int width) const
{
    Q_UNUSED(width);
    const auto person = m_read(index);
    const int text = twoLineHeight(person && person->email);
    return std::max({ text, m_options.avatar ? kAvatar : 0, m_options.removable ? kIconBox : 0 });
}

void PersonDelegate::paintContent(
    QPainter &painter, const QRect &content, const QModelIndex &index) const
{
    const auto person = m_read(index);
    if (!person) {
        return;
    }
    int left = content.left();
    if (m_options.avatar) {
        const QRect disc(left, content.center().y() - kAvatar / 2 + 1, kAvatar, kAvatar);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeColors::primaryContainer);
        painter.drawEllipse(disc);
        QFont font = titleFont();
        painter.setFont(font);
        painter.setPen(ThemeColors::primary);
        painter.drawText(disc, Qt::AlignCenter, extras_cards::initial(person->name));
        left += kAvatar + kLeadGap;
    }
    int right = content.right();
    if (m_options.removable) {
        const auto [shown, enabled] = m_options.removable();
        if (shown) {
            const QRect icon = endIcon(content);
            paintIcon(painter, icon, QStringLiteral("close"),
                enabled ? ThemeColors::onSurface : smallColor().lighter(140), 20);
            right = icon.left() - kLeadGap;
        }
    }
    // An e-mail that is set but empty still counts as a second line, as it does in contentHeight.
    // The text is centred as one block, so a lone name sits level with the disc.
    const int height = twoLineHeight(bool(person->email));
    const int top = content.center().y() - height / 2 + 1;
    const int titleLine = QFontMetrics(titleFont(QFont::DemiBold)).lineSpacing();
    // In content 300 wide at 0, with both disc and icon, the text runs from 36 + 12 = 48 to 268 -
    // 12 = 256, which makes 209.
    const int width = std::max(1, right - left + 1);
    drawElided(painter, QRect(left, top, width, titleLine), titleFont(QFont::DemiBold),
        ThemeColors::onSurface, person->name);
    if (person->email) {
        drawElided(painter,
            QRect(left, top + titleLine + kLineGap, width, QFontMetrics(smallFont()).lineSpacing()),
            smallFont(), smallColor(), *person->email);
    }
}

bool PersonDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QRect remove = removeRect(option.rect, index);
    if (!remove.isEmpty() && card_buttons::releasedIn(event, remove)) {
        // A non-empty box means that `removable` is set, so it can be called here without a check
        // of its own.
        if (m_options.removable().second && m_options.onRemove) {
            m_options.onRemove(index);
        }
        return true;
    }
    return CardDelegate::editorEvent(event, model, option, index);
}

bool PersonDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The tip also shows over a disabled icon. When the icon is hidden its box is empty and
    // contains no point, so the base class takes over.
    if (event->type() == QEvent::ToolTip && !m_options.removeTip.isEmpty()
        && removeRect(option.rect, index).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), m_options.removeTip, view);
        return true;
    }
    return CardDelegate::helpEvent(event, view, option, index);
}

// ---- materials ------------------------------------------------------------------------------

MaterialDelegate::MaterialDelegate(const ExtrasCardState &state,
    std::function<void(const StudioMaterial &)> onDelete, QObject *parent)
    : RecordCardDelegate<StudioMaterial>(Frame { .gap = 8, .padY = 12 }, parent)
    , m_state(state)
    , m_onDelete(std::move(onDelete))
{ }

// Depends on `canManage` alone: a running change greys the icon but leaves its box in place, so
// the row still takes the click.
QRect MaterialDelegate::deleteRect(const QRect &rowRect, const QModelIndex &index) const
{
    return m_state.canManage ? endIcon(contentRect(rowRect, index)) : QRect();
}

// The size line is painted for any material, 0 bytes included, so two lines are counted without
// reading the record.
int MaterialDelegate::recordHeight(const StudioMaterial &material, int width) const
{
    Q_UNUSED(material);
    Q_UNUSED(width);
    return std::max(twoLineHeight(true), kIconBox);
}

void MaterialDelegate::paintRecord(
    QPainter &painter, const QRect &content, const StudioMaterial &material) const
{
    // A column as high as the content, in which paintIcon centres the glyph; the text then starts
    // at 24 + 12 = 36 from the left.
    const QRect lead(content.left(), content.top(), kLeadIcon, content.height());
    paintIcon(painter, lead, QStringLiteral("description"), ThemeColors::primary, kLeadIcon);
    const int left = lead.right() + 1 + kLeadGap;
    int right = content.right();
    if (m_state.canManage) {
        const QRect icon = endIcon(content);
        paintIcon(painter, icon, QStringLiteral("delete_outline"),
            m_state.busy ? smallColor().lighter(140) : ThemeColors::danger, 20);
        right = icon.left() - kLeadGap;
    }
    const int width = std::max(1, right - left + 1);
    const int height = twoLineHeight(true);
    const int top = content.center().y() - height / 2 + 1;
    const int titleLine = QFontMetrics(titleFont(QFont::DemiBold)).lineSpacing();
    drawElided(painter, QRect(left, top, width, titleLine), titleFont(QFont::DemiBold),
        ThemeColors::onSurface, material.title);
    drawElided(painter,
        QRect(left, top + titleLine + kLineGap, width, QFontMetrics(smallFont()).lineSpacing()),
        smallFont(), smallColor(), extras_cards::kilobytes(material.sizeBytes));
}

bool MaterialDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const StudioMaterial *material = recordAt<StudioMaterial>(index);
    const QRect remove = deleteRect(option.rect, index);
    if (material && !remove.isEmpty() && card_buttons::releasedIn(event, remove)) {
        if (!m_state.busy && m_onDelete) {
            // A copy, because `material` points at the model's record and the callback may lead to
            // a reload.
            const StudioMaterial pressed = *material;
            m_onDelete(pressed);
        }
        return true;
    }
    return RecordCardDelegate<StudioMaterial>::editorEvent(event, model, option, index);
}

// ---- attendees ------------------------------------------------------------------------------

AttendeeDelegate::AttendeeDelegate(QObject *parent)
    : RecordCardDelegate<AttendanceRow>(Frame { .gap = 8, .padY = 12 }, parent)
{ }

// Room for two lines whatever the record holds; paintRecord sets them from the content's top down,
// without centring.
int AttendeeDelegate::recordHeight(const AttendanceRow &row, int width) const
{
    Q_UNUSED(row);
    Q_UNUSED(width);
    return twoLineHeight(true);
}

void AttendeeDelegate::paintRecord(
    QPainter &painter, const QRect &content, const AttendanceRow &row) const
{
    const QString length = format::hoursMinutes(row.totalSeconds);
    const QFont bold = titleFont();
    // A little slack: the measure rounds, and the text must never be cut.
    const int lengthWidth = QFontMetrics(bold).horizontalAdvance(length) + 6;
    const QRect end(
        content.right() - lengthWidth + 1, content.top(), lengthWidth, content.height());
    drawElided(painter, end, bold, ThemeColors::onSurface, length, Qt::AlignRight);
    // The time takes its width first and the name gets the rest: in content 300 wide at 0, a time
    // box of 56 starts at 244 and leaves 244 - 12 = 232.
    const int width = std::max(1, end.left() - kLeadGap - content.left());
    const int titleLine = QFontMetrics(titleFont(QFont::DemiBold)).lineSpacing();
    drawElided(painter, QRect(content.left(), content.top(), width, titleLine),
        titleFont(QFont::DemiBold), ThemeColors::onSurface, extras_cards::attendeeTitle(row));
    drawElided(painter,
        QRect(content.left(), content.top() + titleLine + kLineGap, width,
            QFontMetrics(smallFont()).lineSpacing()),
        smallFont(), smallColor(), extras_cards::attendeeLine(row));
}
