#pragma once

// The live panels' look on black: one style sheet for everything inside the panel strip, and
// the few pieces every panel repeats.

#include <QFont>
#include <QString>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace live_look {

/// Fields, switches, buttons and lists in light ink on the dark panel.
[[nodiscard]] QString panelStyleSheet();
/// A centred grey text for a panel with nothing to list.
[[nodiscard]] QLabel *emptyText(const QString &text, QWidget *parent = nullptr);
/// A bold white heading of a section.
[[nodiscard]] QLabel *heading(const QString &text, QWidget *parent = nullptr);
/// A small grey note.
[[nodiscard]] QLabel *note(const QString &text, QWidget *parent = nullptr);
/// An outlined white button with a 16-pixel icon and its label.
[[nodiscard]] QPushButton *hostButton(
    const QString &icon, const QString &label, QWidget *parent = nullptr);
/// The application's font at `pixelSize` and `weight`, for painted rows.
[[nodiscard]] QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
/// Fills `panel` with two pages: `emptyText` centred, and `list`. The caller shows the one
/// that fits (index 0 while there is nothing to list).
QStackedWidget *listPages(QWidget *panel, const QString &emptyText, QWidget *list);

} // namespace live_look
