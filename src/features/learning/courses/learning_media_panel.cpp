/*
 * Paints a panel in one colour and stacks text, spinners and buttons in its middle. Items appear
 * in the order they are added, and each add method places its item before the stretch that ends
 * the column.
 */
#include "features/learning/courses/learning_media_panel.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/spinner.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

LearningMediaPanel::LearningMediaPanel(const QColor &color, int height, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_column(new QVBoxLayout(this))
{
    // With 0 no height is fixed, and the surrounding layout decides.
    if (height > 0) {
        setFixedHeight(height);
    }
    m_column->setContentsMargins(24, 16, 24, 16);
    m_column->setSpacing(16);
    // One stretch stays above the items and one below, which centres them vertically. Inserting at
    // count() - 1 keeps the second one last: the first item goes to index 1, the next to index 2.
    m_column->addStretch(1);
    m_column->addStretch(1);
}

void LearningMediaPanel::addText(const QString &text, const QString &objectName)
{
    QLabel *label = labels::styled(
        text, { 14, QFont::Normal, ThemeColors::withOpacity(ThemeColors::onPrimary, 0.85) }, this);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    m_column->insertWidget(m_column->count() - 1, label);
}

void LearningMediaPanel::addSpinner()
{
    auto *spinner = new Spinner(36, this);
    spinner->setColor(ThemeColors::onPrimary);
    // The alignment keeps the spinner at its own size in the middle; a text label instead takes
    // the full width and centres its words itself.
    m_column->insertWidget(m_column->count() - 1, spinner, 0, Qt::AlignCenter);
}

QAbstractButton *LearningMediaPanel::addButton(
    const QString &label, const QString &icon, const QString &objectName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(label);
    button->setIcon(Icons::icon(icon, ThemeColors::onPrimary, 18));
    button->setIconSize({ 18, 18 });
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    // HexArgb writes the opacity into the colour string. The default name() leaves it out, and the
    // border and hover fill would become opaque.
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background: transparent; font-size: 14px;"
                       " font-weight: 600; border: 1px solid %1; border-radius: 8px;"
                       " padding: 8px 16px; }"
                       "QToolButton:hover, QToolButton:focus { background: %2; }")
            .arg(ThemeColors::withOpacity(ThemeColors::onPrimary, 0.6).name(QColor::HexArgb),
                ThemeColors::withOpacity(ThemeColors::onPrimary, 0.12).name(QColor::HexArgb)));
    m_column->insertWidget(m_column->count() - 1, button, 0, Qt::AlignCenter);
    return button;
}

void LearningMediaPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}
