#pragma once

#include <functional>

class QWidget;

namespace task_pages {

/// Shows `page` on top of the application's pages and runs `ended` once it is gone (closed,
/// or replaced by another page), whatever became of the screen that opened it.
void open(QWidget *page, std::function<void()> ended);

} // namespace task_pages
