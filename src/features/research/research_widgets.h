#pragma once

// The few pieces the research screens share: their text looks, the thin progress bar, and a
// column of widgets.

#include "widgets/progress_line.h"
#include "widgets/quib/quib_card.h"

#include <QString>
#include <functional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace research_ui {

/// The area's name over a paper: small, in the accent colour.
[[nodiscard]] QLabel *accentLine(const QString &text, QWidget *parent = nullptr);
/// A paper's or an area's name in a card: bold.
[[nodiscard]] QLabel *boldLine(const QString &text, QWidget *parent = nullptr);
/// A small grey line (bylines, counts).
[[nodiscard]] QLabel *greyLine(const QString &text, QWidget *parent = nullptr);
/// A thin bar filled to `percent` / 100.
[[nodiscard]] ProgressLine *thinProgress(qint64 percent, QWidget *parent = nullptr);

/// A widget holding a vertical layout without margins, `spacing` apart; `layout` gets it.
[[nodiscard]] QWidget *column(QVBoxLayout *&layout, int spacing = 0);
/// A card holding one grey note (an empty list's text); named `name` for checks.
[[nodiscard]] QuibCard *noteCard(const QString &text, const QString &name);
/// `widget` at the top of an area with the card list's margins, for an empty list's card.
[[nodiscard]] QWidget *atListTop(QWidget *widget);
/// A card around `child` that opens something when tapped; named `name` for checks.
[[nodiscard]] QuibCard *tappableCard(
    QWidget *child, std::function<void()> onTap, const QString &name, const QString &accessible);

/// Gives `button` a text from the server as it is: an "&" in it is no keyboard shortcut.
void setServerText(QAbstractButton *button, const QString &text);

} // namespace research_ui
