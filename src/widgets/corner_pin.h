#pragma once

class QWidget;

/// Keeps `widget` (a floating action button) over the bottom-right corner of `area`, `margin`
/// pixels in from both edges and above everything else `area` shows. `area` takes it.
void pinToCorner(QWidget *widget, QWidget *area, int margin = 16);
