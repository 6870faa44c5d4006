#pragma once

#include "models/admin_research.h"
#include "widgets/card_delegate.h"

#include <functional>

/// A research category: its name over "3 research · /slug", and a red delete icon at the end.
class ResearchCategoryDelegate : public RecordCardDelegate<admin_research::ResearchCategoryRow>
{
    Q_OBJECT

public:
    using Row = admin_research::ResearchCategoryRow;

    explicit ResearchCategoryDelegate(
        std::function<void(const Row &)> onDelete, QObject *parent = nullptr);

    /// Where the delete icon stands in the row at `rowRect`.
    [[nodiscard]] QRect deleteRect(const QRect &rowRect, const QModelIndex &index) const;
    /// Whether the click the list is about to open a row for went to the delete icon; asking
    /// forgets it.
    [[nodiscard]] bool takeDeleteClick();

protected:
    [[nodiscard]] int recordHeight(const Row &row, int width) const override;
    void paintRecord(QPainter &painter, const QRect &content, const Row &row) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    std::function<void(const Row &)> m_onDelete;
    bool m_deleteClicked = false;
};
