#pragma once

#include "widgets/quib/quib_badge.h"

#include <QString>

struct StaffContract;

/// The badge a contract wears: days left while an active contract ends within 30 days,
/// else its status word as sent.
struct ContractBadge
{
    QString label;
    QuibAppearance appearance = QuibAppearance::neutral;

    friend bool operator==(const ContractBadge &, const ContractBadge &) = default;
};

[[nodiscard]] ContractBadge contractBadge(const StaffContract &contract);

/// One contract of the list: who, number, position and salary, and from when to when.
[[nodiscard]] QWidget *makeContractCard(const StaffContract &contract);
