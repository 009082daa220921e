/*
 * Builds, edits, compares and writes a tree of JSON values, where each node holds one variant
 * whose index is its kind. Parsing runs the reader's tokens through a stack of open containers and
 * fills the tree with the same Set and Add that callers use; writing walks the tree recursively
 * into a writer. Key operations share one lookup that returns a position, with the member count
 * standing for "absent", and the key index has to follow every change of the member list. Set and
 * Add settle the kind of an unset node first, whereas lookups and removals leave it unset.
 */
#include "platform/json/JsonNode.h"

#include <bit>
#include <cmath>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/json/JsonLimits.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace platform {

namespace {

// Small objects are searched in place; a key index pays off only past this many members.
constexpr std::size_t kIndexThreshold = 8;

// Constexpr because emplace takes the result as a template argument. It is right only while the
// enumerators and the variant's alternatives stand in the same order.
constexpr std::size_t Slot(JsonType type) {
    return static_cast<std::size_t>(type);
}

}  // namespace

std::string_view ToString(JsonType type) {
    switch (type) {
        case JsonType::None:
            return "None";
        case JsonType::Object:
            return "Object";
        case JsonType::Array:
            return "Array";
        case JsonType::String:
            return "String";
        case JsonType::Int:
            return "Int";
        case JsonType::Long:
            return "Long";
        case JsonType::Double:
            return "Double";
        case JsonType::Boolean:
            return "Boolean";
    }
    // Reached only for a value cast to JsonType that is none of the enumerators.
    return "None";
}

// ---- object storage

std::size_t JsonNode::ObjectData::Find(std::string_view key) const {
    // An empty index means that the object is small, not that it has no members, so the search
    // then goes through the members themselves.
    if (!index.empty()) {
        const auto found = index.find(key);
        return found == index.end() ? members.size() : found->second;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].key == key) {
            return i;
        }
    }
    return members.size();
}

// The key must not be in the object yet: a repeat would become a second member, while the index
// would go on pointing at the first.
void JsonNode::ObjectData::Append(std::string key, JsonNodePtr value) {
    members.push_back(JsonMember{std::move(key), std::move(value)});
    if (!index.empty()) {
        index.emplace(members.back().key, members.size() - 1);
    } else if (members.size() > kIndexThreshold) {
        // The ninth member is the first to get here: 9 > 8 builds the index over all nine, and
        // later appends add one entry each in the branch above.
        RebuildIndex();
    }
}

// The position must be in range. Erasing moves every later member up by one, so the positions in
// the index go stale and it is built again, which makes a removal from a big object linear in its
// size.
void JsonNode::ObjectData::Erase(std::size_t position) {
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(position));
    if (members.size() > kIndexThreshold) {
        RebuildIndex();
    } else {
        // Going from nine members to eight drops the index; the next append brings the count back
        // to nine and builds it anew.
        index.clear();
    }
}

void JsonNode::ObjectData::RebuildIndex() {
    index.clear();
    for (std::size_t i = 0; i < members.size(); ++i) {
        index.emplace(members[i].key, i);
    }
}

// ---- life

JsonNode::~JsonNode() {
    // Release the subtree one node at a time: a long chain of nested containers would otherwise
    // recurse once per level through the destructors and could run off the stack.
    std::vector<JsonNodePtr> pending;
    TakeChildren(pending);
    while (!pending.empty()) {
        JsonNodePtr node = std::move(pending.back());
        pending.pop_back();
        // A count of one means that this loop holds the last reference, so the node dies at the
        // end of the pass. Its children are moved out first, which leaves its own destructor
        // nothing to descend into. A node still held elsewhere keeps its children.
        if (node && node.use_count() == 1) {
            node->TakeChildren(pending);
        }
    }
}

