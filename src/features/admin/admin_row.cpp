/*
 * Lays out a caption beside a value or a caller's widget, and refits the caption whenever the row
 * is resized. Each resize first picks the caption column's width from the row's own width, then
 * shortens the caption if one of its words is wider than that column.
 */
#include "features/admin/admin_row.h"

#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

AdminRow::AdminRow(
    const QString &label, const QString &value, QWidget *valueWidget, QWidget *parent)
    : QWidget(parent)
    , m_captionText(label)
    , m_caption(labels::styled(label, { 13, QFont::Normal, ThemeColors::secondary }, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    m_caption->setObjectName(QStringLiteral("adminRowCaption"));
    m_caption->setFixedWidth(kNarrowCaption);
    row->addWidget(m_caption, 0, Qt::AlignTop);
    // With a widget given, `value` goes unused and the stretch after it takes the spare width.
    if (valueWidget) {
        valueWidget->setParent(this);
        row->addWidget(valueWidget, 0, Qt::AlignTop | Qt::AlignLeft);
        row->addStretch(1);
    } else {
        m_value = labels::styled(value, { 13, QFont::Medium, ThemeColors::onSurface }, this);
        m_value->setObjectName(QStringLiteral("adminRowValue"));
        // Numbers, e-mail addresses and references are worth copying.
        m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(m_value, 1, Qt::AlignTop);
    }
}

int AdminRow::captionWidthFor(int available)
{
    return available >= kWideFrom ? kWideCaption : kNarrowCaption;
}

void AdminRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int wanted = captionWidthFor(width());
    if (m_caption->width() != wanted) {
        m_caption->setFixedWidth(wanted);
    }
    // Must follow the width change, because it measures the words against the caption's current
    // width.
    fitCaption();
}

void AdminRow::fitCaption()
{
    // A word cannot wrap: one wider than the column would be cut off mid-letter.
    const QFontMetrics metrics = m_caption->fontMetrics();
    const int width = m_caption->width();
    const QStringList words = m_captionText.split(u' ', Qt::SkipEmptyParts);
    // One word too wide shortens the whole caption to a single line: in a 100 pixel column, words
    // of 60 and 130 end as one elided line, with the full text as tooltip. An empty caption counts
    // as fitting.
    const bool fits = std::all_of(words.cbegin(), words.cend(),
        [&](const QString &word) { return metrics.horizontalAdvance(word) <= width; });
    const QString shown
        = fits ? m_captionText : metrics.elidedText(m_captionText, Qt::ElideRight, width);
    if (m_caption->text() != shown) {
        m_caption->setText(shown);
        m_caption->setToolTip(fits ? QString() : m_captionText);
    }
}
