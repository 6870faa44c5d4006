/*
 * Hands out proof bytes by path and lets cards that ask for the same path share one fetch. A
 * caller waits while the path is in m_fetching, then looks in m_kept, and fetches by itself if
 * nothing is there. The object may be destroyed during any wait, so members are reached through a
 * QPointer that is checked again afterwards.
 */
#include "features/admin/payments/proof_bytes.h"

#include "core/await_signal.h"
#include "data/admin/admin_repository.h"

#include <QPointer>

ProofBytes::ProofBytes(QObject *parent)
    : ProofBytes(
        [](QString path) {
            return providers().read(adminRepositoryProvider).proofBytes(std::move(path));
        },
        parent)
{ }

ProofBytes::ProofBytes(Fetch fetch, QObject *parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
{ }

QCoro::Task<QByteArray> ProofBytes::bytes(QString path)
{
    const QPointer<ProofBytes> self(this);
    // Another card's fetch of the same proof: its end tells whether the bytes came.
    while (self && self->m_fetching.contains(path)) {
        // The signal comes for every path, so the loop checks again whether this one has ended.
        // After a failed fetch the path is in neither container, and the first waiter to go on
        // starts a new fetch.
        co_await awaitSignal(self.data(), &ProofBytes::fetched);
    }
    if (!self) {
        co_return QByteArray(); // the page went; no card is left to show them
    }
    if (const auto kept = self->m_kept.constFind(path); kept != self->m_kept.constEnd()) {
        co_return *kept;
    }
    self->m_fetching.insert(path);
    // A copy in the coroutine's frame: the function must live on while its task runs, even if this
    // object is deleted.
    const Fetch fetch = self->m_fetch;
    QByteArray bytes;
    try {
        bytes = co_await fetch(path);
    } catch (...) {
        if (self) {
            // Removed before the signal, or a waiter woken by it would still find the path and
            // wait again.
            self->m_fetching.remove(path);
            Q_EMIT self->fetched(path);
        }
        throw;
    }
    if (self) {
        // The bytes are stored before the signal too, so that a woken waiter finds them and does
        // not fetch again.
        self->m_kept.insert(path, bytes);
        self->m_fetching.remove(path);
        Q_EMIT self->fetched(path);
    }
    co_return bytes;
}
