#pragma once
// The engine's serializer of plain records (and objects' designer fields) to JSON and back.
//
// Writing: the designer (serialized) fields only, base classes first, in declared order;
// compact text; enums as integers; lists as arrays (an empty list is []); nested records as
// objects; math values as objects of their components ({"x":1.0,"y":2.0}); references as
// {"instanceID":N}; numbers in shortest round-trip form; strings with the standard JSON escapes.
// Saved digests are taken over this text, so it must never change for the same values.
//
// Reading: any member order; unknown members are ignored; missing members keep the values the
// target already holds; a member whose JSON kind does not fit the field is skipped. Malformed
// text returns false (with a reason) and never throws; the target may then be partly updated
// only by members read before the fault was found — the parse happens first, so in practice a
// malformed text changes nothing.

#include <string>
#include <string_view>

#include "platform/json/JsonNode.h"
#include "platform/reflect/Reflection.h"

namespace platform {

class JsonWriter;

/// Writes the designer fields of `instance` (an address of `type`) as a JSON object.
void WriteRecordJson(JsonWriter& writer, const TypeInfo& type, const void* instance);
/// Writes one value of `type` stored at `value`.
void WriteValueJson(JsonWriter& writer, const ValueType& type, const void* value);
/// Reads a JSON value into one value of `type`; false when the node's kind does not fit.
bool ReadValueJson(const JsonNodePtr& node, const ValueType& type, void* value);
/// Reads the members of a JSON object into the designer fields of `instance`.
void ReadRecordJson(const JsonNode& object, const TypeInfo& type, void* instance);

/// The same for an engine object's designer fields (each read through its declaring class).
void WriteObjectJson(JsonWriter& writer, const Object& object);
void ReadObjectJson(const JsonNode& json, Object& object);

std::string RecordToJson(const TypeInfo& type, const void* instance, bool pretty = false);
std::string ObjectToJson(const Object& object, bool pretty = false);
bool ObjectFromJson(std::string_view text, Object& object, std::string* error = nullptr);
bool RecordFromJson(std::string_view text, const TypeInfo& type, void* instance,
                    std::string* error = nullptr);

/// The record or object `value` as JSON text.
template <class T>
std::string ToJson(const T& value, bool pretty = false) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return ObjectToJson(value, pretty);
    } else {
        return RecordToJson(T::StaticType(), &value, pretty);
    }
}

/// Reads JSON text into `value`; false (nothing thrown) when the text is malformed.
template <class T>
bool FromJson(std::string_view text, T& value, std::string* error = nullptr) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return ObjectFromJson(text, value, error);
    } else {
        return RecordFromJson(text, T::StaticType(), &value, error);
    }
}

}  // namespace platform
