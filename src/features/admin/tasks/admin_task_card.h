#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/admin_task.h"

#include <functional>

/// A team task of the list in three lines: the title with its status badge at the end; a
/// wrapping row of badges (priority, due date, comments); and who gave it or got it, worded
/// for the list's view ("mine", "given", "all") that `view` tells at each paint.
namespace admin_task_card {

[[nodiscard]] AdminCardDelegate<AdminTaskRow>::Shape shape(std::function<QString()> view);

} // namespace admin_task_card
