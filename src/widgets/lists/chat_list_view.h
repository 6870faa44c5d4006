#pragma once

class QListView;
class QWidget;

/// The scrolling list of a conversation's bubbles, as every chat of the client shows it.
namespace chat_list {

/// A list without frame, selection or editing, scrolled by pixels, on a transparent ground,
/// whose rows are laid out again when its width changes. The caller sets model and delegate.
[[nodiscard]] QListView *make(QWidget *parent = nullptr);

/// Shows the last row once the rows just changed are laid out.
void jumpToEnd(QListView *list);

/// The list shows its last pixel (also when it does not scroll at all).
[[nodiscard]] bool isAtEnd(const QListView *list);

} // namespace chat_list
