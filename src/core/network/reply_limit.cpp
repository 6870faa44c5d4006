#include "core/network/reply_limit.h"

#include <QNetworkReply>

namespace {
// Set on a reply with a limit: the limit, and whether it was passed while arriving.
constexpr char kLimit[] = "zelqaReplyLimit";
constexpr char kPassed[] = "zelqaTooLarge";
} // namespace

void limitReplySize(QNetworkReply *reply, qint64 most)
{
    reply->setProperty(kLimit, most);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
        [reply, most](qint64 received, qint64 total) {
            if ((received > most || total > most) && !reply->property(kPassed).toBool()) {
                reply->setProperty(kPassed, true);
                // Queued: aborting finishes the reply, which this signal must not see.
                QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
            }
        });
}

bool replySizePassed(const QNetworkReply &reply)
{
    const QVariant most = reply.property(kLimit);
    return reply.property(kPassed).toBool()
        || (most.isValid() && reply.bytesAvailable() > most.toLongLong());
}