// Null children are left out, since they have nothing to release. Scalars and unset nodes have no
// children and stay as they are.
void JsonNode::TakeChildren(std::vector<JsonNodePtr>& out) {
    if (auto* object = std::get_if<ObjectData>(&value_)) {
        for (JsonMember& member : object->members) {
            if (member.value) {
                out.push_back(std::move(member.value));
            }
        }
        // The members now hold moved-from pointers, and the index holds positions of those
        // members, so both go together.
        object->members.clear();
        object->index.clear();
    } else if (auto* array = std::get_if<std::vector<JsonNodePtr>>(&value_)) {
        for (JsonNodePtr& element : *array) {
            if (element) {
                out.push_back(std::move(element));
            }
        }
        array->clear();
    }
}

// The scalar factories start from an unset node and leave the kind to the matching setter, so a
// node made here equals one that was set by hand.
JsonNodePtr JsonNode::FromString(std::string value) {
    auto node = std::make_shared<JsonNode>();
    node->SetString(std::move(value));
    return node;
}

JsonNodePtr JsonNode::FromInt(std::int32_t value) {
    auto node = std::make_shared<JsonNode>();
    node->SetInt(value);
    return node;
}

JsonNodePtr JsonNode::FromLong(std::int64_t value) {
    auto node = std::make_shared<JsonNode>();
    node->SetLong(value);
    return node;
}

JsonNodePtr JsonNode::FromDouble(double value) {
    auto node = std::make_shared<JsonNode>();
    node->SetDouble(value);
    return node;
}

JsonNodePtr JsonNode::FromBoolean(bool value) {
    auto node = std::make_shared<JsonNode>();
    node->SetBoolean(value);
    return node;
}

// Naming the alternative by its index keeps the number types and bool from being mixed up by an
// implicit conversion. Emplace also destroys the earlier content, so a container that becomes a
// scalar lets go of its children.
void JsonNode::SetString(std::string value) {
    value_.emplace<Slot(JsonType::String)>(std::move(value));
}

void JsonNode::SetInt(std::int32_t value) {
    value_.emplace<Slot(JsonType::Int)>(value);
}

void JsonNode::SetLong(std::int64_t value) {
    value_.emplace<Slot(JsonType::Long)>(value);
}

void JsonNode::SetDouble(double value) {
    value_.emplace<Slot(JsonType::Double)>(value);
}

void JsonNode::SetBoolean(bool value) {
    value_.emplace<Slot(JsonType::Boolean)>(value);
}

// Each kind needs its own case because the slot is a template argument and cannot come from a
// run-time value.
void JsonNode::SetType(JsonType type) {
    switch (type) {
        case JsonType::None:
            value_.emplace<Slot(JsonType::None)>();
            break;
        case JsonType::Object:
            value_.emplace<Slot(JsonType::Object)>();
            break;
        case JsonType::Array:
            value_.emplace<Slot(JsonType::Array)>();
            break;
        case JsonType::String:
            value_.emplace<Slot(JsonType::String)>();
            break;
        case JsonType::Int:
            value_.emplace<Slot(JsonType::Int)>(0);
            break;
        case JsonType::Long:
            value_.emplace<Slot(JsonType::Long)>(0);
            break;
        case JsonType::Double:
            value_.emplace<Slot(JsonType::Double)>(0.0);
            break;
        case JsonType::Boolean:
            value_.emplace<Slot(JsonType::Boolean)>(false);
            break;
    }
}

// ---- parsing

