#include "reply_readers.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// The bytes as a reply body: through the one parse every reply takes, then to the readers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    JsonDocument reply;
    try {
        reply = json::parse(
            QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const JsonParseError &) {
        return 0;
    }
    readReply(reply);
    return 0;
}
