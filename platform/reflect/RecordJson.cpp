/*
 * Converts reflected values, records and engine objects to JSON and back by walking their type
 * descriptors. The text functions at the end set up a writer or parse the text, then hand over to
 * the member loops. Those visit the serialized fields and call the value functions with each
 * field's address, and the value functions recurse for lists and nested records. Reading writes
 * straight into the target's storage, so whatever the JSON does not supply stays as it was. Only
 * the whole-object text functions run hooks: one before the first field is written, one after the
 * last member is read.
 */
#include "platform/reflect/RecordJson.h"

#include <cmath>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/json/JsonWriter.h"
#include "platform/reflect/SerializationHooks.h"

namespace platform {

namespace {

// Math values are laid out as consecutive floats; these are their component names.
struct MathLayout {
    const char* const* names;
    int count;
};

// The order must match the floats in memory, because names[i] is paired with values[i]. The
// vectors and the quaternion share this table, and a count of 2 uses just "x" and "y".
constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
constexpr const char* kRgba[] = {"r", "g", "b", "a"};
constexpr const char* kRect[] = {"x", "y", "width", "height"};

// False means the kind is not a plain run of named floats, and layout is left untouched; callers
// then go on to their own switch. Box is not listed because its six floats are written as two
// nested objects.
bool MathLayoutOf(ValueKind kind, MathLayout& layout) {
    switch (kind) {
        case ValueKind::Vector2: layout = {kXyzw, 2}; return true;
        case ValueKind::Vector3: layout = {kXyzw, 3}; return true;
        case ValueKind::Vector4:
        case ValueKind::Quaternion: layout = {kXyzw, 4}; return true;
        case ValueKind::Color: layout = {kRgba, 4}; return true;
        case ValueKind::Rect: layout = {kRect, 4}; return true;
        default: return false;
    }
}

void WriteFloats(JsonWriter& writer, const float* values, const MathLayout& layout) {
    writer.WriteObjectStart();
    for (int i = 0; i < layout.count; ++i) {
        writer.WritePropertyName(layout.names[i]);
        writer.Write(values[i]);
    }
    writer.WriteObjectEnd();
}

// Integer nodes count as numbers too, so a member written as 5 fits a float field. On false, out
// is not assigned.
bool NodeToDouble(const JsonNodePtr& node, double& out) {
    if (!node) return false;
    switch (node->type()) {
        case JsonType::Int:
        case JsonType::Long:
        case JsonType::Double: out = node->GetDouble(); return true;
        default: return false;
    }
}

// Booleans convert as well, so true read into an integer field stores 1. Strings, containers and
// null nodes are refused, with out left alone.
bool NodeToInt64(const JsonNodePtr& node, std::int64_t& out) {
    if (!node) return false;
    switch (node->type()) {
        case JsonType::Int:
        case JsonType::Long: out = node->GetLong(); return true;
        // 3.0 gives 3, while 3.5 is refused rather than truncated. The range test is negated as a
        // whole so that NaN, which fails both comparisons, is refused before the cast, whose
        // result would otherwise be undefined.
        case JsonType::Double: {
            const double d = node->GetDouble();
            // Only integral values inside the range convert; 2^63 itself is out of range.
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || std::trunc(d) != d) return false;
            out = static_cast<std::int64_t>(d);
            return true;
        }
        case JsonType::Boolean: out = node->GetBoolean() ? 1 : 0; return true;
        default: return false;
    }
}

// Each component is optional: {"y":5} read over (1, 2, 3) gives (1, 5, 3). The result only tells
// whether the node was an object, so it is true even when no component matched.
bool ReadFloats(const JsonNodePtr& node, float* values, const MathLayout& layout) {
    if (!node || node->type() != JsonType::Object) return false;
    for (int i = 0; i < layout.count; ++i) {
        double d;
        if (NodeToDouble(node->Find(layout.names[i]), d)) values[i] = static_cast<float>(d);
    }
    return true;
}

}  // namespace

