#pragma once

#include <QList>

class QuibCard;
class QWidget;

/// A thin rule in the theme's divider colour, one pixel high, as wide as its place.
[[nodiscard]] QWidget *makeDivider(QWidget *parent = nullptr);

/// A card holding `rows` one below the other, thin rules between them, cut to its corners.
[[nodiscard]] QuibCard *dividedCard(const QList<QWidget *> &rows);
