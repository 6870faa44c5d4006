/*
 * Reads typed values out of JSON replies and reports whatever does not fit as a JsonParseError
 * with the path to it. parse() turns bytes into a document; the field readers then look up a key
 * through find(), which treats a missing key and a null alike, and pass the value to shared
 * converters that check its kind. An error starts at the innermost key, and outer levels put their
 * own key in front with inside(). The overloads on Json run the checks of the view versions first
 * and then return references or pointers into the caller's value, which must outlive them.
 */
#include "core/json.h"

#include "core/date_time.h"
#include "core/format.h"
#include "core/json_limits.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Kind = JsonView::Kind;

std::string kindOf(JsonView value)
{
    switch (value.kind()) {
    case Kind::Text:
        return "text";
    case Kind::List:
        return "list";
    default:
        return value.typeName();
    }
}

// Does not return, so callers need no value after it. For a text under "id" where a number
// belongs, the message reads: Unexpected JSON at "id": expected a number, got text.
[[noreturn]] void fail(std::string_view key, const std::string &expected, JsonView got)
{
    throw JsonParseError(std::string(key), "expected " + expected + ", got " + kindOf(got));
}

// The key's value, or nothing when it is missing or null. `obj` must be an object.
std::optional<JsonView> find(JsonView obj, std::string_view key)
{
    // The container itself is wrong here, not the key, so the path stays empty and an outer level
    // can name it with inside().
    if (!obj.isObject()) {
        fail({}, "an object", obj);
    }
    std::optional<JsonView> value = obj.find(key);
    if (value && value->isNull()) {
        return std::nullopt;
    }
    return value;
}

// Integer or real truncated toward zero; reals outside the 64-bit range fail.
qint64 toInteger(JsonView value, std::string_view key)
{
    switch (value.kind()) {
    case Kind::Signed:
        return value.signedNumber();
    case Kind::Unsigned: {
        const auto unsignedValue = value.unsignedNumber();
        // Unsigned values up to 2^63 - 1 fit; anything larger is refused, since the cast would
        // turn it negative.
        if (unsignedValue > std::uint64_t(std::numeric_limits<qint64>::max())) {
            throw JsonParseError(std::string(key), "number out of range");
        }
        return qint64(unsignedValue);
    }
    case Kind::Real: {
        // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. The range test is written
        // as a negation so that NaN, for which both comparisons are false, is refused as well.
        const double truncated = std::trunc(value.real());
        // 2^63 is exact as a double; every double below it converts without overflow.
        if (!(truncated >= -0x1p63 && truncated < 0x1p63)) {
            throw JsonParseError(std::string(key), "number out of range");
        }
        return qint64(truncated);
    }
    default:
        fail(key, "a number", value);
    }
}

double toReal(JsonView value, std::string_view key)
{
    if (!value.isNumber()) {
        fail(key, "a number", value);
    }
    return value.real();
}

QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString toText(JsonView value, std::string_view key)
{
    if (!value.isText()) {
        fail(key, "a text", value);
    }
    return qText(value.text());
}

} // namespace

// The base class is initialised before the members, so the message is built while path and problem
// still hold their text; only then are they moved away.
JsonParseError::JsonParseError(std::string path, std::string problem)
    : std::runtime_error(path.empty() ? "Unexpected JSON: " + problem
                                      : "Unexpected JSON at \"" + path + "\": " + problem)
    , m_path(std::move(path))
    , m_problem(std::move(problem))
{ }

// Returns a new error with the key in front and leaves this one unchanged. "id" inside "user"
// becomes "user.id", while "[2].id" inside "items" becomes "items[2].id", as an index takes no
// dot. An empty path is replaced by the key alone.
JsonParseError JsonParseError::inside(std::string_view key) const
{
    std::string path(key);
    if (!m_path.empty()) {
        path += (m_path.front() == '[' ? "" : ".") + m_path;
    }
    return JsonParseError(std::move(path), m_problem);
}

