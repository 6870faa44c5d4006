#pragma once

#include "core/json_fwd.h"
#include "features/admin/admin_form_scaffold.h"

#include <QHash>
#include <memory>

class FormField;

/// Edits one VPN plan: name, days, devices allowed, the three prices and whether it is on
/// sale. With both of the day's rates, editing one price works out the other two (unless the
/// admin turns that off). A save reloads the plans and closes the editor.
class VpnPlanEditScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    /// `plan` as listed; `rates` the plans reply's "USD" and "CNY" per shilling.
    VpnPlanEditScreen(const Json &plan, const Json &rates, QWidget *parent = nullptr);
    ~VpnPlanEditScreen() override;

    /// Units of "usd", "cny" or "tzs" one shilling buys; 0 for a rate not given.
    [[nodiscard]] double perTzs(const QString &currency) const;
    /// Both rates above 0.
    [[nodiscard]] bool canConvert() const;
    /// Writes the other two prices from the one in `source`, when converting is on and it
    /// holds a number above 0.
    void convertFrom(const QString &source);
    [[nodiscard]] FormField *priceField(const QString &currency) const;
    /// What a save sends, keys in the server's order; nothing while a field does not read.
    [[nodiscard]] std::optional<Json> body() const;

private:
    std::unique_ptr<Json> m_plan;
    QHash<QString, double> m_perTzs;
    QHash<QString, FormField *> m_prices;
    bool m_active = false;
    bool m_auto = true;
};
