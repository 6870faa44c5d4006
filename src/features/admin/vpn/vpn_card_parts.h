#pragma once

// What the VPN cards (customer, device, payment) are made of alike: the title line with its
// badge, the wrapping row of buttons that goes busy while an action runs, and the way to the
// customer's page.

#include "features/admin/admin_action.h"
#include "models/admin/admin_vpn.h"
#include "widgets/quib/quib_button.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace vpn_card {

/// The title in bold, filling the width, and `badge` at its right end.
[[nodiscard]] QWidget *titleLine(const QString &title, QWidget *badge);

/// Marks `button` busy or free again, for as long as it exists.
[[nodiscard]] std::function<void(bool)> busyOf(QuibButton *button);

/// Opens the page of customer `id` over the application's pages; `onClosed` runs once it is
/// closed, while the page `from` belongs to still exists.
void openCustomer(QWidget *from, qint64 id, std::function<void()> onClosed);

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
    /// The action of `acting`, owned by the page the card is on: `acting` is busy while it
    /// sends (as long as the card lasts), and `onDone` (the owner's reload) runs after a send
    /// the server took.
    [[nodiscard]] AdminAction action(QuibButton *acting, std::function<void()> onDone);

    [[nodiscard]] const QList<QuibButton *> &buttons() const { return m_buttons; }

private:
    QList<QuibButton *> m_buttons;
};

/// "Open customer" on `buttons` for `customer`'s "id", when the row has a customer: opens
/// the customer's page and runs `onClosed` once it is closed.
void addOpenCustomer(VpnCardButtons *buttons, const std::optional<VpnCustomerRef> &customer,
    std::function<void()> onClosed);
