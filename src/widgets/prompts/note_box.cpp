/*
 * Turns a text into a padded, rounded label whose colours are written into its style sheet once,
 * at the call, so they do not follow a later change by themselves.
 */
#include "widgets/prompts/note_box.h"

#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QLabel>

namespace note_box {

QLabel *amber(const QString &text, QWidget *parent)
{
    using C = ThemeColors;
    QLabel *box = labels::plain(text, parent);
    box->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; color: %2;"
                       " border: 1px solid %3; border-radius: 8px; padding: 12px;"
                       " font-size: 13px; }")
            .arg(C::warningBackground.name(), C::warningText.name(), C::warningBorder.name()));
    return box;
}

} // namespace note_box
