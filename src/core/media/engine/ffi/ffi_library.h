#pragma once

#include "core/media/engine/ffi/ffi_transport.h"

#include <memory>

namespace media_engine {

class FfiClient;

/// The media library, loaded into the process and initialised. Its events reach `client` on
/// the client's thread, in the order the library sent them. One may live at a time; dropping
/// it disposes the library, after which no more events arrive.
class FfiLibrary final : public FfiTransport
{
public:
    /// Throws MediaRoomError when the library cannot be loaded or another one is alive.
    static std::unique_ptr<FfiLibrary> load(FfiClient *client);
    ~FfiLibrary() override;

    QByteArray request(const QByteArray &request) override;
    void dropHandle(quint64 id) override;

    struct Entry;

private:
    explicit FfiLibrary(const Entry *entry);
    const Entry *m_entry;
};

} // namespace media_engine
