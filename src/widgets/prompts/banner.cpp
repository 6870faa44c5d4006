/*
 * Lays out an optional icon and a selectable text in a row, and paints a rounded box behind them.
 * The border is the text colour at a fifth of its opacity, so one foreground colour sets icon,
 * text and edge.
 */
#include "widgets/prompts/banner.h"

#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

Banner::Banner(
    const QString &text, QColor background, QColor foreground, const QString &icon, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
    , m_border(ThemeColors::withOpacity(foreground, 0.2))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    if (!icon.isEmpty()) {
        m_icon = labels::icon(icon, foreground, 20, this);
        layout->addWidget(m_icon, 0, Qt::AlignTop);
    }
    m_text = labels::styled(text, { 14, QFont::Medium, foreground }, this);
    m_text->setObjectName(QStringLiteral("bannerText"));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_text, 1);
}

void Banner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_background);
    // The pen is 1 pixel wide and centred on the path; half a pixel inwards keeps the whole border
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
