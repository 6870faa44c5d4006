#include "core/loadable_module.h"

#include "core/log.h"

#include <QCoreApplication>
#include <QLibrary>

namespace loadable_module {

QFunctionPointer resolve(const char *fileName, const char *entry, bool shareSymbols)
{
    // Beside the executable, never from a path that anything outside could choose.
    QLibrary library(
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(fileName));
    if (shareSymbols) {
        library.setLoadHints(QLibrary::ExportExternalSymbolsHint);
    }
    const QFunctionPointer resolved = library.resolve(entry);
    if (!resolved) {
        zLog() << "Module " << fileName << " not loaded: " << library.errorString();
    }
    return resolved;
}

} // namespace loadable_module
