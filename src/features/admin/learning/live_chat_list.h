#pragma once

#include "widgets/lists/card_list_view.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

template <typename T> class PositionalListModel;

/// One message of a class chat as the moderation screen shows it.
struct LiveChatLine
{
    /// Needed to remove it; a message without one cannot be removed.
    std::optional<qint64> id;
    /// "{user_name} · HH:mm", with " · question" for a question.
    QString heading;
    QString body;
    bool deleted = false;
    /// The remove button shows.
    bool removable = false;

    bool operator==(const LiveChatLine &) const = default;
};

/// A class chat as painted cards, as tall as its rows (it sits in the page's scrolling column),
/// so hundreds of messages cost no widget each. A click on a message's text opens it as
/// selectable text; the remove icon of a removable message calls `onRemove` with its id.
class LiveChatList : public CardListView
{
    Q_OBJECT

public:
    explicit LiveChatList(std::function<void(qint64)> onRemove, QWidget *parent = nullptr);
    ~LiveChatList() override;

    void setLines(const std::vector<LiveChatLine> &lines);
    [[nodiscard]] const std::vector<LiveChatLine> &lines() const;

    /// Where row `row`'s remove icon sits in the viewport; empty when it has none.
    [[nodiscard]] QRect removeRect(int row) const;
    /// Where row `row`'s text sits in the viewport.
    [[nodiscard]] QRect bodyRect(int row) const;

    /// A holder for a column with its own margin: the list stands out of it by its cards'
    /// margin, so the cards line up with the column's other cards.
    [[nodiscard]] QWidget *inColumn();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    class Delegate;

    void fitHeight();

    PositionalListModel<LiveChatLine> *m_model;
    Delegate *m_delegate;
    QPersistentModelIndex m_selecting;
};
