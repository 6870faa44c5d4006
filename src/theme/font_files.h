#pragma once

#include <thread>

namespace font_files {

/// Sets up the application's font list on a thread of its own, leaving the web-font copies
/// (WOFF, WOFF2) of installed fonts out, so each font is read from its TrueType or OpenType
/// file. Reading the system's font configuration is a good part of a start; on its own thread it
/// overlaps the application object's set-up. Start it before the application object and wait
/// for it before anything uses fonts.
class FontListSetUp
{
public:
    FontListSetUp();
    ~FontListSetUp();
    FontListSetUp(const FontListSetUp &) = delete;
    FontListSetUp &operator=(const FontListSetUp &) = delete;

    void wait();

private:
    std::thread m_thread;
};

} // namespace font_files
