#pragma once

#include "models/admin_asset.h"
#include "widgets/card_delegate.h"

/// An asset in the register: its name with the state badge at the end, then what it is, from
/// whom, how often and for how much, then who looks after it.
class AssetCardDelegate : public RecordCardDelegate<AdminAsset>
{
public:
    explicit AssetCardDelegate(QObject *parent = nullptr);

    /// "Domain · Hostinger · Yearly · USD 12.50": the empty parts left out.
    [[nodiscard]] static QString factsLine(const AdminAsset &asset);
    /// "Looked after by Asha"; empty without a name.
    [[nodiscard]] static QString keeperLine(const AdminAsset &asset);

protected:
    [[nodiscard]] int recordHeight(const AdminAsset &asset, int width) const override;
    void paintRecord(QPainter &painter, const QRect &content,
                     const AdminAsset &asset) const override;
};
