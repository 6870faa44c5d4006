#pragma once

#include "data/admin/admin_accounts_repository.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/progress_line.h"

/// Paints a bought plan: the product and plan with the state's badge, the days it was bought
/// and ends, what it cost and for how many customers, and a bar of how much of it has passed.
class PlanCardDelegate : public RecordCardDelegate<VaultAccount>
{
    Q_OBJECT

public:
    static constexpr int kBarHeight = ProgressLine::kHeight;
    /// The bar's empty part.
    static constexpr QColor kTrack { 0xF3, 0xF4, 0xF6 };

    explicit PlanCardDelegate(QObject *parent = nullptr);

    /// "plan · account", leaving out an empty plan name.
    [[nodiscard]] static QString subtitle(const VaultAccount &account);

protected:
    [[nodiscard]] int recordHeight(const VaultAccount &account, int width) const override;
    void paintRecord(
        QPainter &painter, const QRect &content, const VaultAccount &account) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const VaultAccount &account, const QRect &content) const;
    [[nodiscard]] QPixmap badge(const VaultAccount &account, qreal dpr) const;
};