// The casts are unchecked, so value must point at storage of the C++ type that type.kind stands
// for. Math kinds are handled first through their layout; the switch covers the rest.
void WriteValueJson(JsonWriter& writer, const ValueType& type, const void* value) {
    MathLayout layout{};
    if (MathLayoutOf(type.kind, layout)) {
        WriteFloats(writer, static_cast<const float*>(value), layout);
        return;
    }
    switch (type.kind) {
        case ValueKind::Bool: writer.Write(*static_cast<const bool*>(value)); break;
        case ValueKind::Int: writer.Write(*static_cast<const std::int32_t*>(value)); break;
        case ValueKind::Long: writer.Write(*static_cast<const std::int64_t*>(value)); break;
        case ValueKind::ULong: writer.Write(*static_cast<const std::uint64_t*>(value)); break;
        case ValueKind::Float: writer.Write(*static_cast<const float*>(value)); break;
        case ValueKind::Double: writer.Write(*static_cast<const double*>(value)); break;
        case ValueKind::String: writer.Write(*static_cast<const std::string*>(value)); break;
        case ValueKind::Enum: writer.Write(type.GetEnum(value)); break;
        // A box is six consecutive floats: the center at indices 0 to 2 and the extents at 3 to 5.
        case ValueKind::Box: {
            const float* f = static_cast<const float*>(value);
            const MathLayout xyz{kXyzw, 3};
            writer.WriteObjectStart();
            writer.WritePropertyName("center");
            WriteFloats(writer, f, xyz);
            writer.WritePropertyName("extents");
            WriteFloats(writer, f + 3, xyz);
            writer.WriteObjectEnd();
            break;
        }
        // The id goes out for the reader of the text only; ReadValueJson does not turn it back
        // into a reference.
        case ValueKind::ObjectRef:
            writer.WriteObjectStart();
            writer.WritePropertyName("instanceID");
            writer.Write(static_cast<std::int32_t>(type.GetRef(value).instanceId));
            writer.WriteObjectEnd();
            break;
        // Elements go through this same function, so lists of records or of lists nest without
        // further code.
        case ValueKind::List: {
            writer.WriteArrayStart();
            const std::size_t n = type.Count(value);
            for (std::size_t i = 0; i < n; ++i) WriteValueJson(writer, *type.element, type.ElementAt(value, i));
            writer.WriteArrayEnd();
            break;
        }
        case ValueKind::Record: WriteRecordJson(writer, *type.objectType(), value); break;
        // The property name may already be written, so a kind without a case must still produce a
        // value to keep the JSON well formed.
        default: writer.WriteNull(); break;
    }
}

void WriteRecordJson(JsonWriter& writer, const TypeInfo& type, const void* instance) {
    writer.WriteObjectStart();
    for (const FieldInfo* field : SerializedFields(type)) {
        // Properties registered through TypeBuilder have a getter but no address, so they are left
        // out even when flagged as serialized.
        if (!field->address) continue;
        writer.WritePropertyName(field->name);
        WriteValueJson(writer, *field->type, field->address(const_cast<void*>(instance)));
    }
    writer.WriteObjectEnd();
}

void WriteObjectJson(JsonWriter& writer, const Object& object) {
    writer.WriteObjectStart();
    for (const FieldInfo* field : SerializedFields(object.GetType())) {
        if (!field->address) continue;
        writer.WritePropertyName(field->name);
        // The accessor expects the address of its declaring class, which may differ from the
        // object's own address, so the owner is worked out for each field and not once for the
        // object.
        void* owner = InstanceAddress(*field->declaringType, const_cast<Object&>(object));
        WriteValueJson(writer, *field->type, field->address(owner));
    }
    writer.WriteObjectEnd();
}

// When this returns false the value has not been touched. True for a list, box or record only
// means that the outer kind fitted; parts inside that did not fit were skipped.
bool ReadValueJson(const JsonNodePtr& node, const ValueType& type, void* value) {
    MathLayout layout{};
    if (MathLayoutOf(type.kind, layout)) return ReadFloats(node, static_cast<float*>(value), layout);
    std::int64_t i = 0;
    double d = 0;
    switch (type.kind) {
        // Numbers are accepted in place of a boolean: 0 is false and 2 is true, but 0.5 is refused
        // because it is not integral.
        case ValueKind::Bool:
            if (!node || node->type() != JsonType::Boolean) {
                if (!NodeToInt64(node, i)) return false;
                *static_cast<bool*>(value) = i != 0;
                return true;
            }
            *static_cast<bool*>(value) = node->GetBoolean();
            return true;
        case ValueKind::Int:
            // An integer outside 32 bits is refused, not wrapped: 2147483648 leaves the field as
            // it was.
            if (!NodeToInt64(node, i) || i < std::numeric_limits<std::int32_t>::min() ||
                i > std::numeric_limits<std::int32_t>::max())
                return false;
            *static_cast<std::int32_t*>(value) = static_cast<std::int32_t>(i);
            return true;
        case ValueKind::Long:
            if (!NodeToInt64(node, i)) return false;
            *static_cast<std::int64_t*>(value) = i;
            return true;
        case ValueKind::ULong:
            // The signed route comes first because it keeps integer nodes exact. A double of 2^63
            // fails there and is picked up by the double route below, while -1 stops here.
            if (NodeToInt64(node, i)) {
                if (i < 0) return false;
                *static_cast<std::uint64_t*>(value) = static_cast<std::uint64_t>(i);
                return true;
            }
            // Values past the signed range arrive as doubles; 2^64 itself does not fit.
            if (!NodeToDouble(node, d) || !(d >= 0 && d < 18446744073709551616.0) || std::trunc(d) != d) return false;
            *static_cast<std::uint64_t*>(value) = static_cast<std::uint64_t>(d);
            return true;
        case ValueKind::Float:
            if (!NodeToDouble(node, d)) return false;
            *static_cast<float*>(value) = static_cast<float>(d);
            return true;
        case ValueKind::Double:
            if (!NodeToDouble(node, d)) return false;
            *static_cast<double*>(value) = d;
            return true;
        case ValueKind::String:
            if (!node || node->type() != JsonType::String) return false;
            *static_cast<std::string*>(value) = node->GetString();
            return true;
        case ValueKind::Enum:
            // Only numbers and booleans are taken, not member names, and the number is not checked
            // against the enum's members.
            if (!NodeToInt64(node, i)) return false;
            type.SetEnum(value, i);
            return true;
        case ValueKind::Box: {
            if (!node || node->type() != JsonType::Object) return false;
            float* f = static_cast<float*>(value);
            const MathLayout xyz{kXyzw, 3};
            // Both results are ignored, so a box that gives only "extents" keeps its center.
            ReadFloats(node->Find("center"), f, xyz);
            ReadFloats(node->Find("extents"), f + 3, xyz);
            return true;
        }
        case ValueKind::ObjectRef:
            // Identities of another run mean nothing here: references keep their value.
            return node && node->type() == JsonType::Object;
        case ValueKind::List: {
            if (!node || node->type() != JsonType::Array) return false;
            const std::size_t n = node->Count();
            // Resizing must come before any ElementAt call, since it can move the elements. An
            // element that does not fit still takes up its slot: [1,"x",3] read into integers
            // gives three elements, with the middle one as Resize left it.
            type.Resize(value, n);
            for (std::size_t k = 0; k < n; ++k) ReadValueJson(node->At(k), *type.element, type.ElementAt(value, k));
            return true;
        }
        case ValueKind::Record:
            if (!node || node->type() != JsonType::Object) return false;
            // The nested record is filled in place, so its members that the JSON lacks keep their
            // values too.
            ReadRecordJson(*node, *type.objectType(), value);
            return true;
        default: return false;
    }
}

