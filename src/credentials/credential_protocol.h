#pragma once

#include <QtGlobal>

/// What the client and its credential helper agree on. One run of the helper is one store
/// operation: `zelqa-credentials read|write|remove SERVICE KEY`. The secret itself never goes on
/// the command line: a write takes it on standard input, a found read gives it on standard
/// output, both as UTF-8 exactly as stored.
namespace credential_protocol {

inline constexpr char kProgram[] = "zelqa-credentials";

inline constexpr char kRead[] = "read";
inline constexpr char kWrite[] = "write";
inline constexpr char kRemove[] = "remove";

// Exit codes. A failure's text (the store's own words, never the secret) is on standard error.
inline constexpr int kDone = 0;
inline constexpr int kNotFound = 1;
inline constexpr int kFailed = 2;
inline constexpr int kRefused = 64;

inline constexpr qsizetype kMaxSecret = 64 * 1024;
inline constexpr qsizetype kMaxName = 256;
inline constexpr qsizetype kMaxErrorText = 2048;

} // namespace credential_protocol
