#pragma once

#include "models/admin/admin_system.h"
#include "widgets/lists/card_delegate.h"

#include <QList>
#include <functional>
#include <optional>

/// The fields of a subscription card that narrow the list to their value.
enum class SubscriptionField { product, customer, plan, ends, device };

/// The filter a card field sets: its key, value and the label its chip shows.
struct SubscriptionFieldFilter
{
    QString key;
    QString value;
    QString label;

    friend bool operator==(const SubscriptionFieldFilter &, const SubscriptionFieldFilter &)
        = default;
};

/// The filter a click on `field` of `subscription` sets; nothing where the field cannot filter
/// (no id behind the name, a plan of no known product, a field not shown).
[[nodiscard]] std::optional<SubscriptionFieldFilter> filterOf(
    const AdminSubscription &subscription, SubscriptionField field);

/// Paints a subscription of the admin list: the product and the customer in bold with the
/// status badge at the line's end, then a wrapping line of the plan, the end date, the days
/// left, the device and the account. The fields that filter are clickable: a click on one calls
/// `onField` and opens nothing; a click anywhere else opens the card as usual.
class AdminSubscriptionCardDelegate : public RecordCardDelegate<AdminSubscription>
{
    Q_OBJECT

public:
    using OnField = std::function<void(const AdminSubscription &, SubscriptionField)>;

    explicit AdminSubscriptionCardDelegate(OnField onField, QObject *parent = nullptr);

    /// Where each clickable field of `subscription` is, in a row at `rowRect` of the list.
    [[nodiscard]] QList<std::pair<SubscriptionField, QRect>> fieldRects(
        const AdminSubscription &subscription, const QRect &rowRect,
        const QModelIndex &index) const;

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

protected:
    [[nodiscard]] int recordHeight(const AdminSubscription &subscription, int width) const override;
    void paintRecord(QPainter &painter, const QRect &content,
        const AdminSubscription &subscription) const override;

private:
    struct Piece;
    struct Layout;
    [[nodiscard]] Layout layoutFor(
        const AdminSubscription &subscription, const QRect &content, qreal dpr) const;

    OnField m_onField;
};
