#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

/// The proof pictures of one review page by path, each fetched once: the page makes its proof
/// cards again with every reload of the payment, and a new card finds the bytes here. A card
/// made while its proof is on the way waits for that one fetch. A failed fetch is not kept:
/// the next card asks again.
class ProofBytes : public QObject
{
    Q_OBJECT

public:
    /// Fetches the bytes at `path` from the server.
    using Fetch = std::function<QCoro::Task<QByteArray>(QString path)>;

    /// Fetches through the admin repository of the running application.
    explicit ProofBytes(QObject *parent = nullptr);
    ProofBytes(Fetch fetch, QObject *parent = nullptr);

    /// The bytes at `path`: kept ones at once, else those of the one fetch for it. Fails as
    /// the fetch does.
    QCoro::Task<QByteArray> bytes(QString path);

Q_SIGNALS:
    /// A fetch of `path` ended, either way.
    void fetched(const QString &path);

private:
    Fetch m_fetch;
    QHash<QString, QByteArray> m_kept;
    QSet<QString> m_fetching;
};
