#pragma once

#include <QSet>
#include <QString>
#include <memory>

class AdminAction;
class QAbstractItemView;
class QWidget;

/// Which rows of a painted card list have an action sending, keyed by the record's id as
/// text, so a delegate turns that row's buttons off and a second press sends nothing. A copy
/// shares the rows with the one it came from.
class AdminBusyRows
{
public:
    /// `view`'s rows repaint whenever one turns busy or free.
    explicit AdminBusyRows(QAbstractItemView *view = nullptr);

    void setView(QAbstractItemView *view);
    [[nodiscard]] bool contains(const QString &row) const;
    [[nodiscard]] bool any() const;

    /// An action of `page` for the row keyed `row`: the row is busy while it sends. Its end
    /// may come after the list was rebuilt (the action reloads it), so it holds the rows, not
    /// this object or the view.
    [[nodiscard]] AdminAction action(QWidget *page, const QString &row) const;

private:
    struct Rows;
    std::shared_ptr<Rows> m_rows;
};
