#pragma once

// What the HR tabs of finance share: their colours, the figure cards, today's date as the
// server takes it, and the one sum the client works out itself.

#include <QColor>
#include <QString>
#include <initializer_list>

class QWidget;

namespace hr {

/// The colours that mark a state; nothing else is coloured.
namespace colors {
inline constexpr QColor ink { 0x11, 0x18, 0x27 };
inline constexpr QColor green { 0x04, 0x78, 0x57 };
inline constexpr QColor amber { 0xB4, 0x53, 0x09 };
inline constexpr QColor red { 0xDC, 0x26, 0x26 };
inline constexpr QColor indigo { 0x43, 0x38, 0xCA };
inline constexpr QColor grey { 0x6B, 0x72, 0x80 };
inline constexpr QColor lightGrey { 0x9C, 0xA3, 0xAF };
inline constexpr QColor darkGrey { 0x4B, 0x55, 0x63 };
} // namespace colors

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
