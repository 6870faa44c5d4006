/*
 * Builds the payment forms' caption and error labels in the theme's colours. Both error labels
 * start empty and hidden, and setShownText() then ties their visibility to their text.
 */
#include "features/payments/payment_ui.h"

#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QLabel>

namespace payment_ui {

QLabel *caption(const QString &text, QWidget *parent)
{
    QLabel *l = labels::styled(text, { 13, QFont::Medium, ThemeColors::body }, parent);
    l->setWordWrap(false);
    return l;
}

QLabel *fieldError(QWidget *parent)
{
    QLabel *l = labels::styled({}, { 12, QFont::Normal, ThemeColors::error }, parent);
    l->setContentsMargins(12, 4, 0, 0);
    l->hide();
    return l;
}

QLabel *errorBox(QWidget *parent)
{
    QLabel *box = labels::plain({}, parent);
    // The style sheet below selects by this name, so the two must change together.
    box->setObjectName(QStringLiteral("errorBox"));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // QColor::name() writes #rrggbb without alpha, so the border tint is mixed over the background
    // first.
    box->setStyleSheet(
        QStringLiteral("QLabel#errorBox { background-color: %1; color: %2;"
                       " border: 1px solid %3; border-radius: 8px;"
                       " padding: 10px 12px; font-size: 13px; }")
            .arg(ThemeColors::dangerBackground.name(), ThemeColors::dangerText.name(),
                ThemeColors::overlay(ThemeColors::dangerBackground, ThemeColors::danger, 0.2)
                    .name()));
    box->hide();
    return box;
}

void setShownText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace payment_ui