// Joins key and index into one step, so "items" and 2 give "items[2]" before the existing path is
// added. Indexes count from zero.
JsonParseError JsonParseError::inside(std::string_view key, std::size_t index) const
{
    return inside(std::string(key) + "[" + std::to_string(index) + "]");
}

namespace json {

JsonDocument parse(const QByteArray &reply)
{
    // The view below points into these bytes, so they are kept in a named variable until reading
    // and the depth check are done.
    const QByteArray bytes = screened(reply);
    std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    // A byte order mark is no part of the document.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    try {
        return JsonDocument::read(text);
    } catch (const JsonParseError &) {
        // Told apart only once the parse has failed, so a sound reply is read once.
        if (nestsTooDeep(text)) {
            throw JsonParseError(
                {}, "nested deeper than " + std::to_string(kMaxDepth) + " lists and objects");
        }
        throw;
    }
}

// Hands the same view back, so the check can be wrapped around a value where it is used. The error
// carries no path, because the value has no key at this point.
JsonView object(JsonView value)
{
    if (!value.isObject()) {
        fail({}, "an object", value);
    }
    return value;
}

qint64 requiredInteger(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    // A null under the key ends up here as well, since find() reports it as absent.
    if (!value) {
        throw JsonParseError(std::string(key), "missing");
    }
    return toInteger(*value, key);
}

double requiredReal(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        throw JsonParseError(std::string(key), "missing");
    }
    return toReal(*value, key);
}

// The fallback stands in only for a missing or null value. One of the wrong kind, such as "5" in
// quotes, still throws, as it does in real() and text().
qint64 integer(JsonView obj, std::string_view key, qint64 fallback)
{
    const std::optional<JsonView> value = find(obj, key);
    return value ? toInteger(*value, key) : fallback;
}

std::optional<qint64> optionalInteger(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        return std::nullopt;
    }
    return toInteger(*value, key);
}

double real(JsonView obj, std::string_view key, double fallback)
{
    const std::optional<JsonView> value = find(obj, key);
    return value ? toReal(*value, key) : fallback;
}

std::optional<double> optionalReal(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        return std::nullopt;
    }
    return toReal(*value, key);
}

QString text(JsonView obj, std::string_view key, const QString &fallback)
{
    const std::optional<JsonView> value = find(obj, key);
    return value ? toText(*value, key) : fallback;
}

std::optional<QString> optionalText(JsonView obj, std::string_view key)
{
    // An empty text is a value of its own and comes back as such; only a missing key or null gives
    // nothing.
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        return std::nullopt;
    }
    return toText(*value, key);
}

QString requiredText(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        throw JsonParseError(std::string(key), "missing");
    }
    return toText(*value, key);
}

// Gives a text for any kind of value instead of throwing. Integers and reals stay apart: 5 becomes
// "5" and 5.0 becomes "5.0".
QString textForm(JsonView value)
{
    switch (value.kind()) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return qText(value.text());
    case Kind::Boolean:
        return value.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Real:
        return format::realText(value.real());
    case Kind::Signed:
        return QString::number(value.signedNumber());
    case Kind::Unsigned:
        return QString::number(value.unsignedNumber());
    default:
        // Lists and objects land here and are written out as JSON.
        return QString::fromStdString(value.dump());
    }
}

QString textForm(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    return value ? textForm(*value) : QString();
}

// Unlike textForm(), keeps an absent value apart from an empty text.
std::optional<QString> optionalTextForm(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    return value ? std::optional<QString>(textForm(*value)) : std::nullopt;
}

bool isTrue(JsonView obj, std::string_view key, bool whenMissing)
{
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        return whenMissing;
    }
    // A value that is present but not a boolean counts as false, even when whenMissing is true;
    // the fallback covers only a missing key or null.
    return value->isBoolean() && value->boolean();
}

