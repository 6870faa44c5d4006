/*
 * Paints a rounded surface with a soft shadow around one child and, when given a callback, acts as
 * one large button. Painting is split in two: the card paints shadow, fill and border beneath the
 * child, while an overlay widget paints the hover and press tint, the clip border and the focus
 * ring above it. The hover and press flags live in the card, so the handlers that change them have
 * to repaint the overlay. Mouse, keyboard and activate all end in tap.
 */
#include "widgets/quib/quib_card.h"

#include "core/log.h"
#include "theme/theme_colors.h"
#include "widgets/accessible_role.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

using C = ThemeColors;

constexpr double kHoverOpacity = 0.04;
constexpr double kPressOpacity = 0.08;

QPainterPath roundedPath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

// Drawn above the child: the press tint, the border over a clipped child's jagged edge and the
// keyboard focus ring, none of which the card itself could paint over its child.
class QuibCard::BorderOverlay : public QWidget
{
public:
    explicit BorderOverlay(QuibCard *card)
        : QWidget(card)
        , m_card(card)
    {
        // The overlay covers the whole card, so without this it would take the clicks meant for
        // the child and the card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = m_card->cardRect();
        // Press replaces the hover tint instead of adding to it: 8 % while pressed, otherwise 4 %.
        if (m_card->isTappable() && (m_card->m_hovered || m_card->m_pressed)) {
            const double opacity = m_card->m_pressed ? kPressOpacity : kHoverOpacity;
            painter.fillPath(roundedPath(card, kRadius), C::withOpacity(C::onSurface, opacity));
        }
        painter.setBrush(Qt::NoBrush);
        // An unclipped child leaves the card's own border to do the job; a clipped one may reach
        // over it, so the border is drawn again on top.
        if (m_card->m_clip) {
            painter.setPen(QPen(C::outlineVariant, 1));
            painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        }
        if (m_card->hasFocus()) {
            painter.setPen(QPen(C::focus, 2));
            painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
        }
    }

private:
    QuibCard *m_card;
};

QuibCard::QuibCard(
    QWidget *child, QMargins padding, std::function<void()> onTap, bool clip, QWidget *parent)
    : QWidget(parent)
    , m_padding(padding)
    , m_clip(clip)
{
    accessible_role::install();
    // The order matters: the margins and the child both need the layout, and setOnTap comes before
    // setChild so that an overlay it creates is there to be raised above the new child.
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    updateLayoutMargins();
    setOnTap(std::move(onTap));
    setChild(child);
}

QuibCard::QuibCard(
    QWidget *child, int padding, std::function<void()> onTap, bool clip, QWidget *parent)
    : QuibCard(child, QMargins(padding, padding, padding, padding), std::move(onTap), clip, parent)
{ }

QuibCard::~QuibCard() = default;

void QuibCard::setChild(QWidget *child)
{
    // Without this check, setting the same child again would delete the widget that is to be kept.
    if (m_child == child) {
        return;
    }
    // Deletion is deferred because the call may come from one of the old child's own event
    // handlers. Hiding it takes it off the screen and out of the layout's reckoning until then.
    if (m_child) {
        m_child->removeEventFilter(this);
        m_child->deleteLater();
        m_child->hide();
    }
    m_child = child;
    if (m_child) {
        // Adding it to the layout makes the card its parent and so its owner. The filter reports
        // later moves and resizes, which the clip mask has to follow.
        layout()->addWidget(m_child);
        m_child->installEventFilter(this);
        updateClip();
    }
    if (m_overlay) {
        m_overlay->raise();
    }
}

void QuibCard::setPadding(QMargins padding)
{
    m_padding = padding;
    updateLayoutMargins();
}

void QuibCard::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    const bool tappable = bool(m_onTap);
    setAttribute(Qt::WA_Hover, tappable);
    setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
    if (tappable) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
        // A press under way is dropped with the action, so the coming release does not tap and no
        // stale tint shows if an action is set again.
        m_hovered = m_pressed = false;
    }
    // A plain card never pays for the extra widget. Once made, the overlay stays even if the
    // action is removed. A tappable card therefore has one, which is why the mouse handlers use it
    // without a null check.
    if ((tappable || m_clip) && !m_overlay) {
        m_overlay = new BorderOverlay(this);
        m_overlay->setGeometry(rect());
        m_overlay->show();
    }
    if (m_overlay) {
        m_overlay->raise();
    }
    update();
}

