/*
 * Decodes attachment pictures on demand and remembers how each id ended. request() marks an id
 * pending and queues load(), which awaits the bytes from the file cache and hands the decoded
 * image to settle(); there the id leaves the pending set and is recorded as decoded, undecodable
 * or failed.
 */
#include "features/kit/chat_thumbnails.h"

#include "features/kit/chat_file_cache.h"

#include <QTimer>

namespace {
// In kilobytes: about a hundred bubble-wide pictures.
constexpr qsizetype kBudgetKb = 48 * 1024;
} // namespace

ChatThumbnails::ChatThumbnails(ChatFileCache &files, QObject *parent)
    : QObject(parent)
    , m_files(files)
    , m_images(kBudgetKb)
{ }

ChatThumbnails::State ChatThumbnails::state(qint64 id) const
{
    if (m_undecodable.contains(id) || m_fetchFailures.contains(id)) {
        return State::Failed;
    }
    return m_decoded.contains(id) ? State::Ready : State::Loading;
}

QImage ChatThumbnails::image(qint64 id) const
{
    const QImage *image = m_images.object(id);
    return image ? *image : QImage();
}

void ChatThumbnails::request(qint64 id, QSize cover)
{
    // A picture dropped from m_images passes this check although m_decoded still lists it, so it
    // is loaded again.
    if (m_pending.contains(id) || m_undecodable.contains(id) || m_images.contains(id)) {
        return;
    }
    if (const auto failed = m_fetchFailures.constFind(id); failed != m_fetchFailures.constEnd()) {
        if (!failed->hasExpired()) {
            return;
        }
        m_fetchFailures.erase(failed);
        // Erasing the failure changes what state() returns; the signal is deferred because this
        // may run during a paint.
        QTimer::singleShot(0, this, [this, id] { Q_EMIT changed(id); });
    }
    m_pending.insert(id);
    if (m_pending.size() == 1) {
        QTimer::singleShot(0, this, [this] { Q_EMIT busyChanged(isBusy()); });
    }
    QTimer::singleShot(0, this, [this, id, cover] { load(this, m_files, id, cover); });
}

QCoro::Task<> ChatThumbnails::load(
    QPointer<ChatThumbnails> self, ChatFileCache &files, qint64 id, QSize cover)
{
    QByteArray bytes;
    bool failed = false;
    try {
        bytes = co_await files.bytes(id);
    } catch (...) {
        failed = true;
    }
    if (self) {
        self->settle(id, failed ? QImage() : decodeChatImage(bytes, cover), failed);
    }
}

void ChatThumbnails::settle(qint64 id, const QImage &image, bool fetchFailed)
{
    m_pending.remove(id);
    // A failed fetch gets a deadline and can be retried, while an undecodable file is never
    // requested again.
    if (fetchFailed) {
        m_fetchFailures.insert(id, QDeadlineTimer(m_files.retryAfter()));
    } else if (image.isNull()) {
        m_undecodable.insert(id);
    } else {
        m_decoded.insert(id);
        // The cost is in kilobytes like the budget, and at least 1 so that tiny pictures still
        // count.
        m_images.insert(id, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    Q_EMIT changed(id);
    if (m_pending.isEmpty()) {
        Q_EMIT busyChanged(false);
    }
}
