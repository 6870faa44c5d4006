#include "core/media/engine/ffi/ffi_library.h"

#include "core/config.h"
#include "core/log.h"
#include "core/media/engine/ffi/ffi_client.h"
#include "core/media/media_room.h"

#include <QMetaObject>

#include <cstdint>
#include <dlfcn.h>
#include <mutex>

namespace media_engine {

struct FfiLibrary::Entry
{
    using Callback = void (*)(const std::uint8_t *, std::size_t);
    void (*initialize)(Callback, bool, const char *, const char *) = nullptr;
    std::uint64_t (*request)(
        const std::uint8_t *, std::size_t, const std::uint8_t **, std::size_t *)
        = nullptr;
    bool (*dropHandle)(std::uint64_t) = nullptr;
    void (*dispose)() = nullptr;
};

namespace ffi_library {

// Where the library's threads hand their events over; they call at any time, hence the lock.
std::mutex g_routeMutex;
FfiClient *g_routeClient = nullptr;
bool g_alive = false;

void onLibraryEvent(const std::uint8_t *data, std::size_t size)
{
    // On one of the library's threads: copy the bytes and queue them for the client's thread.
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::lock_guard lock(g_routeMutex);
    if (FfiClient *client = g_routeClient) {
        QMetaObject::invokeMethod(
            client, [client, bytes] { client->deliver(bytes); }, Qt::QueuedConnection);
    }
}

template <typename Function> bool resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

/// Loaded once per process (the library cannot be unloaded); nothing when it cannot be.
const FfiLibrary::Entry *entry()
{
    static FfiLibrary::Entry loaded;
    static bool tried = false;
    static bool ok = false;
    if (tried) {
        return ok ? &loaded : nullptr;
    }
    tried = true;
    // The stubs go first and into the global scope, where the library's Node imports find them.
    if (!dlopen(ZELQA_MEDIA_DIR "/" ZELQA_MEDIA_STUBS_NAME, RTLD_NOW | RTLD_GLOBAL)) {
        zLog() << "media: " << dlerror();
        return nullptr;
    }
    void *library = dlopen(ZELQA_MEDIA_DIR "/" ZELQA_MEDIA_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        zLog() << "media: " << dlerror();
        return nullptr;
    }
    ok = resolve(library, "livekit_ffi_initialize", loaded.initialize)
        && resolve(library, "livekit_ffi_request", loaded.request)
        && resolve(library, "livekit_ffi_drop_handle", loaded.dropHandle)
        && resolve(library, "livekit_ffi_dispose", loaded.dispose);
    if (!ok) {
        zLog() << "media: the media library lacks an entry point";
    }
    return ok ? &loaded : nullptr;
}

} // namespace ffi_library

std::unique_ptr<FfiLibrary> FfiLibrary::load(FfiClient *client)
{
    const Entry *found = ffi_library::entry();
    if (!found) {
        throw MediaRoomError("The media library could not be loaded.");
    }
    {
        const std::lock_guard lock(ffi_library::g_routeMutex);
        if (ffi_library::g_alive) {
            throw MediaRoomError("The media library is already in use.");
        }
        ffi_library::g_alive = true;
        ffi_library::g_routeClient = client;
    }
    const QByteArray version = AppConfig::version().toUtf8();
    // Its log comes to us as events, so that nothing it writes escapes our filter.
    found->initialize(&ffi_library::onLibraryEvent, true, "cpp", version.constData());
    return std::unique_ptr<FfiLibrary>(new FfiLibrary(found));
}

FfiLibrary::FfiLibrary(const Entry *entry)
    : m_entry(entry)
{ }

FfiLibrary::~FfiLibrary()
{
    {
        const std::lock_guard lock(ffi_library::g_routeMutex);
        ffi_library::g_routeClient = nullptr;
    }
    m_entry->dispose();
    const std::lock_guard lock(ffi_library::g_routeMutex);
    ffi_library::g_alive = false;
}

QByteArray FfiLibrary::request(const QByteArray &request)
{
    const std::uint8_t *data = nullptr;
    std::size_t size = 0;
    const std::uint64_t answer
        = m_entry->request(reinterpret_cast<const std::uint8_t *>(request.constData()),
            std::size_t(request.size()), &data, &size);
    if (answer == 0 || !data) {
        throw MediaRoomError("The media library refused a request.");
    }
    QByteArray response(reinterpret_cast<const char *>(data), qsizetype(size));
    m_entry->dropHandle(answer);
    return response;
}

void FfiLibrary::dropHandle(quint64 id)
{
    m_entry->dropHandle(id);
}

} // namespace media_engine