QRectF QuibCard::cardRect() const
{
    // The surface inside the shadow: a widget of 200 by 100 has its card at (1, 0), 198 by 98.
    return QRectF(rect().marginsRemoved(kShadowMargins));
}

void QuibCard::updateLayoutMargins()
{
    // The child is padded from the card's edge, not the widget's: a padding of 16 becomes 17 left,
    // 16 top, 17 right and 18 bottom.
    layout()->setContentsMargins(m_padding + kShadowMargins);
}

void QuibCard::updateClip()
{
    if (!m_clip || !m_child) {
        return;
    }
    // A pixel inside the border, so the anti-aliased border drawn over it hides the mask's
    // stepped edge.
    const QRectF inChild = cardRect().adjusted(1, 1, -1, -1).translated(-m_child->pos());
    m_child->setMask(QRegion(roundedPath(inChild, kRadius - 1).toFillPolygon().toPolygon()));
}

void QuibCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    // Black at 5 %, a pixel down, blurred over about two pixels: two soft rings do it.
    painter.setPen(Qt::NoPen);
    // The wider ring reaches exactly as far as kShadowMargins: one pixel at each side, two below.
    // A larger one would be cut off at the widget's edge unless the margins grow too. Where the
    // rings overlap, next to the card, the shadow is darker.
    painter.fillPath(
        roundedPath(card.adjusted(-1, 0, 1, 2), kRadius + 1), C::withOpacity(Qt::black, 0.025));
    painter.fillPath(roundedPath(card.adjusted(-0.5, 0.5, 0.5, 1), kRadius + 0.5),
        C::withOpacity(Qt::black, 0.035));
    painter.fillPath(roundedPath(card, kRadius), C::background);
    painter.setPen(QPen(C::outlineVariant, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

void QuibCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_overlay) {
        m_overlay->setGeometry(rect());
    }
    // The shape follows the card's size, so the mask is renewed here even if the child's geometry
    // stays as it was.
    updateClip();
}

bool QuibCard::eventFilter(QObject *watched, QEvent *event)
{
    // The layout may move or resize the child on its own, after a change of padding for one, and
    // the mask would then be out of place. The event itself is passed on, not consumed.
    if (watched == m_child && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        updateClip();
    }
    return QWidget::eventFilter(watched, event);
}

void QuibCard::enterEvent(QEnterEvent *event)
{
    m_hovered = isTappable();
    if (m_overlay) {
        m_overlay->update();
    }
    QWidget::enterEvent(event);
}

void QuibCard::leaveEvent(QEvent *event)
{
    m_hovered = false;
    // Dropping the press means that a release arriving after the leave does not tap.
    m_pressed = false;
    if (m_overlay) {
        m_overlay->update();
    }
    QWidget::leaveEvent(event);
}

void QuibCard::mousePressEvent(QMouseEvent *event)
{
    // A press reaches the card when the child under it did not accept it, so a button inside the
    // card keeps its own clicks. A card without an action passes the press on.
    if (isTappable() && event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_overlay->update();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void QuibCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed && event->button() == Qt::LeftButton) {
        // State and repaint come before tap, because the action may replace this card. Releasing
        // outside the widget cancels the press without running anything.
        m_pressed = false;
        m_overlay->update();
        if (rect().contains(event->position().toPoint())) {
            tap();
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void QuibCard::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Acts when the key goes down; auto-repeat is ignored so that a held key runs the action once.
    if (isTappable() && !event->isAutoRepeat()
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        tap();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QuibCard::focusInEvent(QFocusEvent *event)
{
    // The focus ring is painted by the overlay, so that is the widget to repaint.
    if (m_overlay) {
        m_overlay->update();
    }
    QWidget::focusInEvent(event);
}

void QuibCard::focusOutEvent(QFocusEvent *event)
{
    if (m_overlay) {
        m_overlay->update();
    }
    QWidget::focusOutEvent(event);
}

void QuibCard::activate()
{
    tap();
}

void QuibCard::tap()
{
    if (!m_onTap) {
        return;
    }
    // The action may replace this card; keep a copy alive while it runs.
    const std::function<void()> action = m_onTap;
    // Exceptions stop here in the log instead of passing through Qt's event delivery. No member
    // may be used once the action has run.
    try {
        action();
    } catch (const std::exception &error) {
        zLog() << "card action failed: " << error.what();
    } catch (...) {
        zLog() << "card action failed";
    }
}
