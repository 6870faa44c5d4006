#pragma once

// The record parse rules, written once and used by every `static T fromJson(JsonView)`.
//
// Records read a JsonView: the value of a parsed reply, or of a Json built by hand (tests,
// values kept by a screen), by the same rules. Only json_fwd.h is included, so a header that
// declares records stays free of nlohmann/json.hpp; a .cpp that builds Json includes it.
//
// The rules, for every helper taking (object, key):
// - missing and null are the same thing;
// - a present value of the wrong JSON type fails with JsonParseError (never an ApiException);
// - numbers are integer or real; a real read as an integer is truncated toward zero;
// - booleans never fail: true only for JSON true (isTrueOrOne also takes the number 1);
//   strictBool and optionalStrictBool are the exception, for records that take only true/false.

#include "core/json_fwd.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// A reply that is not the JSON or not the shape a record expects; names the offending key.
class JsonParseError : public std::runtime_error
{
public:
    /// `path` is the key (or "key[2].inner") at fault, empty for the document itself.
    JsonParseError(std::string path, std::string problem);

    [[nodiscard]] const std::string &path() const { return m_path; }
    [[nodiscard]] const std::string &problem() const { return m_problem; }

    /// The same failure seen from the enclosing value: "key" or "key[index]" is put in front.
    [[nodiscard]] JsonParseError inside(std::string_view key) const;
    [[nodiscard]] JsonParseError inside(std::string_view key, std::size_t index) const;

private:
    std::string m_path;
    std::string m_problem;
};

namespace json {

/// Decodes raw bytes; malformed input throws JsonParseError (the bytes are not quoted). Every
/// reply is read through here.
[[nodiscard]] JsonDocument parse(const QByteArray &bytes);

/// An owned Json of the value, in its key order, for code that keeps or edits it.
[[nodiscard]] Json tree(JsonView value);

/// The value itself when it is an object; anything else fails.
[[nodiscard]] JsonView object(JsonView value);

// --- numbers -------------------------------------------------------------------------------

/// A required number, integer or real truncated toward zero; missing, null or not a number fails.
[[nodiscard]] qint64 requiredInteger(JsonView obj, std::string_view key);
/// The record's "id" under the rule of requiredInteger.
[[nodiscard]] inline qint64 requiredId(JsonView obj)
{
    return requiredInteger(obj, "id");
}
[[nodiscard]] double requiredReal(JsonView obj, std::string_view key);

/// Missing or null gives `fallback`; a present non-number fails.
[[nodiscard]] qint64 integer(JsonView obj, std::string_view key, qint64 fallback = 0);
[[nodiscard]] std::optional<qint64> optionalInteger(JsonView obj, std::string_view key);
[[nodiscard]] double real(JsonView obj, std::string_view key, double fallback = 0.0);
[[nodiscard]] std::optional<double> optionalReal(JsonView obj, std::string_view key);

// --- text ----------------------------------------------------------------------------------

/// Missing or null gives `fallback` ("" or a fixed word); a present non-text fails.
[[nodiscard]] QString text(JsonView obj, std::string_view key, const QString &fallback = {});
[[nodiscard]] std::optional<QString> optionalText(JsonView obj, std::string_view key);
/// Must be present and a text (an empty text counts).
[[nodiscard]] QString requiredText(JsonView obj, std::string_view key);

/// The text form of any value: 5 → "5", 5.0 → "5.0", 5.25 → "5.25", texts as they are,
/// true/false → "true"/"false", null → "", objects and lists as compact JSON.
[[nodiscard]] QString textForm(JsonView value);
/// textForm of the key's value; missing gives "".
[[nodiscard]] QString textForm(JsonView obj, std::string_view key);
/// textForm of the key's value; nothing when missing or null.
[[nodiscard]] std::optional<QString> optionalTextForm(JsonView obj, std::string_view key);

// --- booleans (never fail) -----------------------------------------------------------------

/// True only for JSON true; missing or null gives `whenMissing`, any other value false.
[[nodiscard]] bool isTrue(JsonView obj, std::string_view key, bool whenMissing = false);
/// True for JSON true or the number 1 (1.0 included); false otherwise.
[[nodiscard]] bool isTrueOrOne(JsonView obj, std::string_view key);
/// True when the key holds any non-null value (even "" or false).
[[nodiscard]] bool isPresent(JsonView obj, std::string_view key);

// --- strict booleans (a present value must be true or false; 1 and 0 fail) -----------------

/// Missing or null gives `whenMissing`.
[[nodiscard]] bool strictBool(JsonView obj, std::string_view key, bool whenMissing = false);
/// Missing or null gives nothing: neither true nor false.
[[nodiscard]] std::optional<bool> optionalStrictBool(JsonView obj, std::string_view key);

// --- dates ---------------------------------------------------------------------------------

/// An ISO 8601 text as an instant in local time (a date alone: local midnight). Missing, null
/// or unreadable text gives nothing; a present non-text fails.
[[nodiscard]] std::optional<QDateTime> dateTime(JsonView obj, std::string_view key);
/// As dateTime, but a present value that is not a text gives nothing instead of failing.
[[nodiscard]] std::optional<QDateTime> lenientDateTime(JsonView obj, std::string_view key);
/// The calendar date written in an ISO 8601 text, never moved through a time zone.
[[nodiscard]] std::optional<QDate> date(JsonView obj, std::string_view key);

// --- nested values -------------------------------------------------------------------------

/// A required nested object; missing, null or another type fails.
[[nodiscard]] JsonView requiredObject(JsonView obj, std::string_view key);
/// Nothing when missing or null; a present non-object fails.
[[nodiscard]] std::optional<JsonView> optionalObject(JsonView obj, std::string_view key);
/// The entries of a list of objects; missing or null gives none; a non-list, or an entry that
/// is not an object, fails.
[[nodiscard]] std::vector<JsonView> objectList(JsonView obj, std::string_view key);
/// The entries of `list`, which must be a list of objects; `where` names it in errors.
[[nodiscard]] std::vector<JsonView> objectsOf(JsonView list, std::string_view where);
/// A list of texts; missing or null gives none; a non-list or a non-text entry fails.
[[nodiscard]] QStringList textList(JsonView obj, std::string_view key);
/// A list of any values, each in its text form (5 → "5"); missing or null gives none; a
/// non-list fails.
[[nodiscard]] QStringList textForms(JsonView obj, std::string_view key);
/// A list of numbers, each read as an integer; missing or null gives none; a non-list or a
/// non-number entry fails.
[[nodiscard]] std::vector<qint64> integerList(JsonView obj, std::string_view key);
/// As integerList, but missing or null fails too.
[[nodiscard]] std::vector<qint64> requiredIntegerList(JsonView obj, std::string_view key);

template <typename T> [[nodiscard]] T record(JsonView obj, std::string_view key)
{
    const JsonView value = requiredObject(obj, key);
    try {
        return T::fromJson(value);
    } catch (const JsonParseError &e) {
        throw e.inside(key);
    }
}

template <typename T>
[[nodiscard]] std::optional<T> optionalRecord(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = optionalObject(obj, key);
    if (!value) {
        return std::nullopt;
    }
    try {
        return T::fromJson(*value);
    } catch (const JsonParseError &e) {
        throw e.inside(key);
    }
}

/// Each entry through T::fromJson, in list order.
template <typename T>
[[nodiscard]] std::vector<T> recordsOf(const std::vector<JsonView> &entries, std::string_view where)
{
    std::vector<T> records;
    records.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            records.push_back(T::fromJson(entries[i]));
        } catch (const JsonParseError &e) {
            throw e.inside(where, i);
        }
    }
    return records;
}

