/*
 * Draws a section of a draft as a single large button. The heading and word count are child labels
 * that let the mouse through, while the widget paints only its background and focus ring. Widgets
 * added at the end keep their own clicks.
 */
#include "features/research/research_editor_parts.h"

#include "features/research/research_widgets.h"
#include "theme/theme_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

DraftSectionRow::DraftSectionRow(const QString &heading, qint64 words, QWidget *parent)
    : QAbstractButton(parent)
    , m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("sectionRow"));
    research_ui::setServerText(this, heading);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint on enter and leave, which paintEvent() needs because its fill depends on
    // underMouse().
    setAttribute(Qt::WA_Hover);
    m_layout->setContentsMargins(10, 8, 4, 8);
    m_layout->setSpacing(4);

    QVBoxLayout *textLayout = nullptr;
    QWidget *text = research_ui::column(textLayout, 2);
    QLabel *title = research_ui::boldLine(heading);
    title->setObjectName(QStringLiteral("sectionHeading"));
    QLabel *count = research_ui::greyLine(wordCountText(words));
    count->setObjectName(QStringLiteral("sectionWords"));
    textLayout->addWidget(title);
    textLayout->addWidget(count);
    // The row takes the clicks on its texts.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The stretch of 1 lets the texts take the spare width, so widgets added later line up at the
    // right edge.
    m_layout->addWidget(text, 1);
}

void DraftSectionRow::addTrailing(QWidget *widget)
{
    m_layout->addWidget(widget, 0, Qt::AlignVCenter);
}

void DraftSectionRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Qt::transparent;
    // Pressed is tested first, since the pointer is normally over the row as well during a press.
    if (isDown()) {
        fill = ThemeColors::withOpacity(ThemeColors::onSurface, 0.10);
    } else if (underMouse()) {
        fill = ThemeColors::withOpacity(ThemeColors::onSurface, 0.05);
    }
    painter.setPen(hasFocus() ? QPen(ThemeColors::focus, 2) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    // The inset of 1 leaves room for the outer half of the 2 wide focus pen, which is centred on
    // the outline. In a 100 by 40 row the outline runs from 1 to 99 and from 1 to 39, so the ring
    // ends at the row's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

QString wordCountText(qint64 words)
{
    // QString::number adds no grouping, so 12000 gives "12000 words".
    return QString::number(words) + QStringLiteral(" words");
}
