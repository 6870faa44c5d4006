/*
 * Serves attachment bytes by message id from memory, from a fetch already running or from a new
 * request. start() registers a shared Fetch and launches run(), which awaits the repository and
 * passes the outcome to finish(). That moves the id from the in-flight map to the held bytes or
 * the failures and emits settled(), after which the Fetch's own signal wakes those waiting in
 * bytes().
 */
#include "features/kit/chat_file_cache.h"

#include "core/await_signal.h"
#include "data/member/chat_repository.h"
#include "features/kit/chat_temp_files.h"

#include <QPointer>

const ServiceProvider<ChatFileCache> chatFileProvider([](ProviderContainer &c) {
    // The first use of attachments in this process: copies left by earlier runs can go.
    removeStaleChatTempDirs();
    return std::make_unique<ChatFileCache>(c.read(chatRepositoryProvider));
});

/// One fetch in flight, awaited by everyone who asks for the same id meanwhile.
class ChatFileCache::Fetch : public QObject
{
    Q_OBJECT

public:
    bool done = false;
    QByteArray bytes;
    std::exception_ptr error;

Q_SIGNALS:
    void finished();
};

ChatFileCache::ChatFileCache(ChatRepository &repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_bytes(kDefaultLimit)
{ }

ChatFileCache::~ChatFileCache() = default;

QCoro::Task<QByteArray> ChatFileCache::bytes(qint64 id)
{
    if (const QByteArray *held = m_bytes.object(id)) {
        co_return QByteArray(*held);
    }
    if (hasFailed(id)) {
        std::rethrow_exception(m_failures.value(id).error);
    }
    // This shared pointer keeps the Fetch alive for the waiter after finish() has dropped it from
    // the map.
    std::shared_ptr<Fetch> fetch = m_inFlight.value(id);
    if (!fetch) {
        fetch = start(id);
    }
    // A fetch can end inside start() without suspending; its signal has then already gone out and
    // waiting for it would miss it.
    if (!fetch->done) {
        co_await awaitSignal(fetch.get(), &Fetch::finished);
    }
    if (fetch->error) {
        std::rethrow_exception(fetch->error);
    }
    co_return QByteArray(fetch->bytes);
}

void ChatFileCache::prefetch(qint64 id)
{
    if (!m_bytes.contains(id) && !hasFailed(id) && !m_inFlight.contains(id)) {
        start(id);
    }
}

std::optional<QByteArray> ChatFileCache::cached(qint64 id)
{
    if (const QByteArray *held = m_bytes.object(id)) {
        return *held;
    }
    return std::nullopt;
}

bool ChatFileCache::isFetching(qint64 id) const
{
    return m_inFlight.contains(id);
}

bool ChatFileCache::hasFailed(qint64 id) const
{
    const auto it = m_failures.constFind(id);
    return it != m_failures.constEnd() && !it->until.hasExpired();
}

std::shared_ptr<ChatFileCache::Fetch> ChatFileCache::start(qint64 id)
{
    auto fetch = std::make_shared<Fetch>();
    // Registered before run(), which may finish at once: inserting afterwards would leave an ended
    // fetch in the map.
    m_inFlight.insert(id, fetch);
    run(this, m_repository, id, fetch);
    return fetch;
}

// Static and holding a QPointer because the cache may be destroyed during the await; the waiters
// are still woken then.
QCoro::Task<> ChatFileCache::run(QPointer<ChatFileCache> self, ChatRepository &repository,
    qint64 id, std::shared_ptr<Fetch> fetch)
{
    try {
        fetch->bytes = co_await repository.file(id);
    } catch (...) {
        fetch->error = std::current_exception();
    }
    fetch->done = true;
    // The maps are updated before the waiters resume, so one that asks again finds the result and
    // not the old fetch.
    if (self) {
        self->finish(id, *fetch);
    }
    Q_EMIT fetch->finished();
}

void ChatFileCache::finish(qint64 id, const Fetch &fetch)
{
    m_inFlight.remove(id);
    if (fetch.error) {
        m_failures.insert(id, { fetch.error, QDeadlineTimer(m_retryAfter) });
    } else {
        m_failures.remove(id);
        // A file larger than the whole budget is handed out but not kept.
        m_bytes.insert(id, new QByteArray(fetch.bytes), fetch.bytes.size());
    }
    Q_EMIT settled(id);
}

#include "chat_file_cache.moc"
