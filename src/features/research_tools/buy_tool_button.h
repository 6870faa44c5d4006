#pragma once

#include "models/member/tool.h"
#include "widgets/quib/quib_button.h"

/// "Buy now · <price>": creates the order for the tool, opens the pay-order screen at once and,
/// when that closes, the order itself (with a notice when a gateway payment went through).
class BuyToolButton : public QuibButton
{
    Q_OBJECT

public:
    explicit BuyToolButton(Tool tool, QWidget *parent = nullptr);

    /// What pressing the button does.
    void buy();

    [[nodiscard]] static QString labelFor(const Tool &tool);

private:
    /// Whether the page holding the button is the one on top of the navigator.
    [[nodiscard]] bool isOnTop() const;

    Tool m_tool;
};
