#pragma once

#include "features/admin/admin_card_column.h"
#include "features/admin/admin_person_card.h"

#include <QPersistentModelIndex>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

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

/// A class chat as painted cards in the page's column, so hundreds of messages cost no widget
/// each. A click on a message's text opens it as selectable text; the remove button of a
/// removable message calls `onRemove` with its id.
class LiveChatList : public AdminCardColumn<LiveChatLine>
{
    Q_OBJECT

public:
    LiveChatList(std::vector<LiveChatLine> lines, std::function<void(qint64)> onRemove,
        QWidget *parent = nullptr);
    ~LiveChatList() override;

    /// Where the card of row `row` puts its parts in the viewport: its heading and text are
    /// its lines, its remove button (when it has one) its button.
    [[nodiscard]] admin_person_card::Layout rowLayout(int row) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    class Delegate;

    Delegate *m_delegate;
    QPersistentModelIndex m_selecting;
};
