#pragma once

#include "widgets/quib/quib_card.h"

#include <QStringList>
#include <functional>

/// The card of one row of the VPN lists (a customer, a device, a payment, a plan). Tab reaches
/// it, a ring shows when it has the keyboard, and screen readers hear it by what it holds: as
/// a button when it opens something (Enter, Space and their press action do what a click
/// does), else as an item of the list.
class VpnRowCard : public QuibCard
{
    Q_OBJECT

public:
    explicit VpnRowCard(
        QWidget *child, std::function<void()> onTap = {}, QWidget *parent = nullptr);

    /// What screen readers say of it: its name from `name` (what it is, its state), then its
    /// `details`; empty parts are left out.
    void describe(const QStringList &name, const QStringList &details);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
