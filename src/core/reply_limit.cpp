#include "core/reply_limit.h"

#include <QNetworkReply>

namespace {
// Set on a reply that passed its limit; it fails whatever arrived.
constexpr char kPassed[] = "zelqaTooLarge";
} // namespace

void limitReplySize(QNetworkReply *reply, qint64 most)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
        [reply, most](qint64 received, qint64 total) {
            if ((received > most || total > most) && !replySizePassed(*reply)) {
                reply->setProperty(kPassed, true);
                // Queued: aborting finishes the reply, which this signal must not see.
                QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
            }
        });
}

bool replySizePassed(const QNetworkReply &reply)
{
    return reply.property(kPassed).toBool();
}
