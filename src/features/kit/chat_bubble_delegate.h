#pragma once

#include "features/kit/chat_attachment.h"

#include <QHash>
#include <QStyledItemDelegate>

class ChatThumbnails;
class QListView;

/// Paints each message of the chat list as a bubble: the member's own at the right on the
/// primary colour, support's at the left on white; the attachment, the text and the time
/// inside. Clicking an attachment reports attachmentActivated().
class ChatBubbleDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRadius = 12;
    static constexpr int kTailRadius = 2;

    /// The member's view: the member's messages are their own, files are shown.
    ChatBubbleDelegate(QListView *view, ChatThumbnails &thumbnails);
    /// The support team's view of a conversation: the team's messages are its own; a file is
    /// not shown, only the message's text and time.
    explicit ChatBubbleDelegate(QListView *view);

    [[nodiscard]] QSize sizeHint(
        const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

    /// The bubble and the attachment of a row, in the row's coordinates.
    [[nodiscard]] QRect bubbleRect(const QModelIndex &index) const;
    [[nodiscard]] QRect attachmentRect(const QModelIndex &index) const;

    /// Turns the loading indicators (0..359).
    void setSpin(int spin) { m_spin = spin; }

Q_SIGNALS:
    void attachmentActivated(const QModelIndex &index);

private:
    struct Layout
    {
        QRect bubble;
        QRect attachment; // null without a file
        QRect text; // null when no text line is shown
        QRect time; // null without a time
        int wrapWidth = 0; // the width texts were measured and wrap at
        ChatAttachmentView::State state = ChatAttachmentView::State::Ready;
    };
    struct Measured
    {
        int width = -1;
        QString body;
        QString time;
        QSize textSize;
        QSize timeSize;
    };

    [[nodiscard]] Layout layoutOf(const QModelIndex &index) const;
    [[nodiscard]] const Measured &measure(const ChatMessage &message, int contentWidth) const;
    /// The message sits on the right, in the primary colour.
    [[nodiscard]] bool isOwn(const ChatMessage &message) const;
    [[nodiscard]] bool showsFile(const ChatMessage &message) const;

    QListView *m_view;
    /// Null in the support team's view.
    ChatThumbnails *m_thumbnails;
    QFont m_bodyFont;
    QFont m_timeFont;
    mutable QHash<qint64, Measured> m_measured;
    int m_spin = 0;
};
