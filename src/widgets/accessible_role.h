#pragma once

#include <QAccessible>

class QWidget;

/// How screen readers hear the kit's own widgets, which Qt would announce as blank panes: a
/// QuibCard with an action is a button whose press action runs it, and a widget given a role
/// here is heard in that role.
namespace accessible_role {

/// Registers those interfaces; later calls do nothing.
void install();

/// `widget` (a plain one standing for a row, say) is heard as `role`. Set before a screen
/// reader first reads it.
void set(QWidget *widget, QAccessible::Role role);

} // namespace accessible_role
