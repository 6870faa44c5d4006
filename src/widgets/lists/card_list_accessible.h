#pragma once

/// How screen readers hear a CardListView: a list whose rows are read through the model's
/// accessible text. A row that opens something is a button with a press action that opens it
/// as a click does; the other rows are list items.
namespace card_list_accessible {

/// Registers the accessible interface of every CardListView; later calls do nothing.
void install();

} // namespace card_list_accessible
