#include "core/json.h"
#include "core/json_limits.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <type_traits>
#include <unordered_map>

namespace dom = simdjson::dom;

// The view holds a document's element as its bytes, so the header needs no simdjson.h.
static_assert(sizeof(dom::element) == 16 && alignof(dom::element) <= 8);
static_assert(std::is_trivially_copyable_v<dom::element>);

namespace {

// Parsing into fresh buffers costs more than the parse itself (the pages are new to the
// process), so the parser and a few documents' buffers are kept for the next reply, up to
// a bound: a rare huge reply does not keep its memory.
constexpr std::size_t kKeptCapacity = 16 * 1024 * 1024;
constexpr std::size_t kKeptDocuments = 2;

struct Kept
{
    dom::parser parser;
    std::vector<dom::document> documents;
};

Kept &kept()
{
    // Replies are parsed on the UI thread; a thread of its own would keep its own.
    thread_local Kept buffers;
    return buffers;
}

constexpr std::size_t kParserDepth = json::kMaxDepth;

dom::parser &keptParser()
{
    dom::parser &parser = kept().parser;
    if (parser.max_depth() != kParserDepth) {
        // It fails only for want of memory, which the parse then reports.
        [[maybe_unused]] const simdjson::error_code error = parser.allocate(0, kParserDepth);
    }
    return parser;
}

// Counts the parses of every thread: buffers kept from a reply serve the next one, so what was
// noted about a reply's values holds only until the next parse.
std::atomic<std::uint64_t> parseCount { 0 };

// Records read an object's keys one after another, and each look-up would walk all its members
// (the last of a key given twice wins). So the members of the few objects read last are noted
// once, in the reply's order, and looked up in the note. An object is known by where its first
// key's text lies in its document, which no other object of the document shares.
class MemberNotes
{
public:
    using Members = std::vector<std::pair<std::string_view, dom::element>>;

    const Members &of(const dom::object &fields, const char *firstKey)
    {
        const std::uint64_t parse = parseCount.load(std::memory_order_relaxed);
        for (const Note &note : m_notes) {
            if (note.firstKey == firstKey && note.parse == parse) {
                return note.members;
            }
        }
        Note &note = m_notes[m_next];
        m_next = (m_next + 1) % m_notes.size();
        note.firstKey = firstKey;
        note.parse = parse;
        note.members.clear();
        for (const auto field : fields) {
            note.members.emplace_back(field.key, field.value);
        }
        return note.members;
    }

private:
    struct Note
    {
        const char *firstKey = nullptr;
        std::uint64_t parse = 0;
        Members members;
    };
    // A record, the list inside it and an entry of that list, with room to spare.
    std::array<Note, 4> m_notes;
    std::size_t m_next = 0;
};

MemberNotes &memberNotes()
{
    thread_local MemberNotes notes;
    return notes;
}

dom::document takeDocument()
{
    auto &documents = kept().documents;
    if (documents.empty()) {
        return {};
    }
    dom::document document = std::move(documents.back());
    documents.pop_back();
    return document;
}

void keepDocument(dom::document &&document)
{
    auto &documents = kept().documents;
    if (documents.size() < kKeptDocuments && document.capacity() <= kKeptCapacity) {
        documents.push_back(std::move(document));
    }
}

} // namespace

struct JsonDocument::Held
{
    Held() = default;
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    ~Held()
    {
        if (parsed.capacity() > 0) {
            keepDocument(std::move(parsed));
        }
    }

    dom::document parsed;
    Json tree; // when not parsed
    bool isParsed = false;
};

struct JsonViewAccess
{
    static JsonView of(dom::element element)
    {
        JsonView view;
        std::memcpy(view.m_element, &element, sizeof element);
        return view;
    }

    static dom::element element(const JsonView &view)
    {
        dom::element element;
        std::memcpy(&element, view.m_element, sizeof element);
        return element;
    }

    static const Json *tree(const JsonView &view) { return view.m_tree; }

    static JsonDocument document(std::shared_ptr<const JsonDocument::Held> held)
    {
        JsonDocument document;
        document.m_held = std::move(held);
        return document;
    }
};

