#pragma once

#include <QList>

class QWidget;

/// Tab order that follows what the eye sees where creation order does not: a widget made or
/// moved into a window later joins the end of the window's chain, wherever it is shown.
namespace tab_chain {

/// Tab walks through `parts` one after the other, each part's own controls in the order they
/// already have among themselves. Parts that are null or outside the first part's window are
/// left alone. Call it once the parts are in their window (showing them does it).
void arrange(const QList<QWidget *> &parts);

} // namespace tab_chain
