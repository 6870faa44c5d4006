#pragma once

#include <QPointer>
#include <QtGlobal>

namespace media_engine {

class FfiClient;

/// Owns one handle of the media library and drops it exactly once: when it is reset, replaced
/// or destroyed. Moves hand the ownership on.
class FfiHandle
{
public:
    FfiHandle() = default;
    FfiHandle(FfiClient *client, quint64 id);
    FfiHandle(FfiHandle &&other) noexcept;
    FfiHandle &operator=(FfiHandle &&other) noexcept;
    FfiHandle(const FfiHandle &) = delete;
    FfiHandle &operator=(const FfiHandle &) = delete;
    ~FfiHandle();

    [[nodiscard]] quint64 id() const noexcept { return m_id; }
    [[nodiscard]] explicit operator bool() const noexcept { return m_id != 0; }
    void reset();

    /// Handles owned right now, in the whole process.
    [[nodiscard]] static int liveCount() noexcept;

private:
    QPointer<FfiClient> m_client;
    quint64 m_id = 0;
};

} // namespace media_engine
