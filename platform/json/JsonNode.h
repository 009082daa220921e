#pragma once
// JsonNode: one node of a JSON tree.
//
// Nodes are reference objects held through `JsonNodePtr` (a shared pointer): a node looked up
// in a tree is that tree's node, so changing it changes the tree, and one node may stand in
// several places (then it is shared, not copied). A null `JsonNodePtr` is a valid member value
// or array element; it stands for JSON null. Copy a tree by walking it.
//
// A node has one of eight kinds. An unset node (None) holds nothing yet: setting a member turns
// it into an object, adding an element into an array. Objects keep their members in insertion
// order; setting an existing key replaces its value in place.
//
// Misuse throws: a container operation on a node of another kind throws `InvalidOperationError`,
// a position outside the container `IndexOutOfRangeError`, a typed getter on a node that cannot
// give that type `InvalidOperationError` (or `OverflowError` when the value does not fit).
// Lookups by key never throw: on anything but an object they find nothing.
//
// A tree that is written or compared may nest at most `kJsonMaxDepth` containers deep; deeper
// (or a tree made to contain itself) throws `FormatError` instead of running off the stack.
// Destroying a tree of any depth is safe.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform {

class JsonWriter;
class JsonNode;

using JsonNodePtr = std::shared_ptr<JsonNode>;

/// What a parse does with a key that an object holds twice.
enum class JsonDuplicateKeys {
    /// The later value replaces the earlier one, which keeps its position.
    KeepLast,
    /// The text is refused with `FormatError` naming the key and the object's place.
    Refuse,
};

/// The node kinds, in the order of their names: "None", "Object", "Array", "String", "Int",
/// "Long", "Double", "Boolean".
enum class JsonType { None, Object, Array, String, Int, Long, Double, Boolean };

std::string_view ToString(JsonType type);

struct JsonMember {
    std::string key;
    JsonNodePtr value;
};

class JsonNode {
public:
    /// An unset node.
    JsonNode() = default;
    /// An empty node of `type`: no members or elements, the empty text, zero or false.
    explicit JsonNode(JsonType type) { SetType(type); }
    ~JsonNode();
    JsonNode(const JsonNode&) = delete;
    JsonNode& operator=(const JsonNode&) = delete;

    static JsonNodePtr Create(JsonType type = JsonType::None) { return std::make_shared<JsonNode>(type); }
    static JsonNodePtr FromString(std::string value);
    static JsonNodePtr FromInt(std::int32_t value);
    static JsonNodePtr FromLong(std::int64_t value);
    static JsonNodePtr FromDouble(double value);
    static JsonNodePtr FromBoolean(bool value);

    /// Parses one whole JSON text. JSON null gives a null pointer (at the root, as a member or as
    /// an element); every other value a node of its kind, numbers classified as `JsonReader`
    /// does, `{}` an empty object. Throws `FormatError` for malformed or blank text or a nesting
    /// beyond `kJsonMaxDepth`, and, when `duplicates` is `Refuse`, for an object holding a key
    /// twice ("Duplicate key 'name' in objects[0]", the place written as a data path from the
    /// root). Messages quote at most a short excerpt of the text.
    static JsonNodePtr Parse(std::string_view text,
                             JsonDuplicateKeys duplicates = JsonDuplicateKeys::KeepLast);

    JsonType type() const { return static_cast<JsonType>(value_.index()); }
    /// Makes this node an empty node of `type`, dropping whatever it held (same kind included).
    void SetType(JsonType type);
    bool IsObject() const { return type() == JsonType::Object; }
    bool IsArray() const { return type() == JsonType::Array; }

    // Scalars. Each setter makes the node a scalar of that kind, whatever it held.
    void SetString(std::string value);
    void SetInt(std::int32_t value);
    void SetLong(std::int64_t value);
    void SetDouble(double value);
    void SetBoolean(bool value);

    /// The text of a String node.
    const std::string& GetString() const;
    /// An Int node's value, or a Long node's when it fits (else `OverflowError`).
    std::int32_t GetInt() const;
    /// An Int or Long node's value.
    std::int64_t GetLong() const;
    /// A Double node's value, or an Int or Long node's converted to the nearest double.
    double GetDouble() const;
    /// A Boolean node's value.
    bool GetBoolean() const;

    // Containers.
    /// Members of an object, elements of an array, 0 for an unset node; throws for scalars.
    int Count() const;
    /// Removes every member or element and keeps the kind; nothing for an unset node.
    void Clear();
    /// The element of an array, or the value of an object's member, at `index`.
    const JsonNodePtr& At(int index) const;
    /// Removes the element or member at `index`; later ones move up.
    void RemoveAt(int index);

    // Objects.
    /// True when this is an object holding a member `key` (whose value may be null).
    bool ContainsKey(std::string_view key) const;
    /// The value of member `key`; null when absent, when the value is null, or for a non-object.
    JsonNodePtr Find(std::string_view key) const;
    /// Sets member `key`: an existing key keeps its position, a new key is appended. An unset
    /// node becomes an object first.
    void Set(std::string key, JsonNodePtr value);
    /// Removes member `key`; false when this is no object or holds no such member.
    bool Remove(std::string_view key);
    /// The members in order; empty for anything but an object.
    std::span<const JsonMember> members() const;
    /// The member keys in order.
    std::vector<std::string> Keys() const;

    // Arrays.
    /// Appends `element` (null allowed). An unset node becomes an array first.
    void Add(JsonNodePtr element);
    /// The elements in order; empty for anything but an array.
    std::span<const JsonNodePtr> elements() const;

    // Text.
    /// Writes this node into `writer`; an unset node as an empty object.
    void WriteTo(JsonWriter& writer) const;
    /// Compact JSON text, no white space.
    std::string ToJson() const;
    /// Indented JSON text (see `JsonWriter` for the layout).
    std::string ToPrettyJson() const;
    /// The node's own text: a String node's text as it is, any other node its compact JSON.
    std::string ToString() const;

    /// Deep comparison: same kind and value, members in the same order with equal keys and
    /// values, elements equal in order. Two null pointers are equal. Doubles compare by their
    /// bits (so 0.0 and -0.0 differ), except that any NaN equals any NaN.
    static bool Equals(const JsonNodePtr& a, const JsonNodePtr& b);
    bool operator==(const JsonNode& other) const;

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };

    // Members in order; a key index is kept only once an object grows past a few members,
    // so big objects stay fast to build and search while small ones stay light.
    struct ObjectData {
        std::vector<JsonMember> members;
        std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> index;

        std::size_t Find(std::string_view key) const;
        void Append(std::string key, JsonNodePtr value);
        void Erase(std::size_t position);
        void RebuildIndex();
    };

    // The alternatives stand in the order of `JsonType`, so the held index is the kind.
    using Value = std::variant<std::monostate, ObjectData, std::vector<JsonNodePtr>, std::string,
                               std::int32_t, std::int64_t, double, bool>;

    ObjectData& AsObjectForWrite();
    std::vector<JsonNodePtr>& AsArrayForWrite();
    [[noreturn]] void ThrowWrongKind(const char* what) const;
    /// Moves the children into `out`, leaving this container empty.
    void TakeChildren(std::vector<JsonNodePtr>& out);
    void CheckIndex(int index) const;
    static bool EqualsAt(const JsonNode& a, const JsonNode& b, int depth);

    Value value_;
};

}  // namespace platform
