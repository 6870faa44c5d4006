#pragma once

#include "models/admin_order.h"
#include "widgets/card_delegate.h"

#include <QList>

/// Paints an order of the admin order list: the title with its status badge, a wrapping row
/// of the type, renewal and plan badges, the customer and order number, then the amount with
/// how long ago it was placed.
class OrderCardDelegate : public RecordCardDelegate<AdminOrder>
{
    Q_OBJECT

public:
    struct Badge
    {
        QString text;
        QuibAppearance appearance;

        friend bool operator==(const Badge &, const Badge &) = default;
    };

    explicit OrderCardDelegate(QObject *parent = nullptr);

    /// The badges of the second line, in order; each only where the order has what it shows.
    [[nodiscard]] static QList<Badge> badgesOf(const AdminOrder &order);

protected:
    [[nodiscard]] int recordHeight(const AdminOrder &order, int width) const override;
    void paintRecord(QPainter &painter, const QRect &content, const AdminOrder &order) const override;

private:
    [[nodiscard]] QPixmap statusPicture(const AdminOrder &order, qreal dpr) const;
    /// The badges' places in rows of `width` from `origin`; returns the rows' height.
    int placeBadges(const QList<QPixmap> &badges, QPoint origin, int width,
                    QList<QPoint> *places) const;
    [[nodiscard]] QList<QPixmap> badgePictures(const AdminOrder &order, qreal dpr) const;
};
