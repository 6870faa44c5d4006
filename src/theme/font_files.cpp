#include "theme/font_files.h"

#include <fontconfig/fontconfig.h>

namespace font_files {

namespace {

// A font installed in both forms (the icon font is) may otherwise be drawn from its WOFF2
// copy, which FreeType unpacks into memory at every start (some 350 KB for the icon font),
// where a TrueType file is only mapped.
void loadFontListWithoutWebFonts()
{
    static const char kRejectWebFonts[] = "<?xml version=\"1.0\"?><fontconfig><selectfont>"
                                          "<rejectfont><glob>*.woff</glob><glob>*.woff2</glob>"
                                          "</rejectfont></selectfont></fontconfig>";
    FcConfig *config = FcInitLoadConfig();
    if (!config) {
        return; // fontconfig then sets itself up as usual
    }
    if (FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8 *>(kRejectWebFonts), FcTrue)
        && FcConfigBuildFonts(config)) {
        FcConfigSetCurrent(config); // takes its own reference
    }
    FcConfigDestroy(config);
}

} // namespace

FontListSetUp::FontListSetUp()
    : m_thread(&loadFontListWithoutWebFonts)
{ }

FontListSetUp::~FontListSetUp()
{
    wait();
}

void FontListSetUp::wait()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace font_files
