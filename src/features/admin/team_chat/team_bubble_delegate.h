#pragma once

#include "models/admin/team_chat.h"

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

class QListView;
class TeamImages;

/// Paints each message of a team chat as a bubble: one's own at the right on the primary
/// colour, the colleagues' at the left on white; the author's name, the picture or file, the
/// text (in italics once deleted) and the time with " · edited". A picture still to come shows
/// a spinner in its box, turned to the clock's angle: its view repaints to turn it. Rows hold
/// TeamMessage records (RecordListModel).
class TeamBubbleDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRadius = 12;
    static constexpr int kImageWidth = 220;
    static constexpr int kImageBoxHeight = 120;
    static constexpr int kImageMaxHeight = 300;

    TeamBubbleDelegate(QListView *view, TeamImages &images);

    [[nodiscard]] QSize sizeHint(
        const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

    /// The bubble of a row, in the row's coordinates.
    [[nodiscard]] QRect bubbleRect(const QModelIndex &index) const;
    /// The last line: the time, and " · edited" after it for an edited message.
    [[nodiscard]] static QString footerOf(const TeamMessage &message);
    /// What a file message that is not a picture shows.
    [[nodiscard]] static QString fileLabelOf(const TeamMessage &message);

private:
    struct Layout
    {
        QRect bubble;
        QRect sender;
        QRect image;
        QRect file;
        QRect body;
        QRect footer;
    };

    [[nodiscard]] Layout layoutOf(const TeamMessage &message) const;
    [[nodiscard]] QSize imageSize(const TeamMessage &message, int maxWidth) const;
    [[nodiscard]] QFont bodyFont(const TeamMessage &message) const;

    QListView *m_view;
    TeamImages &m_images;
    QFont m_senderFont;
    QFont m_bodyFont;
    QFont m_smallFont;
    mutable QHash<qint64, QPixmap> m_covers;
};
