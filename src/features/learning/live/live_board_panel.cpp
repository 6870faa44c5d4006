/*
 * Builds the board panel and keeps its controls in step with the latest feed, stroke list, pen and
 * busy state. setFeed, setBusy and setStrokes store their value and call render, which works out
 * visibility, labels and enabled states from all stored values together; setPen updates the pen
 * controls and the canvas directly. User actions run the other way: clicks and finished strokes
 * leave as signals without changing the stored pen, feed or strokes, so the panel follows only
 * when a setter is called in return.
 */
#include "features/learning/live/live_board_panel.h"

#include "features/learning/live/live_board_canvas.h"
#include "features/learning/live/live_board_geometry.h"
#include "features/learning/live/live_panel_look.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace live_board_panel {

// Diameter of a colour disc in pixels. The widget is 6 larger, 28 in all, which puts the disc at
// (28 - 22) / 2 = 3 and leaves room for the outline, half of which lies outside the disc's edge.
constexpr int kDisc = 22;

// The tip doubles as the accessible name, since the button is given no text; the icon is left to
// the caller.
QToolButton *barButton(const QString &name, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIconSize({ 20, 20 });
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace live_board_panel

/// One colour of the pen: a disc, with a check mark while it is the pen's.
class LiveBoardPanel::ColourDisc : public QAbstractButton
{
public:
    ColourDisc(QString colour, QWidget *parent)
        : QAbstractButton(parent)
        , m_colour(std::move(colour))
    {
        setObjectName(QStringLiteral("liveBoardColour"));
        setToolTip(m_colour);
        setAccessibleName(m_colour);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(live_board_panel::kDisc + 6, live_board_panel::kDisc + 6);
    }

    [[nodiscard]] const QString &colour() const { return m_colour; }

    void setChosen(bool chosen)
    {
        if (chosen != m_chosen) {
            m_chosen = chosen;
            update();
        }
    }
    [[nodiscard]] bool isChosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using live_board_panel::kDisc;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc((width() - kDisc) / 2.0, (height() - kDisc) / 2.0, kDisc, kDisc);
        painter.setPen(hasFocus() ? QPen(ThemeColors::focusOnPrimary, 2)
                                  : QPen(ThemeColors::withOpacity(ThemeColors::onLive, 0.5), 1));
        painter.setBrush(QColor(m_colour));
        painter.drawEllipse(disc);
        if (m_chosen) {
            // Taking 3 pixels off each side leaves 22 - 6 = 16, the size the icon is requested in.
            Icons::icon(u"check", ThemeColors::onLive, 16)
                .paint(&painter, disc.adjusted(3, 3, -3, -3).toRect());
        }
    }

private:
    QString m_colour;
    bool m_chosen = false;
};

