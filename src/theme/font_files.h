#pragma once

namespace font_files {

/// Leaves the web-font copies (WOFF, WOFF2) of installed fonts out of the application's font
/// list, so each font is read from its TrueType or OpenType file. Call before anything uses
/// fonts (before the application object).
void skipWebFontCopies();

} // namespace font_files
