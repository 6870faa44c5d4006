/*
 * Ties one library handle to the lifetime of a C++ object: destruction and move assignment both go
 * through reset(), while id 0 marks an object that owns nothing and is not counted.
 */
#include "core/media/engine/ffi/ffi_handle.h"

#include "core/media/engine/ffi/ffi_client.h"

#include <utility>

namespace media_engine {

namespace ffi_handle {
// Handles live and die on the UI thread only.
int g_live = 0;
} // namespace ffi_handle

FfiHandle::FfiHandle(FfiClient *client, quint64 id)
    : m_client(client)
    , m_id(id)
{
    if (m_id != 0) {
        ++ffi_handle::g_live;
    }
}

// The count stays unchanged, because the moved-from object is left with id 0.
FfiHandle::FfiHandle(FfiHandle &&other) noexcept
    : m_client(std::move(other.m_client))
    , m_id(std::exchange(other.m_id, 0))
{ }

FfiHandle &FfiHandle::operator=(FfiHandle &&other) noexcept
{
    if (this != &other) {
        reset();
        m_client = std::move(other.m_client);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

FfiHandle::~FfiHandle()
{
    reset();
}

void FfiHandle::reset()
{
    if (m_id == 0) {
        return;
    }
    --ffi_handle::g_live;
    // Null once the client is destroyed; the count falls all the same.
    if (m_client) {
        m_client->dropHandle(m_id);
    }
    m_id = 0;
}

int FfiHandle::liveCount() noexcept
{
    return ffi_handle::g_live;
}

} // namespace media_engine
