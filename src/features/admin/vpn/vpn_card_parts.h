#pragma once

// What the VPN cards (customer, device, payment) are made of alike: the title line with its
// badge, the wrapping row of buttons that goes busy while an action runs, and the way to the
// customer's page.

#include "core/json_fwd.h"
#include "features/admin/vpn/vpn_common.h"
#include "widgets/quib/quib_button.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace vpn_card {

/// The title in bold, filling the width, and `badge` at its right end.
[[nodiscard]] QWidget *titleLine(const QString &title, QWidget *badge);

/// A customer's e-mail, else their phone ("" when neither is there).
[[nodiscard]] QString customerTitle(const Json &customer);

/// The record's numeric "id"; nothing when it has none, so nothing is sent for it.
[[nodiscard]] std::optional<qint64> idOf(const Json &record);

/// The column a card's lines go in, inside a new QuibCard's child.
[[nodiscard]] QVBoxLayout *column(QWidget *child);

} // namespace vpn_card

/// A card's buttons, wrapping onto further rows when narrow. While one action runs its button
/// shows a spinner and the others cannot be pressed, so a second tap sends nothing.
class VpnCardButtons : public QWidget
{
    Q_OBJECT

public:
    explicit VpnCardButtons(QWidget *parent = nullptr);

    /// An outlined button unless `variant` says otherwise; `tint` colours its text (red).
    QuibButton *add(const QString &label, const char *name, std::function<void()> onPressed,
        QuibVariant variant = QuibVariant::secondary, const QColor &tint = {});
    /// `acting` busy and the rest disabled, or all free again.
    void setBusy(QuibButton *acting, bool busy);
    /// The setBusy hook of runVpnAction for `acting`.
    [[nodiscard]] std::function<void(bool)> busyHook(QuibButton *acting);
    /// Runs `action` for `acting` through runVpnAction, then `onDone`.
    void run(QuibButton *acting, VpnAction action, std::function<void()> onDone);

    [[nodiscard]] const QList<QuibButton *> &buttons() const { return m_buttons; }

private:
    QList<QuibButton *> m_buttons;
};

/// "Open customer" on `buttons` for `customer`'s "id", when the row has a customer: opens
/// the customer's page and runs `onClosed` once it is closed.
void addOpenCustomer(VpnCardButtons *buttons, const Json &customer, std::function<void()> onClosed);