/// A list of records under `key`; missing or null gives an empty list.
template <typename T> [[nodiscard]] std::vector<T> listOf(JsonView obj, std::string_view key)
{
    return recordsOf<T>(objectList(obj, key), key);
}

// --- the server's envelope -----------------------------------------------------------------

/// {"data": {...}}: the reply must be an object whose "data" is an object.
[[nodiscard]] JsonView dataObject(JsonView reply);
/// {"data": [...]}: the reply must be an object whose "data" is a list.
[[nodiscard]] JsonView dataList(JsonView reply);

template <typename T> [[nodiscard]] T dataRecord(JsonView reply)
{
    const JsonView data = dataObject(reply);
    try {
        return T::fromJson(data);
    } catch (const JsonParseError &e) {
        throw e.inside("data");
    }
}

template <typename T> [[nodiscard]] std::vector<T> dataListOf(JsonView reply)
{
    return recordsOf<T>(objectsOf(dataList(reply), "data"), "data");
}

// --- values kept as Json ------------------------------------------------------------------
// The same rules for a Json that a screen keeps or edits, giving back its own nodes.

[[nodiscard]] const Json &object(const Json &value);
[[nodiscard]] const Json &requiredObject(const Json &obj, std::string_view key);
[[nodiscard]] const Json *optionalObject(const Json &obj, std::string_view key);
[[nodiscard]] std::vector<const Json *> objectList(const Json &obj, std::string_view key);
[[nodiscard]] std::vector<const Json *> objectsOf(const Json &list, std::string_view where);
[[nodiscard]] const Json &dataObject(const Json &reply);
[[nodiscard]] const Json &dataList(const Json &reply);

/// The paging part of a list reply's "meta".
struct PageMeta
{
    qint64 currentPage = 1;
    qint64 lastPage = 1;
    qint64 total = 0;

    [[nodiscard]] bool hasMore() const { return currentPage < lastPage; }
};

/// "meta" of a list reply: "current_page" (or "page"), "last_page", "total". A missing meta
/// reads as one page; a missing last page as the current one.
[[nodiscard]] PageMeta pageMeta(JsonView reply);

} // namespace json
