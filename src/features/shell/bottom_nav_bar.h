#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;

/// The compact window's navigation bar: evenly spread items, each an icon over a label, the
/// highlighted one on a pill.
class BottomNavBar : public QWidget
{
    Q_OBJECT

public:
    struct Item
    {
        QString label;
        /// A Material icon name.
        QString icon;

        friend bool operator==(const Item &, const Item &) = default;
    };

    explicit BottomNavBar(QWidget *parent = nullptr);

    /// Replaces the items; buttons whose label stays are kept (only their icon changes).
    void setItems(const QList<Item> &items);
    [[nodiscard]] const QList<Item> &items() const { return m_items; }
    /// Highlights the item at `index` (none when out of range).
    void setCurrentIndex(int index);
    [[nodiscard]] int currentIndex() const { return m_current; }
    [[nodiscard]] QAbstractButton *button(int index) const;

Q_SIGNALS:
    /// An item was chosen; the bar does not move its highlight by itself.
    void activated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_layout;
    QList<Item> m_items;
    QList<QAbstractButton *> m_buttons;
    int m_current = -1;
};