// The strokes start as an empty list rather than a null pointer because render, called at the end,
// reaches mayUndo, which dereferences the list.
LiveBoardPanel::LiveBoardPanel(QWidget *parent)
    : LivePanel(parent)
    , m_strokes(std::make_shared<const std::vector<LiveBoardStroke>>())
    , m_colour(live_board::defaultColour())
    , m_managerRow(new QWidget(this))
    , m_openClose(live_look::hostButton(QStringLiteral("visibility"), {}, m_managerRow))
    , m_clear(
          live_look::hostButton(QStringLiteral("delete"), QStringLiteral("Clear"), m_managerRow))
    , m_allDraw(new QCheckBox(QStringLiteral("All draw"), m_managerRow))
    , m_canvas(new LiveBoardCanvas(this))
{
    using live_board_panel::barButton;
    setObjectName(QStringLiteral("liveBoardPanel"));
    m_openClose->setObjectName(QStringLiteral("liveBoardOpenClose"));
    m_clear->setObjectName(QStringLiteral("liveBoardClear"));
    m_allDraw->setObjectName(QStringLiteral("liveBoardAllDraw"));
    m_allDraw->setProperty("variant", QStringLiteral("switch"));
    // Right-to-left layout puts the switch after its label.
    m_allDraw->setLayoutDirection(Qt::RightToLeft);
    m_allDraw->setCursor(Qt::PointingHandCursor);
    auto *managers = new QHBoxLayout(m_managerRow);
    managers->setContentsMargins(0, 0, 0, 0);
    managers->setSpacing(8);
    managers->addWidget(m_openClose);
    managers->addWidget(m_clear);
    managers->addStretch(1);
    managers->addWidget(m_allDraw);
    // Asks for the opposite of the feed's state. Before the first feed the board counts as closed,
    // so the request would be to open it.
    connect(m_openClose, &QPushButton::clicked, this,
        [this] { Q_EMIT openOrCloseRequested(!(m_feed && m_feed->board.active)); });
    connect(m_clear, &QPushButton::clicked, this, &LiveBoardPanel::clearRequested);
    // The handler hangs on clicked because setChecked does not emit it; neither the reset below
    // nor render can therefore send a request.
    connect(m_allDraw, &QCheckBox::clicked, this, [this](bool on) {
        // The switch shows the server's state until the next feed.
        m_allDraw->setChecked(m_feed && m_feed->board.allCanDraw);
        // The argument still holds the state the click asked for, although the box has just been
        // set back.
        Q_EMIT allDrawRequested(on);
    });
    connect(m_canvas, &LiveBoardCanvas::strokeFinished, this, &LiveBoardPanel::strokeFinished);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("liveBoardBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The name selector keeps the background and the rounding off the tools inside the bar.
    bar->setStyleSheet(
        QStringLiteral("#liveBoardBar { background-color: %1; border-radius: 10px; }")
            .arg(ThemeColors::liveTile.name()));
    auto *tools = new QHBoxLayout(bar);
    tools->setContentsMargins(8, 3, 8, 3);
    tools->setSpacing(4);
    // Each handler holds its own copy of the colour. A clicked disc does not mark itself; its
    // check mark comes with setPen.
    for (const QString &colour : live_board::penColours()) {
        auto *disc = new ColourDisc(colour, bar);
        connect(
            disc, &QAbstractButton::clicked, this, [this, colour] { Q_EMIT colourChosen(colour); });
        m_discs.push_back(disc);
        tools->addWidget(disc);
    }
    m_eraser = barButton(QStringLiteral("liveBoardEraser"), QStringLiteral("Eraser"), bar);
    // Erasing is drawing in the board's white, so the eraser goes out through the same signal as a
    // colour.
    connect(m_eraser, &QToolButton::clicked, this,
        [this] { Q_EMIT colourChosen(live_board::eraserColour()); });
    m_undo = barButton(QStringLiteral("liveBoardUndo"), QStringLiteral("Undo"), bar);
    m_undo->setIcon(Icons::icon(u"undo", ThemeColors::onLive, 20));
    connect(m_undo, &QToolButton::clicked, this, &LiveBoardPanel::undoRequested);
    m_width = new QComboBox(bar);
    m_width->setObjectName(QStringLiteral("liveBoardWidth"));
    m_width->setAccessibleName(QStringLiteral("Pen width"));
    for (const int width : live_board::penWidths()) {
        // The bare number is kept as item data, where the handler below reads it and setPen looks
        // it up.
        m_width->addItem(QString::number(width) + QStringLiteral(" px"), width);
    }
    // activated comes only from a user's choice, so setPen can change the index without a
    // widthChosen going out.
    connect(m_width, &QComboBox::activated, this,
        [this](int index) { Q_EMIT widthChosen(m_width->itemData(index).toInt()); });
    tools->addSpacing(6);
    tools->addWidget(m_eraser);
    tools->addWidget(m_undo);
    tools->addStretch(1);
    tools->addWidget(m_width);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 2, 12, 6);
    layout->setSpacing(6);
    layout->addWidget(m_managerRow);
    layout->addWidget(m_canvas, 1);
    layout->addWidget(bar);
    // These calls must stay last: setPen uses the discs, the eraser and the width box, and render
    // the undo button, all of them created above.
    setPen(live_board::defaultColour(), live_board::kDefaultWidth);
    render();
}

void LiveBoardPanel::setFeed(const LiveRoomFeed &feed)
{
    m_feed = feed;
    render();
}

void LiveBoardPanel::setBusy(bool busy)
{
    m_busy = busy;
    render();
}

void LiveBoardPanel::discardDraft()
{
    m_canvas->discardStroke();
}

// The list must not be null, since mayUndo dereferences it. It is stored before the move hands the
// pointer to the canvas, and before render, which decides from it whether undo is enabled.
void LiveBoardPanel::setStrokes(LiveStrokeList strokes)
{
    m_strokes = strokes;
    m_canvas->setStrokes(std::move(strokes));
    render();
}

void LiveBoardPanel::setPen(const QString &colour, int width)
{
    m_colour = colour;
    m_canvas->setPen(colour, width);
    for (ColourDisc *disc : m_discs) {
        // The texts are compared exactly. The eraser's white equals none of the discs' colours, so
        // choosing it clears every check mark.
        disc->setChosen(disc->colour() == colour);
    }
    const bool erasing = colour == live_board::eraserColour();
    m_eraser->setIcon(Icons::icon(
        u"auto_fix_normal", erasing ? ThemeColors::liveEraserOn : ThemeColors::onLive, 20));
    // findData gives -1 for a width that is not on offer, which leaves the box without a
    // selection.
    m_width->setCurrentIndex(m_width->findData(width));
}

bool LiveBoardPanel::mayUndo() const
{
    return !m_busy && live_board::undoTarget(m_feed ? &*m_feed : nullptr, *m_strokes).has_value();
}

// Without a feed the managers' row is hidden, the board shows as closed and cannot be drawn on,
// and undo is disabled. Being busy disables the managers' controls and undo, but leaves drawing as
// the feed allows it.
void LiveBoardPanel::render()
{
    const bool manager = m_feed && m_feed->isManager;
    const bool active = m_feed && m_feed->board.active;
    m_managerRow->setVisible(manager);
    m_openClose->setText(active ? QStringLiteral("Close") : QStringLiteral("Open"));
    m_openClose->setIcon(
        Icons::icon(active ? u"visibility_off" : u"visibility", ThemeColors::onLive, 16));
    m_allDraw->setChecked(m_feed && m_feed->board.allCanDraw);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget *control : { static_cast<QWidget *>(m_openClose), static_cast<QWidget *>(m_clear),
             static_cast<QWidget *>(m_allDraw) }) {
        control->setEnabled(!m_busy);
    }
    m_undo->setEnabled(mayUndo());
    m_canvas->setDrawable(m_feed && live_board::mayDraw(*m_feed));
    m_canvas->setClosed(!active);
}
