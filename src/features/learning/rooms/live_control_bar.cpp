/*
 * Paints the live class's round controls and keeps them in one sideways-scrolling row. The bar
 * builds a hidden button for each entry of kOrder up front, so the order on screen is set there
 * and not by the caller. setControls() pushes control states into those buttons and hides the
 * rest, and a click travels back out as triggered() with the button's kind. The bar decides
 * nothing about the class: a button shows the LiveControl it was last given.
 */
#include "features/learning/rooms/live_control_bar.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <set>

namespace live_control_bar {

constexpr int kWidth = 64;
constexpr int kDisc = 44;
constexpr int kIcon = 22;
constexpr int kGap = 4;

// Left to right order of the buttons. A kind passed to setControls() or button() must be listed
// here, since both look it up with at(), which throws for a missing key.
const LiveControlKind kOrder[] = { LiveControlKind::microphone, LiveControlKind::camera,
    LiveControlKind::share, LiveControlKind::chat, LiveControlKind::questions,
    LiveControlKind::hand, LiveControlKind::polls, LiveControlKind::files, LiveControlKind::board,
    LiveControlKind::host, LiveControlKind::people, LiveControlKind::leave };

QFont labelFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

QColor discColour(LiveControlTone tone)
{
    switch (tone) {
    case LiveControlTone::selected:
        return ThemeColors::primary;
    case LiveControlTone::danger:
        return ThemeColors::danger;
    case LiveControlTone::raised:
        return ThemeColors::liveRaisedHand;
    case LiveControlTone::plain:
        // Leaves the switch for the shared fallback below, which also covers a value outside the
        // enum.
        break;
    }
    return ThemeColors::liveControl;
}

} // namespace live_control_bar

LiveRoundButton::LiveRoundButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void LiveRoundButton::setControl(const LiveControl &control)
{
    // An equal control ends here without a repaint, so the same list can be set again cheaply.
    if (control == m_control) {
        return;
    }
    m_control = control;
    setText(control.label);
    setAccessibleName(control.label);
    setEnabled(control.pressable);
    update();
}

QSize LiveRoundButton::sizeHint() const
{
    using namespace live_control_bar;
    return { kWidth, kDisc + kGap + QFontMetrics(labelFont()).height() };
}

void LiveRoundButton::paintEvent(QPaintEvent *)
{
    using namespace live_control_bar;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.45);
    }
    // Centred across the button: at the hinted width of 64 the disc starts at (64 - 44) / 2 = 10
    // and its middle is (32, 22), which puts the 22 pixel icon at (21, 11).
    const QRectF disc((width() - kDisc) / 2.0, 0, kDisc, kDisc);
    QColor fill = discColour(m_control.tone);
    if (isDown()) {
        fill = ThemeColors::overlay(fill, ThemeColors::onLive, 0.2);
    } else if (underMouse() && isEnabled()) {
        fill = ThemeColors::overlay(fill, ThemeColors::onLive, 0.1);
    }
    painter.setPen(hasFocus() ? QPen(ThemeColors::focusOnPrimary, 2) : Qt::NoPen);
    painter.setBrush(fill);
    // The inset of 1 keeps the 2 pixel focus ring inside the disc's square, because half the pen's
    // width falls outside the path it follows.
    painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
    const qreal dpr = devicePixelRatioF();
    const QPointF iconAt = disc.center() - QPointF(kIcon / 2.0, kIcon / 2.0);
    painter.drawPixmap(iconAt, Icons::pixmap(m_control.icon, ThemeColors::onLive, kIcon, dpr));

    const QFont font = labelFont();
    painter.setFont(font);
    painter.setPen(
        m_control.tone == LiveControlTone::selected ? ThemeColors::onLive : ThemeColors::liveMuted);
    const QRect label(0, kDisc + kGap, width(), height() - kDisc - kGap);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
        QFontMetrics(font).elidedText(m_control.label, Qt::ElideRight, width()));
}

LiveControlBar::LiveControlBar(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("liveControlBar"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 8);
    layout->setSpacing(6);
    // Together with the stretch after the loop this centres the buttons while the row is wider
    // than they need.
    layout->addStretch(1);
    for (const LiveControlKind kind : live_control_bar::kOrder) {
        auto *button = new LiveRoundButton(row);
        button->setObjectName(QStringLiteral("liveControl"));
        button->hide();
        connect(button, &QAbstractButton::clicked, this, [this, kind] { Q_EMIT triggered(kind); });
        layout->addWidget(button);
        m_buttons[kind] = button;
    }
    layout->addStretch(1);
    setWidget(row);
    // The dark strip under the controls; the theme's style sheet would keep a palette's.
    row->setObjectName(QStringLiteral("liveControlRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("#liveControlRow { background-color: %1; }")
                           .arg(ThemeColors::liveTile.name()));
    // A throwaway button supplies the height, as the real ones are still hidden. With a label 14
    // pixels high that is 10 + (44 + 4 + 14) + 8 = 80.
    setFixedHeight(layout->contentsMargins().top() + LiveRoundButton().sizeHint().height()
        + layout->contentsMargins().bottom());
}

void LiveControlBar::setControls(const QList<LiveControl> &controls)
{
    std::set<LiveControlKind> shown;
    for (const LiveControl &control : controls) {
        LiveRoundButton *button = m_buttons.at(control.kind);
        button->setControl(control);
        button->show();
        shown.insert(control.kind);
    }
    // Hiding instead of deleting keeps a button's place in the row and its click connection for
    // when its kind comes back.
    for (const auto &[kind, button] : m_buttons) {
        if (!shown.contains(kind)) {
            button->hide();
        }
    }
}

LiveRoundButton *LiveControlBar::button(LiveControlKind kind) const
{
    return m_buttons.at(kind);
}
