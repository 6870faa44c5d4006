#include "core/json.h"

#include "core/date_time.h"
#include "core/json_limits.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace {

std::string kindOf(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::array:
        return "list";
    case Json::value_t::string:
        return "text";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "number";
    default:
        return value.type_name();
    }
}

[[noreturn]] void fail(std::string_view key, const std::string &expected, const Json &got)
{
    throw JsonParseError(std::string(key), "expected " + expected + ", got " + kindOf(got));
}

// The key's value, or nullptr when it is missing or null. `obj` must be an object.
const Json *find(const Json &obj, std::string_view key)
{
    if (!obj.is_object()) {
        fail({}, "an object", obj);
    }
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

// Integer or real truncated toward zero; reals outside the 64-bit range fail.
qint64 toInteger(const Json &value, std::string_view key)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > std::uint64_t(std::numeric_limits<qint64>::max())) {
            throw JsonParseError(std::string(key), "number out of range");
        }
        return qint64(unsignedValue);
    }
    case Json::value_t::number_float: {
        const double truncated = std::trunc(value.get<double>());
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

double toReal(const Json &value, std::string_view key)
{
    if (!value.is_number()) {
        fail(key, "a number", value);
    }
    return value.get<double>();
}

QString toText(const Json &value, std::string_view key)
{
    if (!value.is_string()) {
        fail(key, "a text", value);
    }
    return QString::fromStdString(value.get_ref<const std::string &>());
}

// The parsed document as the records read it: objects keep the reply's key order, and a key
// given twice keeps its first place with its last value; integers without a sign are unsigned.
Json fromParsed(simdjson::dom::element value)
{
    using Type = simdjson::dom::element_type;
    switch (value.type()) {
    case Type::OBJECT: {
        // Named: the result holding it would be gone before the loop starts.
        const simdjson::dom::object fields = value.get_object().value_unsafe();
        Json obj = Json::object();
        for (const auto field : fields) {
            obj[std::string(field.key)] = fromParsed(field.value);
        }
        return obj;
    }
    case Type::ARRAY: {
        const simdjson::dom::array entries = value.get_array().value_unsafe();
        Json list = Json::array();
        auto &items = list.get_ref<Json::array_t &>();
        items.reserve(entries.size());
        for (const simdjson::dom::element entry : entries) {
            items.push_back(fromParsed(entry));
        }
        return list;
    }
    case Type::STRING:
        return std::string(value.get_string().value_unsafe());
    case Type::INT64: {
        const std::int64_t number = value.get_int64().value_unsafe();
        return number < 0 ? Json(number) : Json(std::uint64_t(number));
    }
    case Type::UINT64:
        return value.get_uint64().value_unsafe();
    case Type::DOUBLE:
        return value.get_double().value_unsafe();
    case Type::BOOL:
        return value.get_bool().value_unsafe();
    case Type::NULL_VALUE:
        break;
    }
    return nullptr;
}

} // namespace

JsonParseError::JsonParseError(std::string path, std::string problem)
    : std::runtime_error(path.empty() ? "Unexpected JSON: " + problem
                                      : "Unexpected JSON at \"" + path + "\": " + problem)
    , m_path(std::move(path))
    , m_problem(std::move(problem))
{ }

JsonParseError JsonParseError::inside(std::string_view key) const
{
    std::string path(key);
    if (!m_path.empty()) {
        path += (m_path.front() == '[' ? "" : ".") + m_path;
    }
    return JsonParseError(std::move(path), m_problem);
}

JsonParseError JsonParseError::inside(std::string_view key, std::size_t index) const
{
    return inside(std::string(key) + "[" + std::to_string(index) + "]");
}

namespace json {

Json parse(const QByteArray &reply)
{
    const QByteArray bytes = screened(reply);
    std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    // A byte order mark is no part of the document.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    // A parser of its own each time: a kept one would hold the largest reply's buffers.
    simdjson::dom::parser parser;
    simdjson::dom::element document;
    if (const auto error = parser.parse(text.data(), text.size()).get(document)) {
        // The parser's words name the fault only; the body is never quoted, as it must not
        // reach a log.
        throw JsonParseError({}, std::string("malformed JSON: ") + simdjson::error_message(error));
    }
    return fromParsed(document);
}

const Json &object(const Json &value)
{
    if (!value.is_object()) {
        fail({}, "an object", value);
    }
    return value;
}

qint64 requiredInteger(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        throw JsonParseError(std::string(key), "missing");
    }
    return toInteger(*value, key);
}

double requiredReal(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        throw JsonParseError(std::string(key), "missing");
    }
    return toReal(*value, key);
}

qint64 integer(const Json &obj, std::string_view key, qint64 fallback)
{
    const Json *value = find(obj, key);
    return value ? toInteger(*value, key) : fallback;
}

std::optional<qint64> optionalInteger(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        return std::nullopt;
    }
    return toInteger(*value, key);
}

double real(const Json &obj, std::string_view key, double fallback)
{
    const Json *value = find(obj, key);
    return value ? toReal(*value, key) : fallback;
}

std::optional<double> optionalReal(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        return std::nullopt;
    }
    return toReal(*value, key);
}

QString text(const Json &obj, std::string_view key, const QString &fallback)
{
    const Json *value = find(obj, key);
    return value ? toText(*value, key) : fallback;
}

