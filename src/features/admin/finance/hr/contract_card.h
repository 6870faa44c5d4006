#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/finance/staff_contract.h"
#include "widgets/quib/quib_badge.h"

#include <QString>

/// The badge a contract wears: days left while an active contract ends within 30 days,
/// else its status word as sent.
struct ContractBadge
{
    QString label;
    QuibAppearance appearance = QuibAppearance::neutral;

    friend bool operator==(const ContractBadge &, const ContractBadge &) = default;
};

[[nodiscard]] ContractBadge contractBadge(const StaffContract &contract);

/// The number (even empty), the position when known and the salary, joined by " · ".
[[nodiscard]] QString contractFacts(const StaffContract &contract);
/// From when to when: "?" without a start, "open-ended" without an end.
[[nodiscard]] QString contractSpan(const StaffContract &contract);

/// The contracts' cards: who ("—" when not known) with the badge at the line's end, then the
/// facts and the span in grey.
class ContractCardDelegate : public AdminCardDelegate<StaffContract>
{
public:
    ContractCardDelegate();
};
