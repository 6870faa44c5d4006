#pragma once

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>

class QListView;
struct Scholarship;

/// Paints a scholarship of ScholarshipListModel as a card, top to bottom: the title in bold
/// (a star when featured), the country, the short description on at most two lines, and the
/// deadline badge.
class ScholarshipCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ScholarshipCardDelegate(QListView *view);

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const QRect &row, const QModelIndex &index) const;
    /// The deadline badge, drawn once per text, appearance and pixel ratio.
    [[nodiscard]] QPixmap badge(const Scholarship &scholarship, qreal dpr) const;

    QPointer<QListView> m_view;
    mutable QHash<QString, QPixmap> m_badges;
};
