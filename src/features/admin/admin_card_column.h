#pragma once

#include "features/admin/admin_busy_rows.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/lists/positional_list_model.h"

#include <QResizeEvent>
#include <vector>

/// Painted cards of records set in a page's scrolling column beside other content: as tall as
/// its rows, with no scrolling of its own. The delegate (taken) paints the rows; give it no
/// margin of its own, so its cards line up with the column's other cards. An action of a row
/// runs through busyRows(), so the delegate turns only that row's buttons off while it sends.
template <typename T> class AdminCardColumn : public CardListView
{
public:
    AdminCardColumn(std::vector<T> records, QAbstractItemDelegate *delegate,
        typename PositionalListModel<T>::Text text, QWidget *parent = nullptr)
        : CardListView(parent)
        , m_model(new PositionalListModel<T>(std::move(text), this))
        , m_busyRows(this)
    {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setModel(m_model);
        delegate->setParent(this);
        setItemDelegate(delegate);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { fitHeight(); });
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { fitHeight(); });
        m_model->apply(records);
        fitHeight();
    }

    [[nodiscard]] const std::vector<T> &records() const { return m_model->records(); }
    void setRecords(const std::vector<T> &records)
    {
        m_model->apply(records);
        fitHeight();
    }
    [[nodiscard]] int rowCount() const { return m_model->rowCount(); }

    /// The rows with an action sending: start a row's action with busyRows().action().
    [[nodiscard]] const AdminBusyRows &busyRows() const { return m_busyRows; }
    [[nodiscard]] bool isRowBusy(const QString &row) const { return m_busyRows.contains(row); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        CardListView::resizeEvent(event);
        fitHeight();
    }

private:
    void fitHeight()
    {
        int height = 2 * frameWidth();
        for (int row = 0; row < m_model->rowCount(); ++row) {
            height += sizeHintForRow(row);
        }
        if (height != this->height()) {
            setFixedHeight(height);
        }
    }

    PositionalListModel<T> *m_model;
    AdminBusyRows m_busyRows;
};
