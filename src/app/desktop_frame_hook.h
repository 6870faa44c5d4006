#pragma once

class Navigator;
class QWidget;

/// Wraps the root navigator in the desktop frame, so every page it shows is framed.
[[nodiscard]] QWidget *frameAroundNavigator(Navigator *navigator, QWidget *parent);
