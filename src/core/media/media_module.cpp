#include "core/media/media_module.h"

#include "core/log.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

const MediaModule *&linkedModule()
{
    static const MediaModule *linked = nullptr;
    return linked;
}

const MediaModule *loadModule()
{
    // Beside the executable, never from a path that anything outside could choose.
    QLibrary library(
        QCoreApplication::applicationDirPath() + QStringLiteral("/libzelqa_media_module.so"));
    const auto entry = reinterpret_cast<decltype(&zelqa_media_module)>(
        library.resolve("zelqa_media_module"));
    if (!entry) {
        zLog() << "Media module not loaded: " << library.errorString();
        return nullptr;
    }
    // Never unloaded: its players and rooms live as long as the application.
    return entry();
}

} // namespace

namespace media_module {

const MediaModule *get()
{
    if (const MediaModule *linked = linkedModule()) {
        return linked;
    }
    static const MediaModule *const loaded = loadModule();
    return loaded;
}

void useLinked(const MediaModule *linked)
{
    linkedModule() = linked;
}

} // namespace media_module
