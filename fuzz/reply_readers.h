#pragma once

// What every fuzz target does with a parsed reply: hand it to each reader of its family the
// way the repositories do. A reader may refuse the reply with JsonParseError; anything else
// (another exception, a crash, a sanitizer report) reaches the fuzzer as a finding.

#include "core/json.h"
#include "data/admin/admin_repository.h"

#include <nlohmann/json.hpp>
#include <optional>

/// Defined by each target: reads `reply` with every record reader of its family.
void readReply(JsonView reply);

namespace fuzz {

template <typename Read> void attempt(Read read)
{
    try {
        read();
    } catch (const JsonParseError &) {
        // The project's refusal of a reply of the wrong shape.
    }
}

/// `read` on the reply and on its "data", the two values repositories hand to readers.
template <typename Read> void onReplyAndData(JsonView reply, Read read)
{
    attempt([&] { read(reply); });
    if (const std::optional<JsonView> data = reply.find("data")) {
        attempt([&] { read(*data); });
    }
}

template <typename T> void readRecord(JsonView reply)
{
    onReplyAndData(reply, [](JsonView value) { (void)T::fromJson(value); });
    attempt([&] { (void)json::dataRecord<T>(reply); });
    attempt([&] { (void)json::dataListOf<T>(reply); });
}

/// Each record as a whole reply, as {"data": {...}} and as {"data": [...]}, and the paging as
/// the member's and the admin's lists read it.
template <typename... Records> void readRecords(JsonView reply)
{
    (readRecord<Records>(reply), ...);
    attempt([&] { (void)json::pageMeta(reply); });
    attempt([&] {
        qint64 current = 0;
        qint64 last = 0;
        std::optional<qint64> total;
        admin_data::readPaging(reply, 2, current, last, total);
    });
}

} // namespace fuzz