bool isTrueOrOne(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        return false;
    }
    if (value->isBoolean()) {
        return value->boolean();
    }
    // Both 1 and 1.0 count as true. Other numbers, and the text "1", count as false without an
    // error.
    return value->isNumber() && value->real() == 1.0;
}

bool isPresent(JsonView obj, std::string_view key)
{
    return find(obj, key).has_value();
}

// Here a value of another kind throws, where isTrue() would quietly read it as false.
bool strictBool(JsonView obj, std::string_view key, bool whenMissing)
{
    return optionalStrictBool(obj, key).value_or(whenMissing);
}

std::optional<bool> optionalStrictBool(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->isBoolean()) {
        fail(key, "true or false", *value);
    }
    return value->boolean();
}

// A value that is not a text throws, but a text that cannot be read as a date gives nothing, the
// same result as a missing key.
std::optional<QDateTime> dateTime(JsonView obj, std::string_view key)
{
    const std::optional<QString> written = optionalText(obj, key);
    return written ? readIsoDateTime(*written) : std::nullopt;
}

std::optional<QDateTime> lenientDateTime(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    // Differs from dateTime() in that a number or other kind gives nothing instead of throwing. An
    // obj that is not an object still throws in find().
    if (!value || !value->isText()) {
        return std::nullopt;
    }
    return readIsoDateTime(qText(value->text()));
}

// Keeps the day as written: "2026-03-04T23:30Z" gives 4 March even where the local day is already
// the 5th.
std::optional<QDate> date(JsonView obj, std::string_view key)
{
    const std::optional<QString> written = optionalText(obj, key);
    return written ? readIsoDate(*written) : std::nullopt;
}

JsonView requiredObject(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        throw JsonParseError(std::string(key), "missing");
    }
    if (!value->isObject()) {
        fail(key, "an object", *value);
    }
    return *value;
}

std::optional<JsonView> optionalObject(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    // Absence is accepted, so past this check the result is either empty or an object.
    if (value && !value->isObject()) {
        fail(key, "an object", *value);
    }
    return value;
}

// Checks every entry before returning, so callers can read fields from each without testing its
// kind. The name in `where` serves only for error paths.
std::vector<JsonView> objectsOf(JsonView list, std::string_view where)
{
    if (!list.isList()) {
        fail(where, "a list", list);
    }
    std::vector<JsonView> entries = list.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].isObject()) {
            // The error is made with an empty path and then wrapped, so a bad third entry of
            // "items" is reported at "items[2]".
            const JsonParseError error({}, "expected an object, got " + kindOf(entries[i]));
            throw error.inside(where, i);
        }
    }
    return entries;
}

// A missing or null list reads as an empty one, but a value of another kind throws.
std::vector<JsonView> objectList(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    return value ? objectsOf(*value, key) : std::vector<JsonView>();
}

QStringList textList(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        return {};
    }
    if (!value->isList()) {
        fail(key, "a list", *value);
    }
    QStringList texts;
    const std::vector<JsonView> entries = value->entries();
    texts.reserve(qsizetype(entries.size()));
    for (const JsonView entry : entries) {
        if (!entry.isText()) {
            const JsonParseError error({}, "expected a text, got " + kindOf(entry));
            // Each earlier entry added exactly one text, so the size of the result is the index of
            // the entry that failed.
            throw error.inside(key, std::size_t(texts.size()));
        }
        texts.append(qText(entry.text()));
    }
    return texts;
}

QStringList textForms(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        return {};
    }
    if (!value->isList()) {
        fail(key, "a list", *value);
    }
    QStringList texts;
    const std::vector<JsonView> entries = value->entries();
    texts.reserve(qsizetype(entries.size()));
    for (const JsonView entry : entries) {
        // Entries are not refused for their kind, and a null adds an empty text, so positions in
        // the result match those in the list.
        texts.append(textForm(entry));
    }
    return texts;
}

