#pragma once

#include "theme/hr_colors.h"

#include <QColor>
#include <QString>
#include <initializer_list>

class QWidget;

namespace hr {

/// A figure card of the HR tabs: the label small and grey above the value, which shrinks to
/// fit the card. The card is named `name` and its value label "statValue".
[[nodiscard]] QWidget *stat(
    const QString &label, const QString &value, const QColor &color, const QString &name = {});
/// Cards side by side, each an equal share of the row.
[[nodiscard]] QWidget *statRow(std::initializer_list<QWidget *> cards);

} // namespace hr
