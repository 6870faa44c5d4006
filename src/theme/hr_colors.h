#pragma once

#include <QColor>

/// The colours that mark a state on the staff, contract, loan, payroll and return pages;
/// nothing else there is coloured.
namespace hr::colors {
inline constexpr QColor ink { 0x11, 0x18, 0x27 };
inline constexpr QColor green { 0x04, 0x78, 0x57 };
inline constexpr QColor amber { 0xB4, 0x53, 0x09 };
inline constexpr QColor red { 0xDC, 0x26, 0x26 };
inline constexpr QColor indigo { 0x43, 0x38, 0xCA };
inline constexpr QColor grey { 0x6B, 0x72, 0x80 };
inline constexpr QColor lightGrey { 0x9C, 0xA3, 0xAF };
inline constexpr QColor darkGrey { 0x4B, 0x55, 0x63 };
} // namespace hr::colors
