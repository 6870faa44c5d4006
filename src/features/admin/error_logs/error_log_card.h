#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/admin_system.h"

#include <QFont>

/// An error log of the list: the exception in bold with, at the line's end, "approved" for a
/// resolved log or its count of occurrences in red ("3×"); the message in at most two small
/// grey lines; and where it was raised, in a small fixed-width font.
namespace error_log_card {

/// "approved" for a resolved log; otherwise its count and the multiplication sign, without
/// a blank ("3×"), in red.
[[nodiscard]] admin_person_card::Badge badgeOf(const ErrorLogRow &log);
/// The location's font.
[[nodiscard]] QFont locationFont();

[[nodiscard]] AdminCardDelegate<ErrorLogRow>::Shape shape();

} // namespace error_log_card
