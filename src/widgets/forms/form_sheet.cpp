/*
 * Gives a sheet its background and stacks a bold heading over the form; the sheet must not have a
 * layout yet, since a widget accepts only one.
 */
#include "widgets/forms/form_sheet.h"

#include "theme/theme_colors.h"
#include "widgets/forms/form_frame.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace form_sheet {

void layOut(QWidget *sheet, const QString &heading, const QString &headingName, FormFrame *form)
{
    QPalette ground = sheet->palette();
    ground.setColor(QPalette::Window, ThemeColors::background);
    sheet->setPalette(ground);
    // A child widget does not paint its palette's window colour unless this is on.
    sheet->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(16);
    QLabel *title = labels::styled(heading, { 18, QFont::Bold, ThemeColors::onSurface });
    title->setObjectName(headingName);
    column->addWidget(title);
    column->addWidget(form);
}

} // namespace form_sheet
