#pragma once
// Extensions (JSON lookups): reading values out of JSON trees by key, by slash path or by data
// path, scalars by key with a default, scalars with explicit conversion rules, and array
// elements found by a test or by an id member. (Reading text, writing and tree edits are in
// JsonTreeExtensions.h.) Nodes are the engine's `JsonNode`s held through `JsonNodePtr`; a null
// pointer is a missing node.
//
// Nothing here throws: lookups give null, false or the default, and log only where stated.
// Key lookups find members of object nodes only (an array, scalar or unset node holds none).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data/DataPath.h"
#include "platform/json/JsonNode.h"

namespace Extensions {

using JsonNodePtr = platform::JsonNodePtr;
using JsonType = platform::JsonType;

/// Opens the messages of the path lookups.
inline constexpr std::string_view LOG_TAG = "[JsonExtensions] ";

using JsonElementMatch = std::function<bool(const JsonNodePtr& element)>;

// --- Lookups -----------------------------------------------------------------------------

/// The member `key` of `data`; null when `data` is null or holds no such member.
JsonNodePtr TryGet(const JsonNodePtr& data, std::string_view key);
/// As above, only when the member's kind is `type`.
JsonNodePtr TryGet(const JsonNodePtr& data, std::string_view key, JsonType type);
/// The node the data path reaches from `data` (`data` itself for a path without segments).
/// Index segments step into array elements (null outside the array), name segments into
/// members (null when missing). A node of the wrong kind ends the walk with null after logging
/// "[JsonExtensions] TryGet: Current data is not array: " or "... is not object: " + its kind.
JsonNodePtr TryGet(const JsonNodePtr& data, const VeskaEngine::IDataPathReadOnly& path);
JsonNodePtr TryGet(const JsonNodePtr& data, const VeskaEngine::IDataPathReadOnly& path, JsonType type);

/// Follows a slash path of member keys ("." counts as "/"; empty pieces kept). Numeric pieces
/// are keys, never indices.
JsonNodePtr JsonAtPath(const JsonNodePtr& root, std::string_view path);
/// Looks up `nodes[startIndex..]` one after another as member keys; `root` when `startIndex`
/// is at or past the end.
JsonNodePtr JsonAtPath(const JsonNodePtr& root, const std::vector<std::string>& nodes, int startIndex);

/// The first element of the array `arrayData` that `matchElement` accepts (null elements are
/// passed as null); null when `arrayData` is no array or `matchElement` is empty.
JsonNodePtr FindArrayElement(const JsonNodePtr& arrayData, const JsonElementMatch& matchElement);
/// The first object element whose member `elementIdKey` `matchElementId` accepts.
JsonNodePtr FindObjectArrayElement(const JsonNodePtr& arrayData, std::string_view elementIdKey,
                                   const JsonElementMatch& matchElementId);
/// ... whose member `elementIdKey` is a string node equal to `elementId` (letter case included).
JsonNodePtr FindObjectArrayElement(const JsonNodePtr& arrayData, std::string_view elementIdKey,
                                   std::string_view elementId);
JsonNodePtr FindObjectArrayElement(const JsonNodePtr& arrayData, std::string_view elementIdKey,
                                   const char* elementId);
/// ... whose member `elementIdKey` converts to `elementId` (ints, longs, doubles and numeric
/// text convert; booleans do not).
JsonNodePtr FindObjectArrayElement(const JsonNodePtr& arrayData, std::string_view elementIdKey,
                                   std::int32_t elementId);

// --- Scalars by key, no conversion ----------------------------------------------------------

/// The member's value when it is a node of exactly that kind, else `defaultValue`.
std::string TryGetString(const JsonNodePtr& data, std::string_view key, std::string defaultValue);
std::int32_t TryGetInt(const JsonNodePtr& data, std::string_view key, std::int32_t defaultValue);
double TryGetDouble(const JsonNodePtr& data, std::string_view key, double defaultValue);
bool TryGetBool(const JsonNodePtr& data, std::string_view key, bool defaultValue);

// --- Scalars with conversion -----------------------------------------------------------------
// Each answers true and sets `result`, or answers false with `result` null (text), false or 0.
// Text parses with the engine's number rules; every range test refuses NaN, and the 64-bit
// tests refuse doubles of 2^63 (signed) and 2^64 (unsigned), which those types cannot hold.

/// A string's text; with `allowNonString` any other node's own text (compact JSON).
bool TryGetStringValue(const JsonNodePtr& data, std::optional<std::string>& result, bool allowNonString);
/// A boolean; with `allowString` a boolean word (any case) or, with `allowInt` too, integer
/// text (non-zero is true); with `allowInt` an int or long (non-zero is true).
bool TryGetBoolValue(const JsonNodePtr& data, bool& result, bool allowString, bool allowInt);
/// An int, or a long in range; with `allowDouble` a double in range truncated toward zero;
/// with `allowString` integer text; with `allowBool` 1 or 0.
bool TryGetIntValue(const JsonNodePtr& data, std::int32_t& result, bool allowDouble, bool allowString,
                    bool allowBool);
bool TryGetLongValue(const JsonNodePtr& data, std::int64_t& result, bool allowDouble, bool allowString,
                     bool allowBool);
/// Ints and longs as 64-bit two's-complement bit patterns (-1 gives 18446744073709551615).
bool TryGetULongValue(const JsonNodePtr& data, std::uint64_t& result, bool allowDouble, bool allowString,
                      bool allowBool);
/// Ints, longs and doubles within the float range; with `allowString` float text.
bool TryGetFloatValue(const JsonNodePtr& data, float& result, bool allowString);
/// Ints, longs and doubles; with `allowString` double text.
bool TryGetDoubleValue(const JsonNodePtr& data, double& result, bool allowString);

/// The value forms applied to the member `childKey` of the object node `parentData`; false
/// when it is no object (an unset node is none) or the member is missing or null.
bool TryGetStringChildValue(const JsonNodePtr& parentData, std::string_view childKey,
                            std::optional<std::string>& result, bool allowNonString);
bool TryGetBoolChildValue(const JsonNodePtr& parentData, std::string_view childKey, bool& result,
                          bool allowString, bool allowInt);
bool TryGetIntChildValue(const JsonNodePtr& parentData, std::string_view childKey, std::int32_t& result,
                         bool allowDouble, bool allowString, bool allowBool);
bool TryGetLongChildValue(const JsonNodePtr& parentData, std::string_view childKey, std::int64_t& result,
                          bool allowDouble, bool allowString, bool allowBool);
bool TryGetULongChildValue(const JsonNodePtr& parentData, std::string_view childKey, std::uint64_t& result,
                           bool allowDouble, bool allowString, bool allowBool);
bool TryGetFloatChildValue(const JsonNodePtr& parentData, std::string_view childKey, float& result,
                           bool allowString);
bool TryGetDoubleChildValue(const JsonNodePtr& parentData, std::string_view childKey, double& result,
                            bool allowString);

}  // namespace Extensions
