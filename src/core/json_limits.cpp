#include "core/json_limits.h"

#include <QString>
#include <simdjson.h>

namespace json {

// Brackets inside texts do not count; the parser judges whether the rest is well formed.
bool nestsTooDeep(std::string_view bytes)
{
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inText) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inText = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inText = true;
            break;
        case '[':
        case '{':
            if (++depth > kMaxDepth) {
                return true;
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

QByteArray screened(const QByteArray &bytes)
{
    if (simdjson::validate_utf8(bytes.constData(), std::size_t(bytes.size()))) {
        return bytes;
    }
    // Qt's decoder puts U+FFFD in place of every invalid sequence.
    return QString::fromUtf8(bytes).toUtf8();
}

} // namespace json