JsonNodePtr JsonNode::Parse(std::string_view text, JsonDuplicateKeys duplicates) {
    // Start tokens push a container and end tokens pop it, while each value goes into the
    // innermost open one. For {"a":[1]} the object becomes the root and is pushed, "a" is kept as
    // its key, the array is set under "a" and pushed, 1 is added to the array, and two pops leave
    // the stack empty with the root complete.
    JsonReader reader(text);
    struct Open {
        // The pointer does not own the node: each container is placed in the tree before it is
        // pushed, and the tree keeps it alive.
        JsonNode* node;
        // The key of the member being read; it stays until the next one, so that the place of
        // an object nested under it can be named.
        std::string key;
    };
    std::vector<Open> open;
    JsonNodePtr root;
    // A JSON null at the root leaves `root` null, just as a text without a value does; this flag
    // tells the two apart.
    bool any = false;
    auto placeOfInnermost = [&open] {
        std::string path;
        // The innermost container is left out because its own key is not part of its place. For
        // {"objects":[{"name":1,"name":2}]} the stack is the root object, the array and the inner
        // object; the first two give "objects" and "[0]", so the place is objects[0].
        for (std::size_t i = 0; i + 1 < open.size(); ++i) {
            if (open[i].node->IsArray()) {
                // A nested container is added to its array when it opens, so it is the last
                // element and its index is the count less one.
                path += "[" + std::to_string(open[i].node->Count() - 1) + "]";
            } else {
                path += (path.empty() ? "" : ".") + JsonExcerpt(open[i].key);
            }
        }
        return path.empty() ? std::string("the root object") : path;
    };
    auto place = [&](JsonNodePtr value) {
        if (open.empty()) {
            root = std::move(value);
        } else if (open.back().node->IsArray()) {
            open.back().node->Add(std::move(value));
        } else {
            JsonNode& object = *open.back().node;
            // The check comes with the value, since the key token only stores the key; for a
            // nested container that is at its opening, before its content is read. ContainsKey
            // also catches an earlier member whose value is null, which Find could not tell from
            // an absent one.
            if (duplicates == JsonDuplicateKeys::Refuse && object.ContainsKey(open.back().key)) {
                throw FormatError("Duplicate key '" + JsonExcerpt(open.back().key) + "' in " +
                                  placeOfInnermost());
            }
            // The key is copied, not moved, because placeOfInnermost still needs it while a
            // container nested under it is open.
            object.Set(open.back().key, std::move(value));
        }
    };
    auto openContainer = [&](JsonType type) {
        JsonNodePtr node = Create(type);
        // Taken before the move below empties `node`. Placing must also come before pushing, or
        // the container would be placed inside itself.
        JsonNode* raw = node.get();
        place(std::move(node));
        open.push_back(Open{raw, {}});
    };
    // The reader has checked the structure, so every token stands where the grammar allows it.
    while (reader.Read()) {
        any = true;
        switch (reader.token()) {
            case JsonToken::ObjectStart:
                openContainer(JsonType::Object);
                break;
            case JsonToken::ArrayStart:
                openContainer(JsonType::Array);
                break;
            case JsonToken::ObjectEnd:
            case JsonToken::ArrayEnd:
                // Only the stack entry goes; the finished container stays in the tree.
                open.pop_back();
                break;
            case JsonToken::PropertyName:
                open.back().key = reader.stringValue();
                break;
            case JsonToken::String:
                place(FromString(reader.stringValue()));
                break;
            case JsonToken::Int:
                place(FromInt(reader.intValue()));
                break;
            case JsonToken::Long:
                place(FromLong(reader.longValue()));
                break;
            case JsonToken::Double:
                place(FromDouble(reader.doubleValue()));
                break;
            case JsonToken::Boolean:
                place(FromBoolean(reader.booleanValue()));
                break;
            case JsonToken::Null:
                place(nullptr);
                break;
            case JsonToken::None:
                break;
        }
    }
    if (!any) {
        throw FormatError("Invalid JSON text: no value");
    }
    return root;
}

// ---- scalars

void JsonNode::ThrowWrongKind(const char* what) const {
    // The namespace must be spelled out, since a plain ToString would find the member function,
    // which takes no argument. As this call never returns, the getters can end with it and need no
    // return value.
    throw InvalidOperationError("JSON node of kind " + std::string(platform::ToString(type())) + " " + what);
}

const std::string& JsonNode::GetString() const {
    if (const auto* text = std::get_if<std::string>(&value_)) {
        return *text;
    }
    ThrowWrongKind("holds no string");
}

