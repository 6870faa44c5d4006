#pragma once

#include <QString>

class FormFrame;
class QWidget;

namespace form_sheet {

/// Lays `sheet` out as the body of a bottom sheet that holds one form: the sheet's own white
/// under it all, `heading` (named `headingName`) over `form`.
void layOut(QWidget *sheet, const QString &heading, const QString &headingName, FormFrame *form);

} // namespace form_sheet
