#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace media_engine {

/// The media library's two synchronous calls. The loaded library is the real one; tests answer
/// in its place.
class FfiTransport
{
public:
    virtual ~FfiTransport() = default;
    /// A serialized request in, its serialized response out. Throws MediaRoomError when the
    /// library refuses the request.
    virtual QByteArray request(const QByteArray &request) = 0;
    virtual void dropHandle(quint64 id) = 0;
};

} // namespace media_engine
