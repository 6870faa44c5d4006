#pragma once

#include <QtGlobal>

namespace loadable_module {

/// The function `entry` of the library `fileName` beside the executable; null when the library
/// or its entry cannot be loaded (logged). The library is never unloaded: what it made lives as
/// long as the application. `shareSymbols` lets libraries loaded later use its symbols.
[[nodiscard]] QFunctionPointer resolve(const char *fileName, const char *entry, bool shareSymbols);

/// A module's table of entry points: the one linked in (tests), or the module's own, loaded on
/// the first call of `get` (once, failure included).
template <typename Module> class Slot
{
public:
    Slot(const char *fileName, const char *entry, bool shareSymbols)
        : m_fileName(fileName)
        , m_entry(entry)
        , m_shareSymbols(shareSymbols)
    { }

    [[nodiscard]] const Module *get()
    {
        if (m_linked) {
            return m_linked;
        }
        if (!m_tried) {
            m_tried = true;
            const auto entry = reinterpret_cast<const Module *(*)()>(
                resolve(m_fileName, m_entry, m_shareSymbols));
            m_loaded = entry ? entry() : nullptr;
        }
        return m_loaded;
    }

    /// Whether `get` answers without loading: linked, or loaded (or failed) before.
    [[nodiscard]] bool isSettled() const { return m_linked || m_tried; }

    void useLinked(const Module *linked) { m_linked = linked; }

private:
    const char *m_fileName;
    const char *m_entry;
    bool m_shareSymbols;
    bool m_tried = false;
    const Module *m_loaded = nullptr;
    const Module *m_linked = nullptr;
};

} // namespace loadable_module
