/*
 * Paints a push button by hand and runs a stored callback when it is clicked. Whether it is
 * enabled follows from the callback and the busy flag, so a setter that changes either calls
 * updateInteractivity. Mouse, Space and Return all end in the clicked signal, which leads to
 * runAction. Colours are the variant's with an optional tint over the foreground; the spinner is a
 * child widget that paints itself, so it has to be told whenever that foreground changes.
 */
#include "widgets/quib/quib_button.h"

#include "core/log.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/spinner.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

using C = ThemeColors;

constexpr int kButtonRadius = 8;
constexpr int kButtonPadX = 16;
constexpr int kButtonPadY = 10;
constexpr int kIconSize = 16;
constexpr int kIconGap = 8;
constexpr double kOverlayOpacity = 0.08;

} // namespace

QuibButton::Colors QuibButton::colorsFor(QuibVariant variant)
{
    switch (variant) {
    case QuibVariant::primary:
        return { C::primary, C::onPrimary, Qt::transparent };
    case QuibVariant::secondary:
        return { C::background, C::onSurface, C::outline };
    case QuibVariant::danger:
        return { C::danger, C::onPrimary, Qt::transparent };
    case QuibVariant::success:
        return { C::success, C::onPrimary, Qt::transparent };
    case QuibVariant::ghost:
        return { Qt::transparent, C::body, Qt::transparent };
    }
    // A value outside the enum falls through to the primary colours.
    return { C::primary, C::onPrimary, Qt::transparent };
}

QuibButton::QuibButton(const QString &label, std::function<void()> onPressed, QuibVariant variant,
    const QString &icon, bool busy, bool expand, QWidget *parent)
    : QAbstractButton(parent)
    , m_onPressed(std::move(onPressed))
    , m_variant(variant)
    , m_iconName(icon)
    , m_busy(busy)
    , m_spinner(new Spinner(kSpinnerSize, this))
{
    setText(label);
    // Makes Qt send the HoverEnter and HoverLeave events from which event() keeps m_hovered.
    setAttribute(Qt::WA_Hover);
    // Tab reaches the button but a click does not focus it, so pressing with the mouse brings up
    // no focus ring.
    setFocusPolicy(Qt::TabFocus);
    m_spinner->setColor(colors().foreground);
    // The spinner covers the middle of the button; mouse events there go through to the button
    // itself.
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->setVisible(m_busy);
    setExpand(expand);
    connect(this, &QAbstractButton::clicked, this, &QuibButton::runAction);
    updateInteractivity();
}

QuibButton::~QuibButton() = default;

void QuibButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    updateInteractivity();
}

void QuibButton::setBusy(bool busy)
{
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    m_spinner->setVisible(busy);
    updateInteractivity();
    update();
}

void QuibButton::setVariant(QuibVariant variant)
{
    m_variant = variant;
    m_spinner->setColor(colors().foreground);
    update();
}

void QuibButton::setTint(const QColor &tint)
{
    m_tint = tint;
    m_spinner->setColor(colors().foreground);
    update();
}

QuibButton::Colors QuibButton::colors() const
{
    Colors colors = colorsFor(m_variant);
    // A default-constructed QColor is invalid, so a button without a tint keeps its variant's
    // foreground. Background and border are never tinted.
    if (m_tint.isValid()) {
        colors.foreground = m_tint;
    }
    return colors;
}

void QuibButton::setIconName(const QString &icon)
{
    m_iconName = icon;
    updateGeometry();
    update();
}

void QuibButton::setExpand(bool expand)
{
    m_expand = expand;
    setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

QFont QuibButton::labelFont() const
{
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    return f;
}

// With an icon and a label 50.2 wide the width is 32 + 51 + 24 = 107. The last line sets a floor
// of 18 + 32 = 50, so the spinner has room even when the label is empty. The busy state plays no
// part, so the button keeps its width when the spinner takes over.
QSize QuibButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // Rounded up: a label measured a fraction short would be elided when painted.
    int width = kButtonPadX * 2 + int(std::ceil(metrics.horizontalAdvance(text())));
    if (!m_iconName.isEmpty()) {
        width += kIconSize + kIconGap;
    }
    const int height = std::max(kMinHeight, kButtonPadY * 2 + int(std::ceil(metrics.height())));
    return { std::max(width, kSpinnerSize + kButtonPadX * 2), height };
}

QSize QuibButton::minimumSizeHint() const
{
    // An expanding button can be squeezed down to 50 px, where its label elides. A fixed one stays
    // at its size hint.
    return { kSpinnerSize + kButtonPadX * 2, sizeHint().height() };
}

