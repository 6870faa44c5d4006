#include "features/admin/admin_row.h"

#include "theme/theme_colors.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QLabel>

AdminRow::AdminRow(const QString &label, const QString &value, QWidget *valueWidget,
                   QWidget *parent)
    : QWidget(parent),
      m_caption(labels::styled(label, {13, QFont::Normal, ThemeColors::secondary}, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    m_caption->setObjectName(QStringLiteral("adminRowCaption"));
    m_caption->setFixedWidth(kNarrowCaption);
    row->addWidget(m_caption, 0, Qt::AlignTop);
    if (valueWidget) {
        valueWidget->setParent(this);
        row->addWidget(valueWidget, 0, Qt::AlignTop | Qt::AlignLeft);
        row->addStretch(1);
    } else {
        m_value = labels::styled(value, {13, QFont::Medium, ThemeColors::onSurface}, this);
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
}