// A Long is narrowed only after a range check: 2147483647 is returned, 2147483648 throws
// OverflowError. A Double is not converted, even when it is whole.
std::int32_t JsonNode::GetInt() const {
    if (const auto* value = std::get_if<std::int32_t>(&value_)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int64_t>(&value_)) {
        if (*value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max()) {
            throw OverflowError("JSON long " + std::to_string(*value) + " does not fit an int");
        }
        return static_cast<std::int32_t>(*value);
    }
    ThrowWrongKind("holds no int");
}

std::int64_t JsonNode::GetLong() const {
    if (const auto* value = std::get_if<std::int32_t>(&value_)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int64_t>(&value_)) {
        return *value;
    }
    ThrowWrongKind("holds no long");
}

double JsonNode::GetDouble() const {
    if (const auto* value = std::get_if<double>(&value_)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int32_t>(&value_)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int64_t>(&value_)) {
        // Beyond 2^53 not every long has a double of its own: 9007199254740993 comes out as
        // 9007199254740992.
        return static_cast<double>(*value);
    }
    ThrowWrongKind("holds no double");
}

bool JsonNode::GetBoolean() const {
    if (const auto* value = std::get_if<bool>(&value_)) {
        return *value;
    }
    ThrowWrongKind("holds no boolean");
}

// ---- containers

int JsonNode::Count() const {
    switch (type()) {
        case JsonType::None:
            // Counting as empty lets CheckIndex refuse every index on an unset node without a case
            // of its own.
            return 0;
        case JsonType::Object:
            return static_cast<int>(std::get<ObjectData>(value_).members.size());
        case JsonType::Array:
            return static_cast<int>(std::get<std::vector<JsonNodePtr>>(value_).size());
        default:
            ThrowWrongKind("is not an object or an array");
    }
}

void JsonNode::Clear() {
    switch (type()) {
        case JsonType::None:
            return;
        case JsonType::Object: {
            auto& object = std::get<ObjectData>(value_);
            object.members.clear();
            // Left in place, the index would still find the removed keys and give positions past
            // the end of the members.
            object.index.clear();
            return;
        }
        case JsonType::Array:
            std::get<std::vector<JsonNodePtr>>(value_).clear();
            return;
        default:
            ThrowWrongKind("is not an object or an array");
    }
}

// Count throws for scalars and gives 0 for an unset node, so once this returns the node is an
// object or an array. At and RemoveAt rely on that when they take anything but an object for an
// array.
void JsonNode::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) {
        throw IndexOutOfRangeError("Index " + std::to_string(index) + " is outside the " +
                                   std::to_string(Count()) + " entries of the JSON node");
    }
}

// The reference points into the container's own storage, so adding or removing entries can
// invalidate it; copy the pointer to keep the node.
const JsonNodePtr& JsonNode::At(int index) const {
    CheckIndex(index);
    if (const auto* object = std::get_if<ObjectData>(&value_)) {
        return object->members[static_cast<std::size_t>(index)].value;
    }
    return std::get<std::vector<JsonNodePtr>>(value_)[static_cast<std::size_t>(index)];
}

void JsonNode::RemoveAt(int index) {
    CheckIndex(index);
    if (auto* object = std::get_if<ObjectData>(&value_)) {
        // Goes through Erase so that the key index follows the shift of the later members.
        object->Erase(static_cast<std::size_t>(index));
        return;
    }
    auto& array = std::get<std::vector<JsonNodePtr>>(value_);
    array.erase(array.begin() + index);
}

// Only an unset node changes kind here. A scalar or an array throws and keeps what it holds.
JsonNode::ObjectData& JsonNode::AsObjectForWrite() {
    if (type() == JsonType::None) {
        value_.emplace<Slot(JsonType::Object)>();
    }
    if (auto* object = std::get_if<ObjectData>(&value_)) {
        return *object;
    }
    ThrowWrongKind("is not an object");
}

