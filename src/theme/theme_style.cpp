/*
 * Paints check boxes, switches, radio buttons, arrows and focus rings by hand and hands whatever
 * it does not treat itself to Qt's Fusion style. Qt first polishes a widget, then asks for
 * metrics, which reserve the space, and then for primitives, which paint into the rectangle that
 * results; the sizes in both steps must therefore agree. What to draw comes from the style
 * option's state flags and, for switches, from the widget's `variant` property. Colours come from
 * the theme's tokens and message box icons from the icon font. No drawing state is kept between
 * calls.
 */
#include "theme/theme_style.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>
#include <QWidget>

namespace {

using C = ThemeColors;

// The drawing functions below hold literal offsets and radii worked out for these sizes (tick
// points, thumb, pill radius, the 3 of the focus rings), so changing a value here means changing
// those too.
constexpr int kIndicatorSide = 18;
constexpr int kSwitchWidth = 36;
constexpr int kSwitchHeight = 20;
constexpr int kRingMargin = 3;

// A null widget, or one without the property, counts as no switch: an unset property reads as an
// empty string.
bool isSwitch(const QWidget *widget)
{
    return widget && widget->property("variant").toString() == QLatin1String("switch");
}

// An 18 px square in a 24 px wide area starts 3 px in. In an area smaller than the square the
// offset turns negative and the square sticks out evenly on both sides.
QRectF centeredSquare(const QRect &area, qreal side)
{
    return { area.x() + (area.width() - side) / 2.0, area.y() + (area.height() - side) / 2.0, side,
        side };
}

// `rect` is the middle of the line: the 2 px pen covers 1 px on either side of it. Saving and
// restoring keeps the caller's pen and brush as they were.
void drawFocusRing(const QRectF &rect, qreal radius, QPainter *painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(C::focus, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(rect, radius, radius);
    painter->restore();
}

// `withFocus` is false for check marks in item views, which get no ring of their own. The partial
// state is tested before the tick, so it wins if both flags are set.
void drawCheckBox(const QStyleOption *option, QPainter *painter, bool withFocus)
{
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool on = option->state & QStyle::State_On;
    const bool partial = option->state & QStyle::State_NoChange;
    const QRectF box = centeredSquare(option->rect, kIndicatorSide);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (withFocus && (option->state & QStyle::State_HasFocus)) {
        drawFocusRing(box.adjusted(-3, -3, 3, 3), 6, painter);
    }
    if (on || partial) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? C::primary : C::hint);
        painter->drawRoundedRect(box, 3, 3);
        QPen mark(C::onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(mark);
        painter->setBrush(Qt::NoBrush);
        // The mark is placed from the box's top left corner on its 18 px grid: the dash runs from
        // x 5 to 13 at half height, 9.
        const QPointF o = box.topLeft();
        if (partial) {
            painter->drawLine(o + QPointF(5, 9), o + QPointF(13, 9));
        } else {
            const QPointF tick[]
                = { o + QPointF(4.5, 9.5), o + QPointF(7.5, 12.5), o + QPointF(13.5, 6) };
            painter->drawPolyline(tick, 3);
        }
    } else {
        const bool hover = enabled && (option->state & QStyle::State_MouseOver);
        painter->setPen(QPen(enabled ? (hover ? C::onSurface : C::secondary) : C::outline, 2));
        painter->setBrush(Qt::NoBrush);
        // Pulled in by 1 px so that the outer edge of the 2 px line falls on the box's edge,
        // giving the empty box the same outer size as the filled one.
        painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
    painter->restore();
}

// The track radius of 10 is half its height, which makes the ends round; the ring lies 3 px
// further out, hence its radius of 13.
void drawSwitch(const QStyleOption *option, QPainter *painter)
{
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool on = option->state & QStyle::State_On;
    const QRectF area = option->rect;
    const QRectF track(area.x() + (area.width() - kSwitchWidth) / 2.0,
        area.y() + (area.height() - kSwitchHeight) / 2.0, kSwitchWidth, kSwitchHeight);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option->state & QStyle::State_HasFocus) {
        drawFocusRing(track.adjusted(-3, -3, 3, 3), 13, painter);
    }
    QColor fill = on ? C::primary : C::outline;
    if (!enabled) {
        fill = on ? C::withOpacity(C::primary, 0.38) : C::outlineVariant;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(track, 10, 10);
    painter->setBrush(C::onPrimary);
    // The 16 px thumb keeps 2 px from the track's edge. With a track from x 3 to 39 it starts at 5
    // when off, and at 39 - 18 = 21 when on, ending at 37.
    const qreal x = on ? track.right() - 18 : track.left() + 2;
    painter->drawEllipse(QRectF(x, track.top() + 2, 16, 16));
    painter->restore();
}

void drawRadio(const QStyleOption *option, QPainter *painter)
{
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool on = option->state & QStyle::State_On;
    const QRectF box = centeredSquare(option->rect, kIndicatorSide);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option->state & QStyle::State_HasFocus) {
        painter->setPen(QPen(C::focus, 2));
        painter->drawEllipse(box.adjusted(-3, -3, 3, 3));
    }
    const QColor ring = !enabled ? C::outline : on ? C::primary : C::secondary;
    painter->setPen(QPen(ring, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(box.adjusted(1, 1, -1, -1));
    if (on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? C::primary : C::outline);
        // Centre and two radii, so the dot is 9 px across.
        painter->drawEllipse(box.center(), 4.5, 4.5);
    }
    painter->restore();
}

} // namespace

ThemeStyle::ThemeStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{ }

// The role is read at the moment of polishing; one set later has no effect here until the widget
// is polished again.
void ThemeStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    static const QStringList containers = { QStringLiteral("card"), QStringLiteral("appBar"),
        QStringLiteral("navBar"), QStringLiteral("navRail"), QStringLiteral("divider"),
        QStringLiteral("verticalDivider") };
    if (containers.contains(widget->property("role").toString())) {
        // A QWidget subclass paints a style-sheet background only when asked to.
        widget->setAttribute(Qt::WA_StyledBackground, true);
    }
    // The focus ring then means keyboard focus: a click does not leave a ring behind.
    if (qobject_cast<QAbstractButton *>(widget) && widget->focusPolicy() == Qt::StrongFocus) {
        // Replaces strong focus alone, so a button set to take no focus, or given another policy
        // on purpose, keeps it.
        widget->setFocusPolicy(Qt::TabFocus);
    }
}

int ThemeStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    // Indicators leave room around them for the focus ring.
    case PM_IndicatorWidth:
        // A check box asks for 18 + 6 = 24 px, a switch for 42 by 26.
        return (isSwitch(widget) ? kSwitchWidth : kIndicatorSide) + 2 * kRingMargin;
    case PM_IndicatorHeight:
        return (isSwitch(widget) ? kSwitchHeight : kIndicatorSide) + 2 * kRingMargin;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return kIndicatorSide + 2 * kRingMargin;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        // The indicator's rectangle already ends in a 3 px margin, so 5 more put the label 8 px
        // from the visible box.
        return 8 - kRingMargin;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
    QStyleHintReturn *returnData) const
{
    // Flat buttons without stock icons; mnemonics underlined only while Alt is held.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons || hint == SH_UnderlineShortcut) {
        return 0;
    }
    // Qt's default mask, a black circle, is not in Roboto: every password field would load a
    // fallback font just for it. The bullet is.
    if (hint == SH_LineEdit_PasswordCharacter) {
        return 0x2022;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon ThemeStyle::standardIcon(
    StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    QIcon themed;
    switch (icon) {
    case SP_ArrowLeft:
    case SP_ArrowBack:
        themed = Icons::icon(u"chevron_left", C::body);
        break;
    case SP_ArrowRight:
    case SP_ArrowForward:
        themed = Icons::icon(u"chevron_right", C::body);
        break;
    case SP_MessageBoxInformation:
        themed = Icons::icon(u"info", C::primary, 32);
        break;
    case SP_MessageBoxQuestion:
        themed = Icons::icon(u"help", C::primary, 32);
        break;
    case SP_MessageBoxWarning:
        themed = Icons::icon(u"warning", C::warning, 32);
        break;
    case SP_MessageBoxCritical:
        themed = Icons::icon(u"error", C::error, 32);
        break;
    default:
        break;
    }
    // The icon is null both for a standard icon not listed above and when the icon font lacks the
    // glyph; Fusion's own stands in for either.
    return themed.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : themed;
}

// Each case handled here returns without calling the base, which would otherwise paint its own
// version as well.
void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
        if (isSwitch(widget)) {
            drawSwitch(option, painter);
        } else {
            drawCheckBox(option, painter, true);
        }
        return;
    case PE_IndicatorItemViewItemCheck:
        drawCheckBox(option, painter, false);
        return;
    case PE_IndicatorRadioButton:
        drawRadio(option, painter);
        return;
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowUp:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight: {
        const Qt::ArrowType direction = element == PE_IndicatorArrowUp ? Qt::UpArrow
            : element == PE_IndicatorArrowLeft                         ? Qt::LeftArrow
            : element == PE_IndicatorArrowRight                        ? Qt::RightArrow
                                                                       : Qt::DownArrow;
        paintChevron(painter, option->rect, direction,
            (option->state & State_Enabled) ? C::secondary : C::hint);
        return;
    }
    case PE_FrameFocusRect:
        // Buttons show focus through the style sheet, check boxes and radio buttons ring
        // their indicator, lists show the current row.
        if (qobject_cast<const QAbstractButton *>(widget)
            || qobject_cast<const QAbstractItemView *>(widget)) {
            return;
        }
        if (const auto *bar = qobject_cast<const QTabBar *>(widget)) {
            // Asked for a ring hugging the label, whose padding the style sheet took away: it
            // would cross the letters. It goes round the tab instead, clear of the underline.
            const int tab = bar->tabAt(option->rect.center());
            // No tab under the centre gives -1, and the plain ring below is drawn instead.
            if (tab >= 0) {
                drawFocusRing(QRectF(bar->tabRect(tab)).adjusted(3, 5, -3, -5), 6, painter);
                return;
            }
        }
        // The 1 px inset keeps the whole 2 px line inside the option's rectangle.
        drawFocusRing(QRectF(option->rect).adjusted(1, 1, -1, -1), 4, painter);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

// The chevron spans at most 10 px and is half as deep as it is wide. An area of 24 by 24 gives
// `half` 5 and `h` 2.5; one whose shorter side is under 2 px gets nothing.
void ThemeStyle::paintChevron(
    QPainter *painter, const QRectF &area, Qt::ArrowType direction, const QColor &color)
{
    const qreal half = qMin(qMin(area.width(), area.height()) / 2.0, 5.0);
    if (half < 1) {
        return;
    }
    // Drawn pointing down, then turned.
    const qreal h = half / 2.0;
    QPointF points[] = { { -half, -h }, { 0, h }, { half, -h } };
    for (QPointF &point : points) {
        const QPointF down = point;
        // The points still lie around the origin, so swapping or negating coordinates turns them:
        // the tip (0, 2.5) becomes (-2.5, 0) for left and (2.5, 0) for right. The move to the
        // area's centre has to come after.
        switch (direction) {
        case Qt::UpArrow:
            point = { down.x(), -down.y() };
            break;
        case Qt::LeftArrow:
            point = { -down.y(), down.x() };
            break;
        case Qt::RightArrow:
            point = { down.y(), down.x() };
            break;
        default:
            break;
        }
        point += area.center();
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(points, 3);
    painter->restore();
}
