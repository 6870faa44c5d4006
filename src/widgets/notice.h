#pragma once

#include <QString>

class QWidget;

/// Shows a short notice (a snack bar) on the bottom edge of `anywhere`'s window for about
/// four seconds; a newer notice replaces the one on screen.
void showNotice(QWidget *anywhere, const QString &text);
