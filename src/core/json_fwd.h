#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// API bodies keep the server's key order (field errors, role lists and count maps are shown in
/// it). Requests are built as Json; a value built by hand is read through JsonView like a reply.
using Json = nlohmann::ordered_json;

class JsonDocument;
class QByteArray;
namespace json {
[[nodiscard]] JsonDocument parse(const QByteArray &bytes);
} // namespace json

/// A read-only look at one JSON value: a value of a parsed reply (JsonDocument) or of a Json
/// built by hand. Objects keep the reply's key order; a key given twice keeps its first place
/// with its last value. Cheap to copy; valid while what it looks at lives.
class JsonView
{
public:
    /// Numbers keep their kind: an integer without a sign may read as Signed or Unsigned.
    enum class Kind : std::uint8_t { Null, Boolean, Signed, Unsigned, Real, Text, List, Object };

    // Implicit: every reader takes a Json built by hand as it takes a reply.
    JsonView(const Json &tree) noexcept; // NOLINT(google-explicit-constructor)

    [[nodiscard]] Kind kind() const noexcept;
    /// The kind as Json::type_name() words it: "null", "boolean", "number", "string", "array",
    /// "object".
    [[nodiscard]] const char *typeName() const noexcept;
    [[nodiscard]] bool isNull() const noexcept { return kind() == Kind::Null; }
    [[nodiscard]] bool isBoolean() const noexcept { return kind() == Kind::Boolean; }
    [[nodiscard]] bool isNumber() const noexcept;
    [[nodiscard]] bool isText() const noexcept { return kind() == Kind::Text; }
    [[nodiscard]] bool isList() const noexcept { return kind() == Kind::List; }
    [[nodiscard]] bool isObject() const noexcept { return kind() == Kind::Object; }

    // Each reads a value of its own kind only (checked by the caller).
    [[nodiscard]] bool boolean() const;
    [[nodiscard]] std::int64_t signedNumber() const;
    [[nodiscard]] std::uint64_t unsignedNumber() const;
    /// Any number as a double.
    [[nodiscard]] double real() const;
    /// UTF-8; valid while the value lives.
    [[nodiscard]] std::string_view text() const;

    /// Entries of a list or members of an object; 0 for anything else.
    [[nodiscard]] std::size_t size() const;
    /// An object's value under `key` (null included), or nothing; nothing for a non-object.
    [[nodiscard]] std::optional<JsonView> find(std::string_view key) const;
    /// A list's entries in order; none for a non-list.
    [[nodiscard]] std::vector<JsonView> entries() const;
    /// An object's members in the reply's order; none for a non-object.
    [[nodiscard]] std::vector<std::pair<std::string_view, JsonView>> members() const;

    /// Compact JSON, written as Json::dump writes it.
    [[nodiscard]] std::string dump() const;

private:
    friend struct JsonViewAccess;
    JsonView() = default;

    // A document's element (copied in and out as bytes) or, with m_tree set, a Json node.
    alignas(8) unsigned char m_element[16] {};
    const Json *m_tree = nullptr;
};

/// A parsed reply, or a value that stands for one (an empty body is null, a non-JSON body a
/// text). Shares what it holds: copies are cheap and views of one stay valid while any lives.
class JsonDocument
{
public:
    /// Null.
    JsonDocument();
    explicit JsonDocument(Json tree);

    [[nodiscard]] JsonView root() const;
    // NOLINTNEXTLINE(google-explicit-constructor): a document reads where its root does.
    operator JsonView() const { return root(); }

private:
    friend struct JsonViewAccess;
    friend JsonDocument json::parse(const QByteArray &bytes);
    struct Held;

    /// `text` parsed; malformed text throws JsonParseError.
    [[nodiscard]] static JsonDocument read(std::string_view text);

    std::shared_ptr<const Held> m_held;
};
