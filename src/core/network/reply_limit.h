#pragma once

#include <QtGlobal>

class QNetworkReply;

/// Holds `reply` to `most` bytes of body, so a hostile server cannot fill memory: it is ended
/// as soon as it is known to pass them (by its announced length or by what has arrived).
void limitReplySize(QNetworkReply *reply, qint64 most);
/// True when the reply passed its limit while it arrived, or once decompressed (progress counts
/// the bytes on the wire). Ask before reading the body.
[[nodiscard]] bool replySizePassed(const QNetworkReply &reply);
