#pragma once
// Extensions (reflection): members of any object reached by name at run time, and lists
// treated alike whatever their element type. Data paths walk and change object graphs
// through these; the object inspector lists and opens list elements with them.
//
// Member lookup: only instance members registered with the reflection registry, public and
// non-public, names matched exactly. A field is searched first, along the base-class chain
// from the root class down to the type itself; the first class (from the root) that declares a
// field of that name gives it, so a base class's field hides a derived class's field of the
// same name. A property is searched only when no field was accepted, the same way.
//
// Lists: the reflected sequence is `std::vector<T>`; it is the list and the array kind at
// once (values are copied in and out, so "keeping the list object" and "assigning a copy"
// are the same here). An index outside a list reads null and stores nothing.
//
// Where a form takes a type and a form takes an object, the object form uses the object's
// run-time type. Errors are logged at error level and the operation gives null or does nothing.

#include <functional>
#include <string>
#include <string_view>

#include "platform/reflect/ReflectedValue.h"

namespace Extensions {

/// Takes a field's or property's description.
using MemberMatch = std::function<bool(const platform::FieldInfo& member)>;
/// Assigns a value to a member; false when the value does not fit.
using MemberSetter = std::function<bool(const platform::ReflectedValue& value)>;
using ErrorCallback = std::function<void(const std::string& message)>;

bool IsArrayOrList(const platform::ReflectedType& targetType);
bool IsArrayOrList(const platform::ReflectedValue& target);

/// The number of elements of a list; 0 for anything else.
int GetArrayOrListSize(const platform::ReflectedType& targetType, const platform::ReflectedValue& target);
int GetArrayOrListSize(const platform::ReflectedValue& target);

/// The element at `index` of a list, in place; null for anything else or outside the list.
platform::ReflectedValue GetArrayOrListElement(const platform::ReflectedType& targetType,
                                               const platform::ReflectedValue& target, int index);
platform::ReflectedValue GetArrayOrListElement(const platform::ReflectedValue& target, int index);

/// Stores `value` at `index` of a list; nothing for anything else, outside the list, or a
/// value that does not fit the element type.
void SetArrayOrListElement(const platform::ReflectedType& targetType, const platform::ReflectedValue& target,
                           int index, const platform::ReflectedValue& value);
void SetArrayOrListElement(const platform::ReflectedValue& target, int index,
                           const platform::ReflectedValue& value);

/// The element type of a list type; no type for anything else.
platform::ReflectedType GetArrayOrListElementType(const platform::ReflectedType& arrayListType);

/// True when the lookup finds a field `name` that `isMatchField` (empty: any) accepts, or
/// else a property `name` that `isMatchProperty` (empty: any) accepts. A rejected field is not
/// replaced by a field of the same name further down the chain.
bool HasFieldOrProperty(const platform::ReflectedType& targetType, std::string_view name,
                        const MemberMatch& isMatchField, const MemberMatch& isMatchProperty);
bool HasFieldOrProperty(const platform::ReflectedValue& target, std::string_view name,
                        const MemberMatch& isMatchField, const MemberMatch& isMatchProperty);
/// As above, accepting a member only when its declared type is exactly `type` (no type: any).
bool HasFieldOrProperty(const platform::ReflectedType& targetType, std::string_view name,
                        const platform::ReflectedType& type);
bool HasFieldOrProperty(const platform::ReflectedValue& target, std::string_view name,
                        const platform::ReflectedType& type);

/// A field's current value (in place), else a property's current value (a copy). Neither:
/// null, logging "Property \"name\" not found on <target text>!" when asked.
platform::ReflectedValue GetFieldOrProperty(const platform::ReflectedValue& target, std::string_view name,
                                            bool logErrorIfNotFound);

/// A field's declared type, else a property's. Neither: no type, logging
/// "Property \"name\" not found on type <full type name>!" when asked.
platform::ReflectedType GetFieldOrPropertyType(const platform::ReflectedType& targetType,
                                               std::string_view name, bool logErrorIfNotFound);
platform::ReflectedType GetFieldOrPropertyType(const platform::ReflectedValue& target, std::string_view name,
                                               bool logErrorIfNotFound);

/// Stores `value` into the field or property through `SetMember`. Neither exists: logs
/// "Property \"name\" not found on <target text>!" when asked and stores nothing. A value
/// that `SetMember` refuses is logged, when asked, as its message + ", Field=" + name +
/// ", Target=" + the target's text.
void SetFieldOrProperty(const platform::ReflectedValue& target, std::string_view name,
                        const platform::ReflectedValue& value, bool logErrorIfNotFound);

/// The conversion step of every store: a list value into a list member replaces the member's
/// elements (it keeps its own list object); a list value into any other member is refused with
/// "Member is not array/list!"; any other value (null included: the member's default, an
/// empty reference for a reference) is assigned unchanged; a value whose type does not fit the
/// member is refused with "Value does not fit member type!". `onError` (may be empty) gets the
/// message; nothing is assigned then.
void SetMember(const platform::ReflectedType& memberType, const platform::ReflectedValue& memberCurr,
               const MemberSetter& setMember, const platform::ReflectedValue& value,
               const ErrorCallback& onError);

}  // namespace Extensions
