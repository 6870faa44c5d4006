#pragma once

#include "widgets/lists/card_list_view.h"

/// A list that keeps to its bottom like a conversation: a few rows sit at the bottom edge, the
/// view opens on the last row, and while it shows the last row, new rows keep it there.
class LiveMessageList : public CardListView
{
    Q_OBJECT

public:
    explicit LiveMessageList(QWidget *parent = nullptr);

    /// Whether the last row is in view (also when everything fits).
    [[nodiscard]] bool isAtBottom() const;

protected:
    void updateGeometries() override;
    void showEvent(QShowEvent *event) override;

private:
    int m_top = 0;
    /// The view is to follow the last row: it showed it at the last scroll.
    bool m_stick = true;
};
