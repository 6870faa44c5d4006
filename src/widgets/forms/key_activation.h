#pragma once

class QWidget;

/// Keys that work the same on every screen: Enter presses the focused button (as Space does),
/// and inside a column marked with markArrowColumn() the up and down arrows move the focus
/// between its controls.
namespace key_activation {

/// Once per application; later calls do nothing.
void install();

/// Up and down move the focus to the previous or next control inside `column`.
void markArrowColumn(QWidget *column);

} // namespace key_activation
