#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/admin_asset.h"

/// An asset in the register: its name with the state badge at the end, then what it is, from
/// whom, how often and for how much, then who looks after it.
class AssetCardDelegate : public AdminCardDelegate<AdminAsset>
{
    Q_OBJECT

public:
    explicit AssetCardDelegate(QObject *parent = nullptr);

    /// "Domain · Kilima Hosting · Yearly · USD 12.50": the empty parts left out.
    [[nodiscard]] static QString factsLine(const AdminAsset &asset);
    /// "Looked after by Asha"; empty without a name.
    [[nodiscard]] static QString keeperLine(const AdminAsset &asset);
};