std::vector<qint64> integerList(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = find(obj, key);
    if (!value) {
        return {};
    }
    if (!value->isList()) {
        fail(key, "a list", *value);
    }
    std::vector<qint64> numbers;
    const std::vector<JsonView> entries = value->entries();
    numbers.reserve(entries.size());
    for (const JsonView entry : entries) {
        try {
            // Converted with an empty key because an entry has none; the handler adds list name
            // and index, giving a path such as "ids[1]". The number is added only if conversion
            // succeeds, so the size is still the failing index.
            numbers.push_back(toInteger(entry, {}));
        } catch (const JsonParseError &error) {
            throw error.inside(key, numbers.size());
        }
    }
    return numbers;
}

std::vector<qint64> requiredIntegerList(JsonView obj, std::string_view key)
{
    // integerList() turns an absent list into an empty one, so absence has to be caught first. A
    // list that is present but empty passes.
    if (!find(obj, key)) {
        throw JsonParseError(std::string(key), "missing");
    }
    return integerList(obj, key);
}

JsonView dataObject(JsonView reply)
{
    return requiredObject(reply, "data");
}

// Checks only that "data" is a list; its entries are left for the caller to check, for example
// with objectsOf().
JsonView dataList(JsonView reply)
{
    const std::optional<JsonView> value = find(reply, "data");
    if (!value) {
        throw JsonParseError("data", "missing");
    }
    if (!value->isList()) {
        fail("data", "a list", *value);
    }
    return *value;
}

// The explicit JsonView picks the view overload for the check; passing the value itself would call
// this function again without end.
const Json &object(const Json &value)
{
    (void)object(JsonView(value));
    return value;
}

const Json &requiredObject(const Json &obj, std::string_view key)
{
    (void)requiredObject(JsonView(obj), key);
    // The check above has thrown if the key is missing, so the lookup finds an entry and can be
    // dereferenced.
    return *obj.find(key);
}

// Returns nullptr for a missing or null value. Otherwise the pointer leads into obj and is not the
// caller's to delete.
const Json *optionalObject(const Json &obj, std::string_view key)
{
    return optionalObject(JsonView(obj), key) ? &*obj.find(key) : nullptr;
}

// The pointers refer to the entries inside `list`, in order. They hold only while the list lives
// and is not changed.
std::vector<const Json *> objectsOf(const Json &list, std::string_view where)
{
    (void)objectsOf(JsonView(list), where);
    std::vector<const Json *> entries;
    entries.reserve(list.size());
    for (const Json &entry : list) {
        entries.push_back(&entry);
    }
    return entries;
}

std::vector<const Json *> objectList(const Json &obj, std::string_view key)
{
    // Null counts as absent here too, which gives an empty result instead of an error about the
    // kind.
    const Json *value = isPresent(obj, key) ? &*obj.find(key) : nullptr;
    return value ? objectsOf(*value, key) : std::vector<const Json *>();
}

const Json &dataObject(const Json &reply)
{
    return requiredObject(reply, "data");
}

const Json &dataList(const Json &reply)
{
    (void)dataList(JsonView(reply));
    return *reply.find("data");
}

PageMeta pageMeta(JsonView reply)
{
    PageMeta meta;
    // Stays outside the try block because its own error already names "meta"; wrapped again, the
    // path would read "meta.meta".
    const std::optional<JsonView> paging = optionalObject(reply, "meta");
    if (!paging) {
        return meta;
    }
    try {
        // "current_page" wins over "page", and page 1 is assumed when both are absent. A null
        // "current_page" also falls through to "page".
        meta.currentPage = isPresent(*paging, "current_page")
            ? requiredInteger(*paging, "current_page")
            : integer(*paging, "page", 1);
        // Without "last_page" the current page counts as the last: a meta holding only "page": 3
        // gives current 3, last 3 and total 0.
        meta.lastPage = integer(*paging, "last_page", meta.currentPage);
        meta.total = integer(*paging, "total", 0);
    } catch (const JsonParseError &e) {
        throw e.inside("meta");
    }
    return meta;
}

} // namespace json