namespace {

using Access = JsonViewAccess;

// The element count a document notes for a list or an object saturates here.
constexpr std::size_t kCountLimit = 0xFFFFFF;

JsonView::Kind viewKindOf(const Json &tree)
{
    using Type = Json::value_t;
    switch (tree.type()) {
    case Type::boolean:
        return JsonView::Kind::Boolean;
    case Type::number_integer:
        return JsonView::Kind::Signed;
    case Type::number_unsigned:
        return JsonView::Kind::Unsigned;
    case Type::number_float:
        return JsonView::Kind::Real;
    case Type::string:
        return JsonView::Kind::Text;
    case Type::array:
        return JsonView::Kind::List;
    case Type::object:
        return JsonView::Kind::Object;
    default:
        return JsonView::Kind::Null;
    }
}

JsonView::Kind viewKindOf(dom::element element)
{
    using Type = dom::element_type;
    switch (element.type()) {
    case Type::BOOL:
        return JsonView::Kind::Boolean;
    case Type::INT64:
        return JsonView::Kind::Signed;
    case Type::UINT64:
        return JsonView::Kind::Unsigned;
    case Type::DOUBLE:
        return JsonView::Kind::Real;
    case Type::STRING:
        return JsonView::Kind::Text;
    case Type::ARRAY:
        return JsonView::Kind::List;
    case Type::OBJECT:
        return JsonView::Kind::Object;
    case Type::NULL_VALUE:
        break;
    }
    return JsonView::Kind::Null;
}

// The parsed value as a Json: integers without a sign are unsigned, as nlohmann's reader
// makes them, and a key given twice keeps its first place with its last value.
Json treeOf(dom::element value)
{
    using Type = dom::element_type;
    switch (value.type()) {
    case Type::OBJECT: {
        // Named: the result holding it would be gone before the loop starts.
        const dom::object fields = value.get_object().value_unsafe();
        Json obj = Json::object();
        for (const auto field : fields) {
            obj[std::string(field.key)] = treeOf(field.value);
        }
        return obj;
    }
    case Type::ARRAY: {
        const dom::array entries = value.get_array().value_unsafe();
        Json list = Json::array();
        auto &items = list.get_ref<Json::array_t &>();
        items.reserve(entries.size());
        for (const dom::element entry : entries) {
            items.push_back(treeOf(entry));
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

const Json &nullTree()
{
    static const Json null;
    return null;
}

} // namespace

JsonView::JsonView(const Json &tree) noexcept
    : m_tree(&tree)
{ }

JsonView::Kind JsonView::kind() const noexcept
{
    return m_tree ? viewKindOf(*m_tree) : viewKindOf(Access::element(*this));
}

const char *JsonView::typeName() const noexcept
{
    switch (kind()) {
    case Kind::Null:
        return "null";
    case Kind::Boolean:
        return "boolean";
    case Kind::Signed:
    case Kind::Unsigned:
    case Kind::Real:
        return "number";
    case Kind::Text:
        return "string";
    case Kind::List:
        return "array";
    case Kind::Object:
        break;
    }
    return "object";
}

bool JsonView::isNumber() const noexcept
{
    const Kind k = kind();
    return k == Kind::Signed || k == Kind::Unsigned || k == Kind::Real;
}

bool JsonView::boolean() const
{
    return m_tree ? m_tree->get<bool>() : Access::element(*this).get_bool().value_unsafe();
}

std::int64_t JsonView::signedNumber() const
{
    return m_tree ? m_tree->get<std::int64_t>() : Access::element(*this).get_int64().value_unsafe();
}

std::uint64_t JsonView::unsignedNumber() const
{
    return m_tree ? m_tree->get<std::uint64_t>()
                  : Access::element(*this).get_uint64().value_unsafe();
}

double JsonView::real() const
{
    if (m_tree) {
        return m_tree->get<double>();
    }
    // get_double takes integers too, as nlohmann's get<double> does.
    return Access::element(*this).get_double().value_unsafe();
}

std::string_view JsonView::text() const
{
    return m_tree ? std::string_view(m_tree->get_ref<const std::string &>())
                  : Access::element(*this).get_string().value_unsafe();
}

std::size_t JsonView::size() const
{
    if (m_tree) {
        return m_tree->is_array() || m_tree->is_object() ? m_tree->size() : 0;
    }
    const dom::element element = Access::element(*this);
    if (element.is_object()) {
        // A key given twice counts once.
        return members().size();
    }
    if (!element.is_array()) {
        return 0;
    }
    const dom::array list = element.get_array().value_unsafe();
    const std::size_t noted = list.size();
    return noted < kCountLimit ? noted : std::size_t(std::distance(list.begin(), list.end()));
}

std::optional<JsonView> JsonView::find(std::string_view key) const
{
    if (m_tree) {
        if (!m_tree->is_object()) {
            return std::nullopt;
        }
        const auto it = m_tree->find(key);
        return it == m_tree->end() ? std::nullopt : std::optional<JsonView>(*it);
    }
    const dom::element element = Access::element(*this);
    if (!element.is_object()) {
        return std::nullopt;
    }
    const dom::object fields = element.get_object().value_unsafe();
    const auto first = fields.begin();
    if (first == fields.end()) {
        return std::nullopt;
    }
    const MemberNotes::Members &members = memberNotes().of(fields, first.key_c_str());
    // The last of a key given twice, as the tree keeps it.
    const auto found = std::find_if(members.rbegin(), members.rend(),
        [key](const auto &member) { return member.first == key; });
    return found != members.rend() ? std::optional<JsonView>(Access::of(found->second))
                                   : std::nullopt;
}

std::vector<JsonView> JsonView::entries() const
{
    std::vector<JsonView> views;
    if (m_tree) {
        if (m_tree->is_array()) {
            views.reserve(m_tree->size());
            for (const Json &entry : *m_tree) {
                views.emplace_back(entry);
            }
        }
        return views;
    }
    const dom::element element = Access::element(*this);
    if (!element.is_array()) {
        return views;
    }
    const dom::array list = element.get_array().value_unsafe();
    views.reserve(std::min(list.size(), kCountLimit));
    for (const dom::element entry : list) {
        views.push_back(Access::of(entry));
    }
    return views;
}

std::vector<std::pair<std::string_view, JsonView>> JsonView::members() const
{
    std::vector<std::pair<std::string_view, JsonView>> views;
    if (m_tree) {
        if (m_tree->is_object()) {
            views.reserve(m_tree->size());
            for (const auto &[key, value] : m_tree->items()) {
                views.emplace_back(key, value);
            }
        }
        return views;
    }
    const dom::element element = Access::element(*this);
    if (!element.is_object()) {
        return views;
    }
    const dom::object fields = element.get_object().value_unsafe();
    views.reserve(std::min(fields.size(), kCountLimit));
    // A key given twice keeps its first place with its last value; few keys are looked up
    // among those kept so far, many through an index.
    constexpr std::size_t kIndexFrom = 16;
    std::unordered_map<std::string_view, std::size_t> places;
    for (const auto field : fields) {
        auto kept = views.end();
        if (views.size() < kIndexFrom) {
            kept = std::find_if(views.begin(), views.end(),
                [&](const auto &member) { return member.first == field.key; });
        } else {
            if (places.empty()) {
                for (std::size_t i = 0; i < views.size(); ++i) {
                    places.emplace(views[i].first, i);
                }
            }
            const auto place = places.find(field.key);
            if (place != places.end()) {
                kept = views.begin() + std::ptrdiff_t(place->second);
            } else {
                places.emplace(field.key, views.size());
            }
        }
        if (kept != views.end()) {
            kept->second = Access::of(field.value);
        } else {
            views.emplace_back(field.key, Access::of(field.value));
        }
    }
    return views;
}

std::string JsonView::dump() const
{
    return m_tree ? m_tree->dump() : json::tree(*this).dump();
}

JsonDocument::JsonDocument() = default;

JsonDocument::JsonDocument(Json tree)
{
    auto held = std::make_shared<Held>();
    held->tree = std::move(tree);
    m_held = std::move(held);
}

JsonView JsonDocument::root() const
{
    if (!m_held) {
        return nullTree();
    }
    if (!m_held->isParsed) {
        return m_held->tree;
    }
    return Access::of(m_held->parsed.root());
}

JsonDocument JsonDocument::read(std::string_view text)
{
    parseCount.fetch_add(1, std::memory_order_relaxed);
    auto held = std::make_shared<Held>();
    held->parsed = takeDocument();
    dom::parser &parser = keptParser();
    const auto parsed = parser.parse_into_document(
        held->parsed, reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
    if (parser.capacity() > kKeptCapacity) {
        parser = dom::parser();
    }
    if (const auto error = parsed.error()) {
        // The parser's words name the fault only; the body is never quoted, as it must not
        // reach a log.
        throw JsonParseError({}, std::string("malformed JSON: ") + simdjson::error_message(error));
    }
    held->isParsed = true;
    return Access::document(std::move(held));
}

namespace json {

Json tree(JsonView value)
{
    if (const Json *tree = Access::tree(value)) {
        return *tree;
    }
    return treeOf(Access::element(value));
}

} // namespace json
