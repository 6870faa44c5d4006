#pragma once

#include "models/admin/finance/finance_hr.h"
#include "widgets/async_value_view.h"

/// The "Returns" tab: what is overdue, coming up, paid this year and provisioned, then one
/// card per statutory return. A card not yet paid is marked paid with a tap; a paid one goes
/// back to pending with its "Undo".
class FinanceReturnsTab : public AsyncValueView<ReturnsData>
{
public:
    explicit FinanceReturnsTab(QWidget *parent = nullptr);
};
