#pragma once

// The record parse rules, written once and used by every `static T fromJson(const Json &)`.
//
// Only json_fwd.h is included: the templates below take and pass `const Json &` without
// touching its members, so a header that declares records stays free of nlohmann/json.hpp.
// A .cpp that reads values itself includes <nlohmann/json.hpp>.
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

/// Decodes raw bytes; malformed input throws JsonParseError (the bytes are not quoted).
[[nodiscard]] Json parse(const QByteArray &bytes);

/// The value itself when it is an object; anything else fails.
[[nodiscard]] const Json &object(const Json &value);

// --- numbers -------------------------------------------------------------------------------

/// A required number, integer or real truncated toward zero; missing, null or not a number fails.
[[nodiscard]] qint64 requiredInteger(const Json &obj, std::string_view key);
/// The record's "id" under the rule of requiredInteger.
[[nodiscard]] inline qint64 requiredId(const Json &obj)
{
    return requiredInteger(obj, "id");
}
[[nodiscard]] double requiredReal(const Json &obj, std::string_view key);

/// Missing or null gives `fallback`; a present non-number fails.
[[nodiscard]] qint64 integer(const Json &obj, std::string_view key, qint64 fallback = 0);
[[nodiscard]] std::optional<qint64> optionalInteger(const Json &obj, std::string_view key);
[[nodiscard]] double real(const Json &obj, std::string_view key, double fallback = 0.0);
[[nodiscard]] std::optional<double> optionalReal(const Json &obj, std::string_view key);

// --- text ----------------------------------------------------------------------------------

/// Missing or null gives `fallback` ("" or a fixed word); a present non-text fails.
[[nodiscard]] QString text(const Json &obj, std::string_view key, const QString &fallback = {});
[[nodiscard]] std::optional<QString> optionalText(const Json &obj, std::string_view key);
/// Must be present and a text (an empty text counts).
[[nodiscard]] QString requiredText(const Json &obj, std::string_view key);

/// The text form of any value: 5 → "5", 5.0 → "5.0", 5.25 → "5.25", texts as they are,
/// true/false → "true"/"false", null → "", objects and lists as compact JSON.
[[nodiscard]] QString textForm(const Json &value);
/// textForm of the key's value; missing gives "".
[[nodiscard]] QString textForm(const Json &obj, std::string_view key);

// --- booleans (never fail) -----------------------------------------------------------------

/// True only for JSON true; missing or null gives `whenMissing`, any other value false.
[[nodiscard]] bool isTrue(const Json &obj, std::string_view key, bool whenMissing = false);
/// True for JSON true or the number 1 (1.0 included); false otherwise.
[[nodiscard]] bool isTrueOrOne(const Json &obj, std::string_view key);
/// True when the key holds any non-null value (even "" or false).
[[nodiscard]] bool isPresent(const Json &obj, std::string_view key);

// --- strict booleans (a present value must be true or false; 1 and 0 fail) -----------------

/// Missing or null gives `whenMissing`.
[[nodiscard]] bool strictBool(const Json &obj, std::string_view key, bool whenMissing = false);
/// Missing or null gives nothing: neither true nor false.
[[nodiscard]] std::optional<bool> optionalStrictBool(const Json &obj, std::string_view key);

// --- dates ---------------------------------------------------------------------------------

/// An ISO 8601 text as an instant in local time (a date alone: local midnight). Missing, null
/// or unreadable text gives nothing; a present non-text fails.
[[nodiscard]] std::optional<QDateTime> dateTime(const Json &obj, std::string_view key);
/// As dateTime, but a present value that is not a text gives nothing instead of failing.
[[nodiscard]] std::optional<QDateTime> lenientDateTime(const Json &obj, std::string_view key);
/// The calendar date written in an ISO 8601 text, never moved through a time zone.
[[nodiscard]] std::optional<QDate> date(const Json &obj, std::string_view key);

// --- nested values -------------------------------------------------------------------------

/// A required nested object; missing, null or another type fails.
[[nodiscard]] const Json &requiredObject(const Json &obj, std::string_view key);
/// Nullptr when missing or null; a present non-object fails.
[[nodiscard]] const Json *optionalObject(const Json &obj, std::string_view key);
/// The entries of a list of objects; missing or null gives none; a non-list, or an entry that
/// is not an object, fails.
[[nodiscard]] std::vector<const Json *> objectList(const Json &obj, std::string_view key);
/// The entries of `list`, which must be a list of objects; `where` names it in errors.
[[nodiscard]] std::vector<const Json *> objectsOf(const Json &list, std::string_view where);
/// A list of texts; missing or null gives none; a non-list or a non-text entry fails.
[[nodiscard]] QStringList textList(const Json &obj, std::string_view key);
/// A list of any values, each in its text form (5 → "5"); missing or null gives none; a
/// non-list fails.
[[nodiscard]] QStringList textForms(const Json &obj, std::string_view key);
/// A list of numbers, each read as an integer; missing or null gives none; a non-list or a
/// non-number entry fails.
[[nodiscard]] std::vector<qint64> integerList(const Json &obj, std::string_view key);
/// As integerList, but missing or null fails too.
[[nodiscard]] std::vector<qint64> requiredIntegerList(const Json &obj, std::string_view key);

template <typename T> [[nodiscard]] T record(const Json &obj, std::string_view key)
{
    const Json &value = requiredObject(obj, key);
    try {
        return T::fromJson(value);
    } catch (const JsonParseError &e) {
        throw e.inside(key);
    }
}

template <typename T>
[[nodiscard]] std::optional<T> optionalRecord(const Json &obj, std::string_view key)
{
    const Json *value = optionalObject(obj, key);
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
[[nodiscard]] std::vector<T> recordsOf(
    const std::vector<const Json *> &entries, std::string_view where)
{
    std::vector<T> records;
    records.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            records.push_back(T::fromJson(*entries[i]));
        } catch (const JsonParseError &e) {
            throw e.inside(where, i);
        }
    }
    return records;
}

/// A list of records under `key`; missing or null gives an empty list.
template <typename T> [[nodiscard]] std::vector<T> listOf(const Json &obj, std::string_view key)
{
    return recordsOf<T>(objectList(obj, key), key);
}

// --- the server's envelope -----------------------------------------------------------------

/// {"data": {...}}: the reply must be an object whose "data" is an object.
[[nodiscard]] const Json &dataObject(const Json &reply);
/// {"data": [...]}: the reply must be an object whose "data" is a list.
[[nodiscard]] const Json &dataList(const Json &reply);

template <typename T> [[nodiscard]] T dataRecord(const Json &reply)
{
    const Json &data = dataObject(reply);
    try {
        return T::fromJson(data);
    } catch (const JsonParseError &e) {
        throw e.inside("data");
    }
}

template <typename T> [[nodiscard]] std::vector<T> dataListOf(const Json &reply)
{
    return recordsOf<T>(objectsOf(dataList(reply), "data"), "data");
}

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
[[nodiscard]] PageMeta pageMeta(const Json &reply);

} // namespace json
