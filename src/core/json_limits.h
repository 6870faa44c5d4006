#pragma once

// What a reply may be before it is parsed. A broken or hostile server must not be able to
// overflow the stack with nesting or slip bytes that are not text into a record's strings.

#include <QByteArray>

namespace json {

/// The deepest nesting of lists and objects a reply may have.
inline constexpr int kMaxDepth = 256;

/// `bytes` as the parser takes them: invalid UTF-8 replaced by U+FFFD (the same bytes, not a
/// copy, when there is none). Throws JsonParseError when lists and objects nest deeper than
/// kMaxDepth.
[[nodiscard]] QByteArray screened(const QByteArray &bytes);

} // namespace json
