#pragma once
// Extensions (JSON trees): reading text into a tree, pretty and debug printing, writing single
// values and whole trees through a JSON writer inside one shared write scope, and tree edits
// (member copying and enumeration, deep copy, merge, removal).
//
// The write scope: `BeginJson` opens it and gives its writer, `EndJson` closes it and gives
// the text. Only one can be open in the whole application (main thread only). A write through
// these functions that throws (a refusal of a validating writer, a tree nested deeper than
// `kJsonMaxDepth`) closes the scope of that writer, dropping its text, before the error
// reaches the caller, so one failed write never blocks every later `BeginJson`. A writer
// handed out by `BeginJson` stays valid for its holder after the scope has closed.
//
// Recursive walks (writing, copying, merging, the debug outline) refuse trees nested deeper
// than `kJsonMaxDepth` containers, and so trees made to contain themselves, with the
// `FormatError` of that limit. Errors of the JSON model itself reach the caller unchanged.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/JsonNode.h"
#include "platform/json/JsonWriter.h"
#include "platform/reflect/ReflectedValue.h"
#include "platform/text/NumberText.h"

namespace Extensions {

/// Takes the node being written and a message; answers whether the write goes on.
using JsonWriteErrorHandler =
    std::function<bool(const platform::JsonNodePtr& node, const std::string& message)>;
using JsonErrorHandler = std::function<void(const std::string& message)>;
using JsonMemberAction = std::function<void(const std::string& key, const platform::JsonNodePtr& node)>;

// --- Reading and printing -----------------------------------------------------------------

/// Null for the empty text; otherwise the text mapped to a tree by `JsonMapperLite` (with
/// its rules on nulls and empty objects). Malformed text throws the reader's `FormatError`.
platform::JsonNodePtr LoadJson(std::string_view json);
/// The text of `data` written with validation and pretty printing (an unset node as "{}").
/// A null `data` throws `ArgumentNullError`.
std::string PrettyPrint(const platform::JsonNodePtr& data);
/// An outline: "title:" (when given), then one line per node, depth first in document order,
/// holding the name of its kind right-aligned in 14 characters ("Null" for a null member or
/// element); keys and values are not shown. Every line ends with "\n".
std::string ToDebug(const platform::JsonNodePtr& data, std::optional<std::string_view> title);

// --- The write scope ------------------------------------------------------------------------

/// Opens the write scope: a new writer with validation `isWantValidate`, an object start
/// written when `isBeginObject`. While one is open, logs the error
/// "BeginJson: need to EndJson() first!" and gives null, leaving it open.
std::shared_ptr<platform::JsonWriter> BeginJson(bool isBeginObject, bool isWantValidate);
/// Closes the write scope (writing the object end it began with) and gives its text. With no
/// scope open, logs the error "EndJson: need to BeginJson() first!" and gives null.
std::optional<std::string> EndJson();

// --- Values -----------------------------------------------------------------------------------
// Each writes the member name `propertyName`, then the value.

void WriteValue(platform::JsonWriter& writer, std::string_view propertyName, bool value);
void WriteValue(platform::JsonWriter& writer, std::string_view propertyName, double value);
void WriteValue(platform::JsonWriter& writer, std::string_view propertyName, std::int32_t value);
void WriteValue(platform::JsonWriter& writer, std::string_view propertyName, std::int64_t value);
void WriteValue(platform::JsonWriter& writer, std::string_view propertyName, std::uint64_t value);
void WriteValue(platform::JsonWriter& writer, std::string_view propertyName, std::string_view value);
void WriteValue(platform::JsonWriter& writer, std::string_view propertyName, const std::string& value);
void WriteValue(platform::JsonWriter& writer, std::string_view propertyName, const char* value);
/// Any value, by its run-time type: booleans, doubles, ints, longs and unsigned longs as
/// themselves, anything else as the string of its text form. Null throws `ArgumentNullError`.
void WriteValue(platform::JsonWriter& writer, std::string_view propertyName,
                const platform::ReflectedValue& obj);
/// An enumeration value as a string: its member's name (its number when it has none).
template <class E>
requires std::is_enum_v<E>
void WriteValue(platform::JsonWriter& writer, std::string_view propertyName, E value) {
    const auto number = static_cast<std::int64_t>(value);
    const std::string_view name = platform::EnumTraits<E>::Info().NameOf(number);
    WriteValue(writer, propertyName, name.empty() ? platform::ToText(number) : std::string(name));
}

/// The member name, then an array of the elements in order.
void WriteArray(platform::JsonWriter& writer, std::string_view propertyName,
                std::span<const std::int32_t> array);
void WriteArray(platform::JsonWriter& writer, std::string_view propertyName,
                std::span<const std::string> array);
void WriteArray(platform::JsonWriter& writer, std::string_view propertyName, std::span<const bool> array);
void WriteList(platform::JsonWriter& writer, std::string_view propertyName,
               const std::vector<std::int32_t>& list);
void WriteList(platform::JsonWriter& writer, std::string_view propertyName, const std::vector<bool>& list);

// --- Trees ------------------------------------------------------------------------------------

/// Writes a node tree, checking it on the way; true when everything was written. A null node
/// ("Null JsonData"), a null member value ("Null or invalid object value"), a null element
/// ("Null array element") or an unset node ("Invalid JsonData") is reported to `errorHandler`
/// with the node that level was asked to write; its answer is that level's result at once (no
/// handler: false), and a false result stops the whole write. A level whose handler answers
/// true counts as written without finishing its container, which the writer may refuse.
bool WriteJsonData(platform::JsonWriter& writer, const platform::JsonNodePtr& jd,
                   const JsonWriteErrorHandler& errorHandler);
/// The compact text of a tree, or the empty text when it cannot be written: the first error
/// is passed to `errorHandler` (when set), then "Failed to write json". While a write scope is
/// open: "Cannot write json" and the empty text, leaving that scope open. Null gives the
/// empty text without a message.
std::string SafeToJson(const platform::JsonNodePtr& jd, const JsonErrorHandler& errorHandler);

// --- Edits ------------------------------------------------------------------------------------

/// Sets each member of the object `root` on `data` under the same key (the nodes are shared,
/// not copied); nothing when `root` is no object. Null nodes throw `ArgumentNullError`.
void AddChildren(const platform::JsonNodePtr& data, const platform::JsonNodePtr& root);
/// Calls `action(key, node)` for each member of the object `data`, in order (over a snapshot,
/// so the action may edit `data`); nothing when `data` is no object. Null arguments throw
/// `ArgumentNullError`.
void Enumerate(const platform::JsonNodePtr& data, const JsonMemberAction& action);
/// An independent copy of a tree (null for null, null members and elements stay null).
platform::JsonNodePtr DeepCopyJson(const platform::JsonNodePtr& src);
/// A new object: a copy of `objA` with `objB` merged into it, else a copy of `objB`, else an
/// empty object, depending on which of them are objects. Neither input changes.
platform::JsonNodePtr MergeJsonObjects(const platform::JsonNodePtr& objA, const platform::JsonNodePtr& objB);
/// Merges `objB` into `objA` in place: objects merge member by member, anything else of
/// `objB` (arrays, scalars, null) replaces what `objA` held with a copy. False, doing
/// nothing, unless both are objects.
bool MergeJsonObjectChildren(const platform::JsonNodePtr& objA, const platform::JsonNodePtr& objB);
/// Removes the member `key` when `thisData` is an object holding it.
void TryRemove(const platform::JsonNodePtr& thisData, std::string_view key);
/// Removes the first element or member whose node is `childData` itself (not an equal one).
void TryRemove(const platform::JsonNodePtr& thisData, const platform::JsonNodePtr& childData);

}  // namespace Extensions
