/*
 * Keeps the keys of the rows that are sending in one set, which copies of this object and the
 * callbacks of its actions own together.
 */
#include "features/admin/admin_busy_rows.h"

#include "features/admin/admin_action.h"

#include <QAbstractItemView>
#include <QPointer>

struct AdminBusyRows::Rows
{
    QSet<QString> busy;
    QPointer<QAbstractItemView> view;

    void set(const QString &row, bool on)
    {
        if (on) {
            busy.insert(row);
        } else {
            busy.remove(row);
        }
        if (view) {
            view->viewport()->update();
        }
    }
};

AdminBusyRows::AdminBusyRows(QAbstractItemView *view)
    : m_rows(std::make_shared<Rows>())
{
    m_rows->view = view;
}

void AdminBusyRows::setView(QAbstractItemView *view)
{
    m_rows->view = view;
}

bool AdminBusyRows::contains(const QString &row) const
{
    return m_rows->busy.contains(row);
}

bool AdminBusyRows::any() const
{
    return !m_rows->busy.isEmpty();
}

AdminAction AdminBusyRows::action(QWidget *page, const QString &row) const
{
    AdminAction action(page);
    // The callback owns the shared set and its own copy of the key, so it can still free the row
    // after this object is destroyed.
    action.busy([rows = m_rows, row](bool busy) { rows->set(row, busy); });
    return action;
}