std::vector<JsonNodePtr>& JsonNode::AsArrayForWrite() {
    if (type() == JsonType::None) {
        value_.emplace<Slot(JsonType::Array)>();
    }
    if (auto* array = std::get_if<std::vector<JsonNodePtr>>(&value_)) {
        return *array;
    }
    ThrowWrongKind("is not an array");
}

bool JsonNode::ContainsKey(std::string_view key) const {
    const auto* object = std::get_if<ObjectData>(&value_);
    // Tests the position and not the value, so a member holding null counts as present.
    return object != nullptr && object->Find(key) < object->members.size();
}

// Returns a copy of the pointer, so the node lives on for the caller even if the member is removed
// or replaced later.
JsonNodePtr JsonNode::Find(std::string_view key) const {
    const auto* object = std::get_if<ObjectData>(&value_);
    if (object == nullptr) {
        return nullptr;
    }
    const std::size_t position = object->Find(key);
    return position < object->members.size() ? object->members[position].value : nullptr;
}

// Looking the key up first is what keeps keys unique, as Append requires. A replacement leaves the
// key and its position alone, so the index needs no update.
void JsonNode::Set(std::string key, JsonNodePtr value) {
    ObjectData& object = AsObjectForWrite();
    const std::size_t position = object.Find(key);
    if (position < object.members.size()) {
        object.members[position].value = std::move(value);
    } else {
        object.Append(std::move(key), std::move(value));
    }
}

// Reads the variant directly and not through AsObjectForWrite, so a failed removal does not turn
// an unset node into an object.
bool JsonNode::Remove(std::string_view key) {
    auto* object = std::get_if<ObjectData>(&value_);
    if (object == nullptr) {
        return false;
    }
    const std::size_t position = object->Find(key);
    if (position >= object->members.size()) {
        return false;
    }
    object->Erase(position);
    return true;
}

// The span views the node's own storage: adding or removing members while it is in use can leave
// it dangling.
std::span<const JsonMember> JsonNode::members() const {
    if (const auto* object = std::get_if<ObjectData>(&value_)) {
        return object->members;
    }
    return {};
}

std::vector<std::string> JsonNode::Keys() const {
    std::vector<std::string> keys;
    for (const JsonMember& member : members()) {
        keys.push_back(member.key);
    }
    return keys;
}

void JsonNode::Add(JsonNodePtr element) {
    AsArrayForWrite().push_back(std::move(element));
}

std::span<const JsonNodePtr> JsonNode::elements() const {
    if (const auto* array = std::get_if<std::vector<JsonNodePtr>>(&value_)) {
        return *array;
    }
    return {};
}

// ---- text

namespace {

// JSON null is a null pointer with no node to call, so it has to be written from outside the node.
void WriteNode(const JsonNodePtr& node, JsonWriter& writer) {
    if (node) {
        node->WriteTo(writer);
    } else {
        writer.WriteNull();
    }
}

}  // namespace

void JsonNode::WriteTo(JsonWriter& writer) const {
    // Recursion is bounded: the writer refuses to open more than kJsonMaxDepth containers.
    switch (type()) {
        // The unset kind does not survive a round trip: parsing the resulting {} gives an Object
        // node, which compares unequal to an unset one.
        case JsonType::None:
            writer.WriteObjectStart();
            writer.WriteObjectEnd();
            break;
        case JsonType::Object:
            writer.WriteObjectStart();
            for (const JsonMember& member : members()) {
                writer.WritePropertyName(member.key);
                WriteNode(member.value, writer);
            }
            writer.WriteObjectEnd();
            break;
        case JsonType::Array:
            writer.WriteArrayStart();
            for (const JsonNodePtr& element : elements()) {
                WriteNode(element, writer);
            }
            writer.WriteArrayEnd();
            break;
        case JsonType::String:
            writer.Write(std::get<std::string>(value_));
            break;
        case JsonType::Int:
            writer.Write(std::get<std::int32_t>(value_));
            break;
        case JsonType::Long:
            writer.Write(std::get<std::int64_t>(value_));
            break;
        case JsonType::Double:
            writer.Write(std::get<double>(value_));
            break;
        case JsonType::Boolean:
            writer.Write(std::get<bool>(value_));
            break;
    }
}

