#pragma once

#include "features/shell/destinations.h"

#include <QWidget>

/// Entries of the "More" sheet under one heading.
struct MoreGroup
{
    QString name;
    /// Positions in the table, in table order.
    QList<int> positions;

    friend bool operator==(const MoreGroup &, const MoreGroup &) = default;
};

/// The entries the compact bar does not show, grouped by their group ("Menu" for none);
/// groups keep the order of their first entry.
[[nodiscard]] QList<MoreGroup> moreSheetGroups(const QList<Destination> &table);

/// The content of the compact window's "More" sheet: a heading and a card of rows per group,
/// the selected entry ticked. A row closes its sheet with the entry's position.
class MoreSheet : public QWidget
{
    Q_OBJECT

public:
    MoreSheet(const QList<Destination> &table, int selected, QWidget *parent = nullptr);
};
