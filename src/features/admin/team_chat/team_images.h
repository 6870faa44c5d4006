#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

/// The pictures of a chat's image messages: each fetched once, decoded under the reader's
/// allocation limit and kept while the chat is open. One that failed waits for retryFailed()
/// (the chat's next poll) and is then fetched again when its bubble is next painted.
class TeamImages : public QObject
{
    Q_OBJECT

public:
    using Fetch = std::function<QCoro::Task<QByteArray>(qint64 messageId)>;
    enum class State { unknown, loading, ready, failed };

    /// Decoded no larger than needed to cover this (two pixels per logical one).
    static constexpr QSize kCover { 440, 600 };

    explicit TeamImages(Fetch fetch, QObject *parent = nullptr);

    [[nodiscard]] State state(qint64 messageId) const;
    /// Null unless ready.
    [[nodiscard]] QImage image(qint64 messageId) const { return m_images.value(messageId); }
    /// Fetches the picture of `messageId` unless it was asked for before; safe while painting.
    void request(qint64 messageId);
    /// Lets every failed picture be asked for again.
    void retryFailed();
    /// Whether some picture is still to come (loading, or failed and waiting for a retry): its
    /// box shows a spinner meanwhile.
    [[nodiscard]] bool isWaiting() const { return !m_loading.isEmpty() || !m_failed.isEmpty(); }

Q_SIGNALS:
    void changed(qint64 messageId);
    void waitingChanged(bool waiting);

private:
    static QCoro::Task<> load(QPointer<TeamImages> self, Fetch fetch, qint64 messageId);
    void settle(qint64 messageId, const QImage &image);
    /// Runs `change` and tells whether that started or ended the waiting.
    template <typename F> void tracked(F change);

    Fetch m_fetch;
    QHash<qint64, QImage> m_images;
    QSet<qint64> m_loading;
    QSet<qint64> m_failed;
};
