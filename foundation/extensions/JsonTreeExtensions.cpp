/*
 * Turns JSON text into node trees and trees back into text, and copies, merges, walks and trims
 * such trees. Writing by hand goes in a fixed order: BeginJson hands out a writer, the WriteValue,
 * WriteArray, WriteList and WriteJsonData calls fill it, and EndJson closes it and returns the
 * text. One shared scope holds the open writer, so a second BeginJson is refused until the first
 * write has ended. SafeToJson runs that whole cycle itself and therefore needs the scope closed,
 * while PrettyPrint uses a writer of its own. The copy, merge and debug walks recurse with a depth
 * count that is checked at each node.
 */
#include "foundation/extensions/JsonTreeExtensions.h"

#include <utility>

#include <fmt/format.h>

#include "foundation/json/JsonMapperLite.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/json/JsonLimits.h"
#include "platform/json/JsonReader.h"

namespace Extensions {

namespace {

using platform::JsonNode;
using platform::JsonNodePtr;
using platform::JsonType;
using platform::JsonWriter;

// The one shared write scope. Its text buffer is the writer's own, so the scope is open
// exactly while `_jsonWriter` is set.
struct WriteScope {
    std::shared_ptr<JsonWriter> _jsonWriter;
    // Remembers that BeginJson wrote an object start, so that EndJson adds the matching end only
    // in that case.
    bool _jsonIsBeginObject = false;
};

// One instance serves the whole program, not one per thread, and it is built on the first call.
WriteScope& Scope() {
    static WriteScope scope;
    return scope;
}

// Runs a write; when it throws, the scope of that writer is closed before the error goes on.
template <class Write>
auto Guarded(JsonWriter& writer, Write&& write) {
    try {
        return write();
    } catch (...) {
        WriteScope& scope = Scope();
        // Callers may also pass a writer that did not come from BeginJson; an error in such a
        // writer must leave an open scope alone. Without the reset, a failed write would block
        // each later BeginJson.
        if (scope._jsonWriter.get() == &writer) {
            scope._jsonWriter.reset();
            scope._jsonIsBeginObject = false;
        }
        throw;
    }
}

// The root counts as depth 0 and a depth equal to the limit still passes, so a tree may hold one
// level more than kJsonMaxDepth.
void CheckDepth(int depth) {
    if (depth > platform::kJsonMaxDepth) {
        platform::ThrowJsonTooDeep();
    }
}

// Appends one line per node, parents before children, with the kind right-aligned to 14 columns:
// "Null" gets 10 leading spaces. Member keys and scalar values are not printed.
void DebugJson(const JsonNodePtr& obj, std::string& sw, int indent) {
    CheckDepth(indent);
    // The depth is carried, but the lines stay flush left.
    sw += fmt::format("{:>14}\n", obj ? platform::ToString(obj->type()) : std::string_view("Null"));
    if (!obj) {
        return;
    }
    if (obj->IsArray()) {
        for (const JsonNodePtr& element : obj->elements()) {
            DebugJson(element, sw, indent + 1);
        }
    } else if (obj->IsObject()) {
        for (const auto& member : obj->members()) {
            DebugJson(member.value, sw, indent + 1);
        }
    }
}

// Writes `jd` and its children depth first. At a node that cannot be written, the handler's answer
// becomes the result, or false without a handler. A false answer ends the walk at once and leaves
// the objects and arrays already started without their ends, so the text is then of no use.
bool WriteJsonDataAt(JsonWriter& writer, const JsonNodePtr& jd, const JsonWriteErrorHandler& errorHandler) {
    auto fail = [&](const char* message) { return errorHandler ? errorHandler(jd, message) : false; };
    if (!jd) {
        return fail("Null JsonData");
    }
    switch (jd->type()) {
        case JsonType::Object:
            writer.WriteObjectStart();
            for (const auto& member : jd->members()) {
                // Tested before the property name goes out, so no name is left without a value.
                // The handler receives the containing object, as the child itself is null.
                if (!member.value) {
                    return fail("Null or invalid object value");
                }
                writer.WritePropertyName(member.key);
                if (!WriteJsonDataAt(writer, member.value, errorHandler)) {
                    return false;
                }
            }
            writer.WriteObjectEnd();
            return true;
        case JsonType::Array:
            writer.WriteArrayStart();
            for (const JsonNodePtr& element : jd->elements()) {
                if (!element) {
                    return fail("Null array element");
                }
                if (!WriteJsonDataAt(writer, element, errorHandler)) {
                    return false;
                }
            }
            writer.WriteArrayEnd();
            return true;
        case JsonType::String:
            writer.Write(jd->GetString());
            return true;
        case JsonType::Int:
            writer.Write(jd->GetInt());
            return true;
        case JsonType::Long:
            writer.Write(jd->GetLong());
            return true;
        case JsonType::Double:
            writer.Write(jd->GetDouble());
            return true;
        case JsonType::Boolean:
            writer.Write(jd->GetBoolean());
            return true;
        default:
            return fail("Invalid JsonData");
    }
}

// Builds new nodes all the way down, so the copy shares none with `src`. Null children stay null
// and keep their key or array position.
JsonNodePtr DeepCopyAt(const JsonNodePtr& src, int depth) {
    CheckDepth(depth);
    if (!src) {
        return nullptr;
    }
    switch (src->type()) {
        case JsonType::Object: {
            JsonNodePtr copy = JsonNode::Create(JsonType::Object);
            for (const auto& member : src->members()) {
                copy->Set(member.key, DeepCopyAt(member.value, depth + 1));
            }
            return copy;
        }
        case JsonType::Array: {
            JsonNodePtr copy = JsonNode::Create(JsonType::Array);
            for (const JsonNodePtr& element : src->elements()) {
                copy->Add(DeepCopyAt(element, depth + 1));
            }
            return copy;
        }
        case JsonType::String:
            return JsonNode::FromString(src->GetString());
        case JsonType::Int:
            return JsonNode::FromInt(src->GetInt());
        case JsonType::Long:
            return JsonNode::FromLong(src->GetLong());
        case JsonType::Double:
            return JsonNode::FromDouble(src->GetDouble());
        case JsonType::Boolean:
            return JsonNode::FromBoolean(src->GetBoolean());
        default:
            return JsonNode::Create();
    }
}

// Merges `objB` into `objA` in place. With A {"a":{"x":1},"b":2} and B {"a":{"y":3},"b":[4]}, "a"
// is an object on both sides and is merged, "b" is replaced, and A becomes
// {"a":{"x":1,"y":3},"b":[4]}. If the depth check throws midway, the members merged before it stay
// changed.
bool MergeAt(const JsonNodePtr& objA, const JsonNodePtr& objB, int depth) {
    CheckDepth(depth);
    if (!objA || !objB || !objA->IsObject() || !objB->IsObject()) {
        return false;
    }
    // A snapshot: `objB` may be `objA` itself.
    const std::vector<platform::JsonMember> members(objB->members().begin(), objB->members().end());
    for (const auto& [key, nodeB] : members) {
        const JsonNodePtr nodeA = objA->Find(key);
        // Only two objects merge. Arrays are replaced as a whole, and a null in `objB` overwrites
        // the value in `objA`.
        if (nodeB && nodeB->IsObject() && nodeA && nodeA->IsObject()) {
            MergeAt(nodeA, nodeB, depth + 1);
        } else {
            // The copy keeps the two trees from sharing nodes, so later edits to one do not show
            // in the other. It carries on the depth count, so the limit applies from the root of
            // the merge.
            objA->Set(key, DeepCopyAt(nodeB, depth + 1));
        }
    }
    return true;
}

// Takes an untyped pointer so that one check serves both nodes and C strings.
void RequireNode(const void* node, const char* name) {
    if (!node) {
        throw platform::ArgumentNullError(name);
    }
}

}  // namespace

JsonNodePtr LoadJson(std::string_view json) {
    // Only text of length zero ends here; text made of blanks alone still goes to the reader.
    if (json.empty()) {
        return nullptr;
    }
    platform::JsonReader reader(json);
    return JsonMapperLite::ToObject(reader);
}

// Works on a local writer, so it can be called between BeginJson and EndJson without disturbing
// the open write.
std::string PrettyPrint(const JsonNodePtr& data) {
    RequireNode(data.get(), "data");
    JsonWriter writer;
    writer.SetValidate(true);
    writer.SetPrettyPrint(true);
    data->WriteTo(writer);
    return writer.text();
}

std::string ToDebug(const JsonNodePtr& data, std::optional<std::string_view> title) {
    std::string sw;
    // An empty title still prints a line with just the colon; only a missing one leaves the line
    // out.
    if (title) {
        sw += std::string(*title) + ":\n";
    }
    DebugJson(data, sw, 0);
    return sw;
}

std::shared_ptr<JsonWriter> BeginJson(bool isBeginObject, bool isWantValidate) {
    WriteScope& scope = Scope();
    if (scope._jsonWriter) {
        platform::Log::Error("BeginJson: need to EndJson() first!");
        return nullptr;
    }
    auto writer = std::make_shared<JsonWriter>();
    writer->SetValidate(isWantValidate);
    if (isBeginObject) {
        writer->WriteObjectStart();
    }
    // Stored last, so an error while writing the object start leaves the scope closed. Caller and
    // scope share ownership of the writer.
    scope._jsonWriter = writer;
    scope._jsonIsBeginObject = isBeginObject;
    return writer;
}

// Gives nullopt when no write is open, which keeps that case apart from a write that produced
// empty text.
std::optional<std::string> EndJson() {
    WriteScope& scope = Scope();
    if (!scope._jsonWriter) {
        platform::Log::Error("EndJson: need to BeginJson() first!");
        return std::nullopt;
    }
    // Forget the scope first, so that a refused object end leaves it closed.
    const std::shared_ptr<JsonWriter> writer = std::move(scope._jsonWriter);
    scope._jsonWriter.reset();
    const bool isBeginObject = std::exchange(scope._jsonIsBeginObject, false);
    if (isBeginObject) {
        writer->WriteObjectEnd();
    }
    return writer->text();
}

namespace {

// Name and value run under one guard, so an error in either closes the scope. The type of `value`
// picks the writer's overload.
template <class T>
void WriteNamed(JsonWriter& writer, std::string_view propertyName, const T& value) {
    Guarded(writer, [&] {
        writer.WritePropertyName(propertyName);
        writer.Write(value);
    });
}

// An empty range still writes the name, with an empty array as its value.
template <class Range>
void WriteNamedArray(JsonWriter& writer, std::string_view propertyName, const Range& range) {
    Guarded(writer, [&] {
        writer.WritePropertyName(propertyName);
        writer.WriteArrayStart();
        for (const auto& element : range) {
            writer.Write(element);
        }
        writer.WriteArrayEnd();
    });
}

}  // namespace

void WriteValue(JsonWriter& writer, std::string_view propertyName, bool value) {
    WriteNamed(writer, propertyName, value);
}
void WriteValue(JsonWriter& writer, std::string_view propertyName, double value) {
    WriteNamed(writer, propertyName, value);
}
void WriteValue(JsonWriter& writer, std::string_view propertyName, std::int32_t value) {
    WriteNamed(writer, propertyName, value);
}
void WriteValue(JsonWriter& writer, std::string_view propertyName, std::int64_t value) {
    WriteNamed(writer, propertyName, value);
}
void WriteValue(JsonWriter& writer, std::string_view propertyName, std::uint64_t value) {
    WriteNamed(writer, propertyName, value);
}
void WriteValue(JsonWriter& writer, std::string_view propertyName, std::string_view value) {
    WriteNamed(writer, propertyName, value);
}
void WriteValue(JsonWriter& writer, std::string_view propertyName, const std::string& value) {
    WriteNamed(writer, propertyName, std::string_view(value));
}
// Without this overload a string literal would pick the bool one, because pointer to bool is a
// standard conversion and is preferred over building a string_view.
void WriteValue(JsonWriter& writer, std::string_view propertyName, const char* value) {
    // A string_view must not be built from a null pointer. The check runs outside the guard, so
    // this error leaves an open scope open.
    RequireNode(value, "value");
    WriteNamed(writer, propertyName, std::string_view(value));
}

void WriteValue(JsonWriter& writer, std::string_view propertyName, const platform::ReflectedValue& obj) {
    if (obj.IsNull()) {
        throw platform::ArgumentNullError("obj");
    }
    const platform::ValueType* type = obj.valueType();
    // A value without type information counts as an object reference and, like the kinds not
    // listed below, is written through its ToString text.
    switch (type ? type->kind : platform::ValueKind::ObjectRef) {
        case platform::ValueKind::Bool:
            return WriteValue(writer, propertyName, *obj.As<bool>());
        case platform::ValueKind::Double:
            return WriteValue(writer, propertyName, *obj.As<double>());
        case platform::ValueKind::Int:
            return WriteValue(writer, propertyName, *obj.As<std::int32_t>());
        case platform::ValueKind::Long:
            return WriteValue(writer, propertyName, *obj.As<std::int64_t>());
        case platform::ValueKind::ULong:
            return WriteValue(writer, propertyName, *obj.As<std::uint64_t>());
        default:
            return WriteValue(writer, propertyName, obj.ToString());
    }
}

void WriteArray(JsonWriter& writer, std::string_view propertyName, std::span<const std::int32_t> array) {
    WriteNamedArray(writer, propertyName, array);
}
void WriteArray(JsonWriter& writer, std::string_view propertyName, std::span<const std::string> array) {
    WriteNamedArray(writer, propertyName, array);
}
void WriteArray(JsonWriter& writer, std::string_view propertyName, std::span<const bool> array) {
    WriteNamedArray(writer, propertyName, array);
}
void WriteList(JsonWriter& writer, std::string_view propertyName, const std::vector<std::int32_t>& list) {
    WriteNamedArray(writer, propertyName, list);
}
// A vector<bool> packs its bits and cannot be viewed as a span of bool, so it needs its own
// overload.
void WriteList(JsonWriter& writer, std::string_view propertyName, const std::vector<bool>& list) {
    WriteNamedArray(writer, propertyName, list);
}

// Only a thrown error closes the scope. After a false result it stays open, and the caller still
// has to call EndJson.
bool WriteJsonData(JsonWriter& writer, const JsonNodePtr& jd, const JsonWriteErrorHandler& errorHandler) {
    return Guarded(writer, [&] { return WriteJsonDataAt(writer, jd, errorHandler); });
}

// A null `jd` gives empty text without a report. For {"a":null} the handler hears "Null or invalid
// object value", then "Failed to write json", and the result is empty. Errors thrown by the writer
// are not turned into reports but reach the caller.
std::string SafeToJson(const JsonNodePtr& jd, const JsonErrorHandler& errorHandler) {
    if (!jd) {
        return {};
    }
    auto report = [&](const std::string& message) {
        if (errorHandler) {
            errorHandler(message);
        }
    };
    // No object start is asked for, since `jd` brings its own root.
    const std::shared_ptr<JsonWriter> writer = BeginJson(false, false);
    if (!writer) {
        report("Cannot write json");
        return {};
    }
    const bool written = WriteJsonData(*writer, jd, [&](const JsonNodePtr&, const std::string& message) {
        report(message);
        return false;
    });
    // Called even after a failed write, as otherwise the scope would stay open and block the next
    // BeginJson.
    std::optional<std::string> text = EndJson();
    if (!written) {
        report("Failed to write json");
        return {};
    }
    return text.value_or(std::string());
}

// Hands over the child nodes themselves, not copies, so both trees then share them. Nested objects
// are not merged, unlike in MergeJsonObjectChildren.
void AddChildren(const JsonNodePtr& data, const JsonNodePtr& root) {
    RequireNode(data.get(), "data");
    RequireNode(root.get(), "root");
    // A snapshot, as `root` may be `data` itself.
    const std::vector<platform::JsonMember> members(root->members().begin(), root->members().end());
    for (const auto& member : members) {
        data->Set(member.key, member.value);
    }
}

void Enumerate(const JsonNodePtr& data, const JsonMemberAction& action) {
    RequireNode(data.get(), "data");
    if (!action) {
        throw platform::ArgumentNullError("action");
    }
    // The snapshot lets `action` add or remove members of `data`: added ones are not visited, and
    // removed ones are still passed.
    const std::vector<platform::JsonMember> members(data->members().begin(), data->members().end());
    for (const auto& member : members) {
        action(member.key, member.value);
    }
}

JsonNodePtr DeepCopyJson(const JsonNodePtr& src) {
    return DeepCopyAt(src, 0);
}

// Leaves both inputs unchanged, and values from `objB` win. An input that is no object is ignored;
// when neither is one, the result is a new empty object, not null.
JsonNodePtr MergeJsonObjects(const JsonNodePtr& objA, const JsonNodePtr& objB) {
    if (objA && objA->IsObject()) {
        JsonNodePtr result = DeepCopyJson(objA);
        if (objB && objB->IsObject()) {
            MergeJsonObjectChildren(result, objB);
        }
        return result;
    }
    if (objB && objB->IsObject()) {
        return DeepCopyJson(objB);
    }
    return JsonNode::Create(JsonType::Object);
}

bool MergeJsonObjectChildren(const JsonNodePtr& objA, const JsonNodePtr& objB) {
    return MergeAt(objA, objB, 0);
}

void TryRemove(const JsonNodePtr& thisData, std::string_view key) {
    if (thisData && thisData->IsObject()) {
        thisData->Remove(key);
    }
}

// Compares pointers, not contents, so an equal but separate node is not found. Only the first
// match goes, and a null `childData` removes the first null child.
void TryRemove(const JsonNodePtr& thisData, const JsonNodePtr& childData) {
    if (!thisData) {
        return;
    }
    if (thisData->IsArray()) {
        const auto elements = thisData->elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i] == childData) {
                thisData->RemoveAt(static_cast<int>(i));
                // The loop must end here, because the removal makes the remaining positions out of
                // date.
                return;
            }
        }
    } else if (thisData->IsObject()) {
        const auto members = thisData->members();
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].value == childData) {
                thisData->RemoveAt(static_cast<int>(i));
                return;
            }
        }
    }
}

}  // namespace Extensions