std::string JsonNode::ToJson() const {
    JsonWriter writer;
    WriteTo(writer);
    return writer.text();
}

std::string JsonNode::ToPrettyJson() const {
    JsonWriter writer;
    writer.SetPrettyPrint(true);
    WriteTo(writer);
    return writer.text();
}

std::string JsonNode::ToString() const {
    // A String node bypasses the writer, so its text comes back without the quotes and escapes of
    // ToJson.
    if (const auto* text = std::get_if<std::string>(&value_)) {
        return *text;
    }
    return ToJson();
}

// ---- comparison

bool JsonNode::Equals(const JsonNodePtr& a, const JsonNodePtr& b) {
    // Covers two nulls as well as one shared node. A shared subtree is thus equal without being
    // walked, and its depth is not checked.
    if (a == b) {
        return true;
    }
    return a && b && EqualsAt(*a, *b, 0);
}

bool JsonNode::operator==(const JsonNode& other) const {
    return this == &other || EqualsAt(*this, other, 0);
}

bool JsonNode::EqualsAt(const JsonNode& a, const JsonNode& b, int depth) {
    // Kinds must match exactly: an Int 1 and a Long 1 are unequal, although GetLong gives 1 for
    // both.
    if (a.type() != b.type()) {
        return false;
    }
    auto childrenEqual = [depth](const JsonNodePtr& x, const JsonNodePtr& y) {
        return x == y || (x && y && EqualsAt(*x, *y, depth + 1));
    };
    switch (a.type()) {
        case JsonType::None:
            return true;
        case JsonType::Object: {
            // The root is at depth 0, so 256 nested containers use depths 0 to 255 and the next
            // one throws. The test comes before the sizes are compared, so even an empty container
            // at that depth is refused.
            if (depth >= kJsonMaxDepth) {
                ThrowJsonTooDeep();
            }
            const auto ma = a.members();
            const auto mb = b.members();
            if (ma.size() != mb.size()) {
                return false;
            }
            // Members are matched by position and not looked up by key, so {"a":1,"b":2} and
            // {"b":2,"a":1} are unequal.
            for (std::size_t i = 0; i < ma.size(); ++i) {
                if (ma[i].key != mb[i].key || !childrenEqual(ma[i].value, mb[i].value)) {
                    return false;
                }
            }
            return true;
        }
        case JsonType::Array: {
            if (depth >= kJsonMaxDepth) {
                ThrowJsonTooDeep();
            }
            const auto ea = a.elements();
            const auto eb = b.elements();
            if (ea.size() != eb.size()) {
                return false;
            }
            for (std::size_t i = 0; i < ea.size(); ++i) {
                if (!childrenEqual(ea[i], eb[i])) {
                    return false;
                }
            }
            return true;
        }
        case JsonType::Double: {
            const double x = std::get<double>(a.value_);
            const double y = std::get<double>(b.value_);
            // A plain == would make a node holding NaN differ from its own copy and would take 0.0
            // and -0.0 for the same. NaN needs its own test because its bit patterns vary.
            return (std::isnan(x) && std::isnan(y)) ||
                   std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
        }
        case JsonType::String:
            return std::get<std::string>(a.value_) == std::get<std::string>(b.value_);
        case JsonType::Int:
            return std::get<std::int32_t>(a.value_) == std::get<std::int32_t>(b.value_);
        case JsonType::Long:
            return std::get<std::int64_t>(a.value_) == std::get<std::int64_t>(b.value_);
        case JsonType::Boolean:
            return std::get<bool>(a.value_) == std::get<bool>(b.value_);
    }
    return false;
}

}  // namespace platform
