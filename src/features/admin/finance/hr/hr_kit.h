#pragma once

// What the HR tabs of finance share: the figure cards, today's date as the server takes it,
// and the one sum the client works out itself (their colours are in theme/).

#include "theme/hr_colors.h"

#include <QColor>
#include <QString>
#include <initializer_list>

class QWidget;

namespace hr {

/// A figure card: the label small and grey above the value, which shrinks to fit the card.
/// The card is named `name` and its value label "statValue".
[[nodiscard]] QWidget *stat(
    const QString &label, const QString &value, const QColor &color, const QString &name = {});
/// Cards side by side, each an equal share of the row.
[[nodiscard]] QWidget *statRow(std::initializer_list<QWidget *> cards);

/// The local date as "yyyy-MM-dd".
[[nodiscard]] QString today();

/// Two amounts added exactly (from each one's shortest decimal text, not as doubles), rounded
/// once to whole shillings, in TZS: 10000.4 + 10000.4 reads "TZS 20,001". Past 2^53 a double
/// holds no fraction, and the sum is rounded as tzsRounded() does (held within 64 bits).
[[nodiscard]] QString exactSum(double first, double second);

} // namespace hr
