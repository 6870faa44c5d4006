#pragma once

#include <QString>

class QWidget;

/// Shows a short notice (a snack bar) on the bottom edge of `anywhere`'s window for about
/// four seconds; a newer notice replaces the one on screen.
void showNotice(QWidget *anywhere, const QString &text);

/// Notices in `area`'s window stand centred at the bottom of `area` (the pages beside a
/// sidebar) instead of the whole window, so they never cover what sits beside it. While the
/// area is hidden or gone they use the whole window.
void setNoticeArea(QWidget *area);
