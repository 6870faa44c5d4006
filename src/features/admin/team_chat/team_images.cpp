/*
 * Moves each picture's id from loading to ready or failed, holding it in at most one of the three
 * containers. request() starts a load, settle() records its outcome, and retryFailed() makes
 * failed ids unknown again so that the next paint can request them.
 */
#include "features/admin/team_chat/team_images.h"

#include "core/log.h"
#include "features/kit/chat_attachment.h"

#include <QTimer>

TeamImages::TeamImages(Fetch fetch, QObject *parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
{ }

TeamImages::State TeamImages::state(qint64 messageId) const
{
    if (m_images.contains(messageId)) {
        return State::ready;
    }
    if (m_loading.contains(messageId)) {
        return State::loading;
    }
    return m_failed.contains(messageId) ? State::failed : State::unknown;
}

// Compares the state before and after, so an id going from loading to failed sends no signal: the
// waiting goes on.
template <typename F> void TeamImages::tracked(F change)
{
    const bool before = isWaiting();
    change();
    if (isWaiting() != before) {
        Q_EMIT waitingChanged(!before);
    }
}

void TeamImages::request(qint64 messageId)
{
    if (state(messageId) != State::unknown) {
        return;
    }
    tracked([this, messageId] { m_loading.insert(messageId); });
    // Not from inside a paint event: the fetch starts on the next turn of the event loop.
    QTimer::singleShot(0, this, [this, messageId] { load(this, m_fetch, messageId); });
}

void TeamImages::retryFailed()
{
    // Copied because the set is emptied before its ids are announced.
    const QSet<qint64> failed = m_failed;
    tracked([this] { m_failed.clear(); });
    // Repainting the bubbles asks for them again.
    for (const qint64 messageId : failed) {
        Q_EMIT changed(messageId);
    }
}

// Static and holding its own copies, so it can finish after the object is gone. An exception
// leaves the image null, which settle() counts as failed.
QCoro::Task<> TeamImages::load(QPointer<TeamImages> self, Fetch fetch, qint64 messageId)
{
    QImage image;
    try {
        image = decodeChatImage(co_await fetch(messageId), kCover);
    } catch (const std::exception &error) {
        zLog() << "team chat picture failed: " << error.what();
    } catch (...) {
        zLog() << "team chat picture failed";
    }
    if (self) {
        self->settle(messageId, image);
    }
}

void TeamImages::settle(qint64 messageId, const QImage &image)
{
    tracked([&] {
        m_loading.remove(messageId);
        if (image.isNull()) {
            m_failed.insert(messageId);
        } else {
            m_images.insert(messageId, image);
        }
    });
    Q_EMIT changed(messageId);
}