namespace {
// Shared by records and engine objects. When object is set, each field's owner is found through
// its declaring class and record is ignored; otherwise record is the owner for all fields.
void ReadMembersJson(const JsonNode& json, const TypeInfo& type, Object* object, void* record) {
    for (const FieldInfo* field : SerializedFields(type)) {
        if (!field->address) continue;
        JsonNodePtr member = json.Find(field->name);
        // A missing key is skipped here. A key present with a null node goes on to ReadValueJson,
        // which refuses null for every kind, so the field keeps its value either way.
        if (!member && !json.ContainsKey(field->name)) continue;
        void* owner = object ? InstanceAddress(*field->declaringType, *object) : record;
        // The result is dropped on purpose of the skip rule: one member that does not fit must not
        // stop the ones after it.
        ReadValueJson(member, *field->type, field->address(owner));
    }
}

// On true, root is a non-null object node, which lets the callers dereference it without a test.
// The error text is set only on failure, and only if the caller passed a string.
bool ParseObjectText(std::string_view text, JsonNodePtr& root, std::string* error) {
    try {
        root = JsonNode::Parse(text);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    // Text such as [1,2] parses without an exception but has no members to read, so it is turned
    // down here.
    if (!root || root->type() != JsonType::Object) {
        if (error) *error = "JSON text is not an object";
        return false;
    }
    return true;
}
}  // namespace

void ReadRecordJson(const JsonNode& object, const TypeInfo& type, void* instance) {
    ReadMembersJson(object, type, nullptr, instance);
}

void ReadObjectJson(const JsonNode& json, Object& object) { ReadMembersJson(json, object.GetType(), &object, nullptr); }

std::string ObjectToJson(const Object& object, bool pretty) {
    // The hook must run before any field is written, so that changes it makes to the object reach
    // the text. It takes a mutable object, hence the cast.
    NotifyBeforeWrite(const_cast<Object&>(object));
    JsonWriter writer;
    writer.SetPrettyPrint(pretty);
    WriteObjectJson(writer, object);
    return writer.text();
}

bool ObjectFromJson(std::string_view text, Object& object, std::string* error) {
    JsonNodePtr root;
    if (!ParseObjectText(text, root, error)) return false;
    ReadObjectJson(*root, object);
    // Reached only after a successful parse, once the members have been read, so the hook sees the
    // new field values.
    NotifyAfterRead(object);
    return true;
}

// Plain records get no hooks, here or in RecordFromJson.
std::string RecordToJson(const TypeInfo& type, const void* instance, bool pretty) {
    JsonWriter writer;
    writer.SetPrettyPrint(pretty);
    WriteRecordJson(writer, type, instance);
    return writer.text();
}

bool RecordFromJson(std::string_view text, const TypeInfo& type, void* instance, std::string* error) {
    JsonNodePtr root;
    if (!ParseObjectText(text, root, error)) return false;
    ReadRecordJson(*root, type, instance);
    return true;
}

}  // namespace platform
