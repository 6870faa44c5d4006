#pragma once

#include "features/studio/studio_cards.h"
#include "widgets/lists/card_delegate.h"

#include <QList>
#include <functional>
#include <utility>

/// A class of the studio: its title and status badge, its small grey line and a wrapping row
/// of the buttons its status and rights allow. A click on a button reports it; the rest of
/// the card does not react.
class StudioRoomDelegate : public RecordCardDelegate<StudioRoom>
{
public:
    using OnAction = std::function<void(const StudioRoom &room, studio_cards::RoomAction action)>;

    /// While `busy` says so, the buttons that change a class are drawn disabled and do nothing.
    explicit StudioRoomDelegate(
        OnAction onAction, std::function<bool()> busy = {}, QObject *parent = nullptr);

    /// Where each of `room`'s buttons stands inside the card of `index`'s row at `rowRect`,
    /// in their order.
    [[nodiscard]] QList<std::pair<studio_cards::RoomAction, QRect>> buttonRects(
        const StudioRoom &room, const QRect &rowRect, const QModelIndex &index) const;

protected:
    [[nodiscard]] int recordHeight(const StudioRoom &room, int width) const override;
    void paintRecord(
        QPainter &painter, const QRect &content, const StudioRoom &room) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    [[nodiscard]] QPixmap roomBadge(const StudioRoom &room, qreal dpr) const;

    OnAction m_onAction;
    std::function<bool()> m_busy;
};

/// A lesson video of the studio: its picture, title, small grey line and badge.
class StudioVideoDelegate : public RecordCardDelegate<StudioVideo>
{
public:
    explicit StudioVideoDelegate(QObject *parent = nullptr);

protected:
    [[nodiscard]] int recordHeight(const StudioVideo &video, int width) const override;
    void paintRecord(
        QPainter &painter, const QRect &content, const StudioVideo &video) const override;

private:
    [[nodiscard]] QPixmap videoBadge(const StudioVideo &video, qreal dpr) const;
};
