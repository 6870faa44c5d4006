#pragma once

#include "core/providers/provider_container.h"

#include <QByteArray>
#include <QCache>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <chrono>
#include <exception>
#include <memory>

class ChatRepository;

/// The bytes of chat attachments, shared by the bubbles, the image viewer and the player.
///
/// Keeps at most limit() bytes, dropping the least recently used files first. There is at most
/// one fetch in flight per message id; a failed fetch is held (and repeated to every asker
/// without a request) until retryAfter() has passed.
class ChatFileCache : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kDefaultLimit = 64LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds kDefaultRetryAfter { std::chrono::minutes(1) };

    explicit ChatFileCache(ChatRepository &repository, QObject *parent = nullptr);
    ~ChatFileCache() override;

    /// The file of message `id`: from memory, from the fetch in flight, or one new fetch.
    /// Fails with the fetch's ApiException.
    QCoro::Task<QByteArray> bytes(qint64 id);
    /// Starts a fetch for `id` unless its bytes are held, one is in flight, or a failure is
    /// held; settled() tells when it ends.
    void prefetch(qint64 id);

    /// The held bytes, counted as a use; null when not held.
    [[nodiscard]] std::optional<QByteArray> cached(qint64 id);
    [[nodiscard]] bool isFetching(qint64 id) const;
    /// A failure is held for `id`: asking now fails again without a request.
    [[nodiscard]] bool hasFailed(qint64 id) const;
    /// Bytes held in memory.
    [[nodiscard]] qint64 totalBytes() const { return m_bytes.totalCost(); }

    [[nodiscard]] qint64 limit() const { return m_bytes.maxCost(); }
    void setLimit(qint64 bytes) { m_bytes.setMaxCost(bytes); }
    [[nodiscard]] std::chrono::milliseconds retryAfter() const { return m_retryAfter; }
    void setRetryAfter(std::chrono::milliseconds wait) { m_retryAfter = wait; }

Q_SIGNALS:
    /// A fetch for `id` ended, with bytes or with a failure.
    void settled(qint64 id);

private:
    class Fetch;
    struct Failure
    {
        std::exception_ptr error;
        QDeadlineTimer until;
    };

    std::shared_ptr<Fetch> start(qint64 id);
    static QCoro::Task<> run(QPointer<ChatFileCache> self, ChatRepository &repository, qint64 id,
        std::shared_ptr<Fetch> fetch);
    void finish(qint64 id, const Fetch &fetch);

    ChatRepository &m_repository;
    QCache<qint64, QByteArray> m_bytes;
    QHash<qint64, Failure> m_failures;
    QHash<qint64, std::shared_ptr<Fetch>> m_inFlight;
    std::chrono::milliseconds m_retryAfter = kDefaultRetryAfter;
};

/// The process's attachment cache.
extern const ServiceProvider<ChatFileCache> chatFileProvider;