std::optional<QString> optionalText(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        return std::nullopt;
    }
    return toText(*value, key);
}

QString requiredText(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        throw JsonParseError(std::string(key), "missing");
    }
    return toText(*value, key);
}

QString textForm(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return {};
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_float: {
        // A whole real keeps its kind in writing ("5.0", not "5", nor "1e+15" below 1e21).
        const double real = value.get<double>();
        if (std::isfinite(real) && real == std::trunc(real) && std::abs(real) < 1e21) {
            return QString::number(real, 'f', 0) + u".0";
        }
        return QString::fromStdString(value.dump());
    }
    default:
        return QString::fromStdString(value.dump());
    }
}

QString textForm(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    return value ? textForm(*value) : QString();
}

bool isTrue(const Json &obj, std::string_view key, bool whenMissing)
{
    const Json *value = find(obj, key);
    if (!value) {
        return whenMissing;
    }
    return value->is_boolean() && value->get<bool>();
}

bool isTrueOrOne(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    return value->is_number() && value->get<double>() == 1.0;
}

bool isPresent(const Json &obj, std::string_view key)
{
    return find(obj, key) != nullptr;
}

bool strictBool(const Json &obj, std::string_view key, bool whenMissing)
{
    return optionalStrictBool(obj, key).value_or(whenMissing);
}

std::optional<bool> optionalStrictBool(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        fail(key, "true or false", *value);
    }
    return value->get<bool>();
}

std::optional<QDateTime> dateTime(const Json &obj, std::string_view key)
{
    const std::optional<QString> written = optionalText(obj, key);
    return written ? readIsoDateTime(*written) : std::nullopt;
}

std::optional<QDateTime> lenientDateTime(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return readIsoDateTime(QString::fromStdString(value->get_ref<const std::string &>()));
}

std::optional<QDate> date(const Json &obj, std::string_view key)
{
    const std::optional<QString> written = optionalText(obj, key);
    return written ? readIsoDate(*written) : std::nullopt;
}

const Json &requiredObject(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        throw JsonParseError(std::string(key), "missing");
    }
    if (!value->is_object()) {
        fail(key, "an object", *value);
    }
    return *value;
}

const Json *optionalObject(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (value && !value->is_object()) {
        fail(key, "an object", *value);
    }
    return value;
}

std::vector<const Json *> objectsOf(const Json &list, std::string_view where)
{
    if (!list.is_array()) {
        fail(where, "a list", list);
    }
    std::vector<const Json *> entries;
    entries.reserve(list.size());
    for (const Json &entry : list) {
        if (!entry.is_object()) {
            const JsonParseError error({}, "expected an object, got " + kindOf(entry));
            throw error.inside(where, entries.size());
        }
        entries.push_back(&entry);
    }
    return entries;
}

std::vector<const Json *> objectList(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    return value ? objectsOf(*value, key) : std::vector<const Json *>();
}

QStringList textList(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        return {};
    }
    if (!value->is_array()) {
        fail(key, "a list", *value);
    }
    QStringList texts;
    texts.reserve(qsizetype(value->size()));
    for (const Json &entry : *value) {
        if (!entry.is_string()) {
            const JsonParseError error({}, "expected a text, got " + kindOf(entry));
            throw error.inside(key, std::size_t(texts.size()));
        }
        texts.append(QString::fromStdString(entry.get_ref<const std::string &>()));
    }
    return texts;
}

QStringList textForms(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        return {};
    }
    if (!value->is_array()) {
        fail(key, "a list", *value);
    }
    QStringList texts;
    texts.reserve(qsizetype(value->size()));
    for (const Json &entry : *value) {
        texts.append(textForm(entry));
    }
    return texts;
}

std::vector<qint64> integerList(const Json &obj, std::string_view key)
{
    const Json *value = find(obj, key);
    if (!value) {
        return {};
    }
    if (!value->is_array()) {
        fail(key, "a list", *value);
    }
    std::vector<qint64> numbers;
    numbers.reserve(value->size());
    for (const Json &entry : *value) {
        try {
            numbers.push_back(toInteger(entry, {}));
        } catch (const JsonParseError &error) {
            throw error.inside(key, numbers.size());
        }
    }
    return numbers;
}

std::vector<qint64> requiredIntegerList(const Json &obj, std::string_view key)
{
    if (!find(obj, key)) {
        throw JsonParseError(std::string(key), "missing");
    }
    return integerList(obj, key);
}

const Json &dataObject(const Json &reply)
{
    return requiredObject(reply, "data");
}

const Json &dataList(const Json &reply)
{
    const Json *value = find(reply, "data");
    if (!value) {
        throw JsonParseError("data", "missing");
    }
    if (!value->is_array()) {
        fail("data", "a list", *value);
    }
    return *value;
}

PageMeta pageMeta(const Json &reply)
{
    PageMeta meta;
    const Json *paging = optionalObject(reply, "meta");
    if (!paging) {
        return meta;
    }
    try {
        meta.currentPage = isPresent(*paging, "current_page")
            ? requiredInteger(*paging, "current_page")
            : integer(*paging, "page", 1);
        meta.lastPage = integer(*paging, "last_page", meta.currentPage);
        meta.total = integer(*paging, "total", 0);
    } catch (const JsonParseError &e) {
        throw e.inside("meta");
    }
    return meta;
}

} // namespace json
