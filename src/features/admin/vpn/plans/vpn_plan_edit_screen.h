#pragma once

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_form_scaffold.h"
#include "models/admin/admin_vpn.h"

#include <QHash>
#include <optional>

class FormField;

/// Edits one VPN plan: name, days, devices allowed, the three prices and whether it is on
/// sale, as one column on the page's grey ground. With both of the day's rates, editing one
/// price works out the other two (unless the admin turns that off). A save reloads the plans
/// and closes the editor; a price too large to hold is refused under its field.
class VpnPlanEditScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    /// `plan` as listed; `rates` the plans reply's.
    VpnPlanEditScreen(const VpnPlan &plan, const VpnRates &rates, QWidget *parent = nullptr);
    ~VpnPlanEditScreen() override;

    /// Units of "usd", "cny" or "tzs" one shilling buys; 0 for a rate not given.
    [[nodiscard]] double perTzs(const QString &currency) const;
    /// Both rates above 0.
    [[nodiscard]] bool canConvert() const;
    /// Writes the other two prices from the one in `source`, when converting is on and it
    /// holds a number above 0.
    void convertFrom(const QString &source);
    [[nodiscard]] FormField *priceField(const QString &currency) const;
    /// What a save sends; nothing while a field does not read.
    [[nodiscard]] std::optional<VpnPlanBody> body() const;

private:
    QCoro::Task<> save();
    /// Marks each price too large to hold; false when there is one.
    bool pricesHeld();

    VpnId m_planId;
    QHash<QString, double> m_perTzs;
    QHash<QString, FormField *> m_prices;
    bool m_active = false;
    bool m_auto = true;
};
