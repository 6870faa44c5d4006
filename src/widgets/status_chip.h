#pragma once

#include "widgets/quib/quib_badge.h"

/// The status of an order or payment: exactly a QuibStatusBadge of the same word.
class StatusChip : public QuibStatusBadge
{
    Q_OBJECT

public:
    explicit StatusChip(const QString &status, QWidget *parent = nullptr);
};
