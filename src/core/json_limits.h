#pragma once

// What a reply may be before it is parsed. A broken or hostile server must not be able to
// overflow the stack with nesting or slip bytes that are not text into a record's strings.

#include <QByteArray>
#include <string_view>

namespace json {

/// The deepest nesting of lists and objects a reply may have: the parser fails a deeper one.
inline constexpr int kMaxDepth = 256;

/// `bytes` as the parser takes them: invalid UTF-8 replaced by U+FFFD (the same bytes, not a
/// copy, when there is none).
[[nodiscard]] QByteArray screened(const QByteArray &bytes);

/// Whether lists and objects open deeper than kMaxDepth anywhere in `bytes`, well formed or
/// not: tells a reply the parser failed for its nesting.
[[nodiscard]] bool nestsTooDeep(std::string_view bytes);

} // namespace json
