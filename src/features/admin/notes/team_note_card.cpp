/*
 * Shows one note as a painted card with its text, a footer line and a row of small buttons. The
 * constructor builds the child widgets once from the card's own copy of the note; afterwards only
 * the folded state and the body's height limit change. Both a change of that state and a change of
 * width end in fold(), which measures the text with linesHeight() and caps the body label. Copying
 * is done here, while pinning, editing and removing hand the note to the callbacks in Actions,
 * each of which may be left empty.
 */
#include "features/admin/notes/team_note_card.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/notice.h"
#include "widgets/text/labels.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace team_note_card {

constexpr int kRadius = 12;
// Left, top, right, bottom. fold() takes these margins off the card's width again, by way of the
// layout, to know how wide the text runs.
constexpr QMargins kPadding { 14, 12, 10, 6 };

// Joins what is known about the note with middle dots. With creator "Ann", the edited flag, editor
// "Ben" and "2h ago" it gives "Ann · edited by Ben · 2h ago"; with none of them it gives just
// "Someone". The editor appears only when the flag and the name are both set.
QString footerOf(const TeamNote &note)
{
    QStringList parts { note.creatorName.value_or(QStringLiteral("Someone")) };
    if (note.edited && note.editorName) {
        parts << QStringLiteral("edited by ") + *note.editorName;
    }
    if (note.updatedAgo) {
        parts << *note.updatedAgo;
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace team_note_card

TeamNoteCard::TeamNoteCard(TeamNote note, bool expanded, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_note(std::move(note))
    , m_actions(std::move(actions))
    , m_expanded(expanded)
{
    using namespace team_note_card;
    setObjectName(QStringLiteral("teamNote"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding);
    column->setSpacing(6);

    m_body = labels::styled(m_note.body, { 14, QFont::Normal, ThemeColors::onSurface }, this);
    m_body->setObjectName(QStringLiteral("noteBody"));
    m_body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_body);

    // Decided once, for the text the card was built with. A shorter note gets no button, m_fold
    // stays null, and fold() then leaves the body uncapped.
    if (isLong(m_note.body)) {
        auto *fold = new QPushButton(this);
        fold->setObjectName(QStringLiteral("noteFold"));
        fold->setProperty("variant", QStringLiteral("text"));
        fold->setCursor(Qt::PointingHandCursor);
        // In a dialog an auto-default button can be pressed by Enter, which would fold the note by
        // accident.
        fold->setAutoDefault(false);
        connect(fold, &QPushButton::clicked, this, [this] {
            // The state flips before the callback runs, so the callback is told the new state.
            setExpanded(!m_expanded);
            if (m_actions.expanded) {
                m_actions.expanded(m_note.id, m_expanded);
            }
        });
        m_fold = fold;
        column->addWidget(fold, 0, Qt::AlignLeft);
    }

    auto *footer = new QHBoxLayout;
    footer->setSpacing(2);
    m_footer
        = labels::styled(footerOf(m_note), { 12, QFont::Normal, ThemeColors::secondary }, this);
    m_footer->setObjectName(QStringLiteral("noteFooter"));
    footer->addWidget(m_footer, 1, Qt::AlignVCenter);
    // Has to exist, with its layout, before the first addButton() call, which adds to that layout.
    m_buttons = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    footer->addWidget(m_buttons, 0, Qt::AlignVCenter);
    column->addLayout(footer);

    m_copy = addButton(QStringLiteral("content_copy"), QStringLiteral("Copy note"), "copyNote");
    connect(m_copy, &QToolButton::clicked, this, &TeamNoteCard::copy);
    // Without this permission the three pointers keep their null defaults, so users of the
    // accessors must test them.
    if (m_note.canChange) {
        m_pin = addButton(QStringLiteral("push_pin"),
            m_note.pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin to the top"), "pinNote");
        // The icon font has one pin: a pinned note's is coloured.
        m_pin->setIcon(
            Icons::icon(u"push_pin", m_note.pinned ? ThemeColors::primary : ThemeColors::hint, 18));
        connect(m_pin, &QToolButton::clicked, this, &TeamNoteCard::togglePin);
        m_edit = addButton(QStringLiteral("edit"), QStringLiteral("Edit note"), "editNote");
        connect(m_edit, &QToolButton::clicked, this, [this] {
            if (m_actions.edit) {
                m_actions.edit(m_note);
            }
        });
        m_remove = addButton(
            QStringLiteral("delete_outline"), QStringLiteral("Remove note"), "removeNote");
        connect(m_remove, &QToolButton::clicked, this, &TeamNoteCard::remove);
    }
    // Sets the button's text and a first height limit. The layout has not given the card its width
    // yet, so resizeEvent() works the limit out again.
    fold();
}

bool TeamNoteCard::isLong(const QString &body)
{
    // Counts characters and breaks, not laid-out lines, so the answer does not depend on the
    // card's width. Nine short lines hold eight breaks and are shown whole, without a button; a
    // tenth line makes the note long.
    return body.size() > kLongLength || body.count(u'\n') > kLongBreaks;
}

// Walks the paragraphs and their wrapped lines, keeping the bottom edge of the last line counted.
// With `lines` 8, a first paragraph of three lines and a second of ten, it stops at the fifth line
// of the second. A text with fewer lines gives its full height, and `lines` 0 gives 0.
int TeamNoteCard::linesHeight(const QLabel &label, const QString &text, int width, int lines)
{
    // Laid out as the label lays out its own text: plain, wrapped at words, no margin.
    QTextDocument document;
    document.setDefaultFont(label.font());
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    document.setDocumentMargin(0);
    document.setPlainText(text);
    document.setTextWidth(width);
    qreal bottom = 0;
    int counted = 0;
    for (QTextBlock block = document.begin(); block.isValid() && counted < lines;
         block = block.next()) {
        // Asking for the rectangle also makes sure the block is laid out before its lines are
        // counted. A line's y is relative to its block, so the block's top is added to it below.
        const qreal top = document.documentLayout()->blockBoundingRect(block).top();
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount() && counted < lines; ++i, ++counted) {
            const QTextLine line = layout->lineAt(i);
            bottom = top + line.y() + line.height();
        }
    }
    // Rounded up, as a label cut to the whole pixel below would clip the last line: 135.2 becomes
    // 136.
    return int(std::ceil(bottom));
}

// Does not call the expanded callback; only a click on the fold button does, so code may set the
// state without being told of it.
void TeamNoteCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    fold();
}

void TeamNoteCard::fold()
{
    if (!m_fold) {
        return;
    }
    m_fold->setText(m_expanded ? QStringLiteral("Show less") : QStringLiteral("Show more"));
    if (m_expanded) {
        // Qt's largest widget size, which lifts the limit set while folded.
        m_body->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // A card 324 wide leaves 324 - 14 - 10 = 300 for the text. Before the card has a real size the
    // result can be zero or negative, hence the floor of 1 below: QTextDocument takes a negative
    // width as no wrapping at all.
    const int width = contentsRect().marginsRemoved(layout()->contentsMargins()).width();
    m_body->setMaximumHeight(linesHeight(*m_body, m_note.body, std::max(1, width), kFoldedLines));
}

void TeamNoteCard::copy()
{
    // Takes the text from the note, not the label, so a folded note is copied whole.
    QGuiApplication::clipboard()->setText(m_note.body);
    showNotice(this, QStringLiteral("Note copied."));
}

void TeamNoteCard::togglePin()
{
    if (m_actions.togglePin) {
        m_actions.togglePin(m_note);
    }
}

void TeamNoteCard::remove()
{
    if (m_actions.remove) {
        m_actions.remove(m_note);
    }
}

// Appends to the row, so the order of the calls is the order on screen. The tip doubles as the
// accessible name because the button shows only an icon.
QToolButton *TeamNoteCard::addButton(const QString &icon, const QString &tip, const char *name)
{
    auto *button = new QToolButton(m_buttons);
    button->setObjectName(QLatin1String(name));
    button->setIcon(Icons::icon(icon, ThemeColors::secondary, 18));
    button->setIconSize({ 18, 18 });
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    m_buttons->layout()->addWidget(button);
    return button;
}

void TeamNoteCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_note.border, 1));
    painter.setBrush(m_note.background);
    // A pen one pixel wide is centred on its path. Moving the path in by half a pixel keeps the
    // whole border inside the widget and sharp on the pixel grid.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), team_note_card::kRadius,
        team_note_card::kRadius);
}

void TeamNoteCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Another width wraps the text differently, so the height of the first eight lines has to be
    // measured again.
    fold();
}