void QuibButton::updateInteractivity()
{
    // This overwrites the enabled state, so a setEnabled(false) from outside lasts just until the
    // next change of action or busy flag.
    const bool active = m_onPressed && !m_busy;
    setEnabled(active);
    if (active) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    setAccessibleDescription(m_busy ? tr("Working") : QString());
}

void QuibButton::runAction()
{
    // Checked again because setEnabled is public: a caller could enable a button that has no
    // action or is busy.
    if (!m_onPressed || m_busy) {
        return;
    }
    // The action may delete this button (a page closes); keep a copy alive while it runs.
    const std::function<void()> action = m_onPressed;
    // An exception must not travel through Qt's event delivery, so it ends here in the log.
    // Nothing after the call may touch a member, as the button may be gone by then.
    try {
        action();
    } catch (const std::exception &error) {
        zLog() << "button action failed: " << error.what();
    } catch (...) {
        zLog() << "button action failed";
    }
}

void QuibButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Colors colors = this->colors();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kButtonRadius, kButtonRadius);

    painter.fillPath(shape, colors.background);
    // The foreground colour is laid over the fill at 8 % for hover and 16 % while down. isEnabled
    // is tested too because m_hovered can still be set when the button becomes busy under the
    // pointer.
    if (isEnabled() && (m_hovered || isDown())) {
        // Pressing lays a second layer over the hover one.
        const double opacity = isDown() ? 2 * kOverlayOpacity : kOverlayOpacity;
        painter.fillPath(shape, C::withOpacity(colors.foreground, opacity));
    }
    if (colors.border.alpha() > 0) {
        painter.setPen(QPen(colors.border, 1));
        painter.drawPath(shape);
    }
    if (hasFocus()) {
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(C::focus, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(ring, kButtonRadius - 1, kButtonRadius - 1);
        // Filled means an opaque background with the onPrimary foreground, so a tint of another
        // colour turns the inner edge off. The outer ring covers 0 to 2 px from the edge; the
        // inner one is centred at 2.75 and 1.5 wide, so it covers 2 to 3.5 and the two touch
        // without overlapping.
        if (colors.background.alpha() == 255 && colors.foreground == C::onPrimary) {
            // On a filled button the ring gets a light inner edge so it reads on any fill.
            painter.setPen(QPen(C::onPrimary, 1.5));
            painter.drawRoundedRect(
                ring.adjusted(1.75, 1.75, -1.75, -1.75), kButtonRadius - 3, kButtonRadius - 3);
        }
    }
    if (m_busy) {
        return; // only the spinner
    }

    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const int iconWidth = m_iconName.isEmpty() ? 0 : kIconSize + kIconGap;
    // Mirrors sizeHint: at the hinted 107 px, 107 - 32 - 24 + 0.5 leaves 51.5 for a label of 50.2,
    // so it is not elided. max keeps a very narrow button from asking for a negative width.
    const qreal available = std::max(0, width() - 2 * kButtonPadX - iconWidth) + 0.5;
    const QString label = metrics.elidedText(text(), Qt::ElideRight, available);
    const int contentWidth = iconWidth + int(std::ceil(metrics.horizontalAdvance(label)));
    // Icon and label are centred as one block: in that example the content is 24 + 51 = 75 wide,
    // so the icon starts at 16 and the text at 40.
    int x = (width() - contentWidth) / 2;
    if (!m_iconName.isEmpty()) {
        const QPixmap icon
            = Icons::pixmap(m_iconName, colors.foreground, kIconSize, devicePixelRatioF());
        painter.drawPixmap(QPoint(x, (height() - kIconSize) / 2), icon);
        x += iconWidth;
    }
    painter.setFont(font);
    painter.setPen(colors.foreground);
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
}

void QuibButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The spinner is in no layout, so it is centred again by hand on each resize.
    m_spinner->move((width() - kSpinnerSize) / 2, (height() - kSpinnerSize) / 2);
}

void QuibButton::keyPressEvent(QKeyEvent *event)
{
    // QAbstractButton handles Space itself; Return and Enter are added here. Auto-repeat is left
    // out so that holding the key runs the action once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !event->isAutoRepeat()) {
        click(); // does nothing while disabled
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool QuibButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        m_hovered = true;
        update();
        break;
    case QEvent::HoverLeave:
        m_hovered = false;
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void setFaded(QuibButton *button, bool faded)
{
    // Passing null also deletes the installed effect, since the widget owns it. An effect already
    // in place is kept, so repeated calls do not pile up. Fading changes the look alone: the
    // button stays as enabled as it was.
    if (!faded) {
        button->setGraphicsEffect(nullptr);
    } else if (!button->graphicsEffect()) {
        auto *effect = new QGraphicsOpacityEffect(button);
        effect->setOpacity(0.45);
        button->setGraphicsEffect(effect);
    }
}
