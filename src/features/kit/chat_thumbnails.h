#pragma once

#include "features/kit/chat_attachment.h"

#include <QCache>
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>

class ChatFileCache;

/// The pictures of the chat's bubbles, decoded from the attachment cache as their rows are
/// painted and kept (within a budget) so scrolling back costs no decoding.
///
/// A picture's state only changes through changed(), so the rows' heights stay in step with
/// what the view has laid out.
class ChatThumbnails : public QObject
{
    Q_OBJECT

public:
    using State = ChatAttachmentView::State;

    explicit ChatThumbnails(ChatFileCache &files, QObject *parent = nullptr);

    [[nodiscard]] State state(qint64 id) const;
    /// The decoded picture; null while it is not in memory.
    [[nodiscard]] QImage image(qint64 id) const;
    /// Asks for the picture of `id`, decoded to cover `cover` device pixels; safe to call
    /// while painting (the work starts on the next turn of the event loop). A failure held
    /// longer than the cache's retry wait is tried again.
    void request(qint64 id, QSize cover);
    /// Pictures being fetched or decoded.
    [[nodiscard]] bool isBusy() const { return !m_pending.isEmpty(); }

Q_SIGNALS:
    void changed(qint64 id);
    /// Pictures started or stopped being fetched or decoded (loading indicators turn).
    void busyChanged(bool busy);

private:
    static QCoro::Task<> load(
        QPointer<ChatThumbnails> self, ChatFileCache &files, qint64 id, QSize cover);
    void settle(qint64 id, const QImage &image, bool fetchFailed);

    ChatFileCache &m_files;
    QCache<qint64, QImage> m_images;
    /// Decoded once: they keep their full height while out of memory.
    QSet<qint64> m_decoded;
    QSet<qint64> m_undecodable;
    QHash<qint64, QDeadlineTimer> m_fetchFailures;
    QSet<qint64> m_pending;
};
