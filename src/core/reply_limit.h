#pragma once

#include <QtGlobal>

class QNetworkReply;

/// Ends `reply` as soon as its body is known to pass `most` bytes (by its announced length or
/// by what has arrived), so a hostile server cannot fill memory; replySizePassed then tells.
void limitReplySize(QNetworkReply *reply, qint64 most);
[[nodiscard]] bool replySizePassed(const QNetworkReply &reply);
