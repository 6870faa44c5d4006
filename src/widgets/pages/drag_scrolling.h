#pragma once

class QAbstractScrollArea;

/// Mouse drags scroll lists and pages the way a finger does, with momentum: a kinetic scroller
/// driven by the left mouse button on item views and scroll areas. Never on text fields, which
/// keep their drags for selecting text (nor on views whose drags select rows or move items).
namespace drag_scrolling {

/// Turns drag scrolling on for every item view and scroll area the application shows from
/// now on. Called once at start-up.
void enableEverywhere();

/// Turns drag scrolling on for `area`; false for a kind that keeps its own drags.
bool enable(QAbstractScrollArea *area);

} // namespace drag_scrolling
