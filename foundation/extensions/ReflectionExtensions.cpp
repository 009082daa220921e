/*
 * Reads and writes object members and list elements chosen at run time, by name or by index. A
 * name goes through FindMember to a FieldInfo; ReadMember then gives a view into the instance for
 * a field or a boxed copy for a property, and StoreMember does the reverse. List access goes
 * through ListAddress, which checks the type, null and the index before an element address is
 * formed. Both kinds of store end in StoreValue, which chooses between reference, default and
 * plain assignment. Failures come back as null, false or no action, and logging is left to the
 * caller's flag. The object overloads forward to the type overloads with the run-time type.
 */
#include "foundation/extensions/ReflectionExtensions.h"

#include <vector>

#include "platform/core/Log.h"

namespace Extensions {

namespace {

using platform::FieldInfo;
using platform::ReflectedType;
using platform::ReflectedValue;
using platform::TypeInfo;
using platform::ValueKind;
using platform::ValueType;

// SetMember hands these texts to the error callback, and SetFieldOrProperty appends the field and
// target to them before logging.
constexpr const char* kNotArrayOrList = "Member is not array/list!";
constexpr const char* kDoesNotFit = "Value does not fit member type!";

// The first class from the root of the chain that declares a member of that name and kind.
const FieldInfo* FindDeclared(const TypeInfo* cls, std::string_view name, bool property) {
    // The base links lead only from derived to base, so the chain is collected first and then
    // walked backwards. For C deriving from B deriving from A it holds C, B, A and is searched as
    // A, B, C. A null class leaves it empty and the result is null.
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = cls; t; t = t->base) {
        chain.push_back(t);
    }
    // Stopping at the first hit is what lets a base declaration win over a derived one of the same
    // name. Searching from the derived end would change which member existing names resolve to.
    for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
        for (const auto& member : (*level)->fields) {
            if (member->isProperty == property && member->name == name) {
                return member.get();
            }
        }
    }
    return nullptr;
}

const FieldInfo* GetFieldInfo(const TypeInfo* classType, std::string_view fieldName) {
    return FindDeclared(classType, fieldName, false);
}

const FieldInfo* GetPropertyInfo(const TypeInfo* classType, std::string_view propertyName) {
    return FindDeclared(classType, propertyName, true);
}

// The field of that name, else the property, each only when its test accepts it.
const FieldInfo* FindMember(const TypeInfo* cls, std::string_view name, const MemberMatch& isMatchField = {},
                            const MemberMatch& isMatchProperty = {}) {
    // A field that fails its test does not end the lookup: the property of the same name still
    // gets its turn. Without tests the field wins, which is how the get and set functions below
    // resolve a name.
    if (const FieldInfo* field = GetFieldInfo(cls, name); field && (!isMatchField || isMatchField(*field))) {
        return field;
    }
    if (const FieldInfo* property = GetPropertyInfo(cls, name);
        property && (!isMatchProperty || isMatchProperty(*property))) {
        return property;
    }
    return nullptr;
}

// Stores `value` into the value of `type` at `address`: null as the type's default (an empty
// reference), an engine object into a reference when it is of the referenced class.
bool StoreValue(const ValueType& type, void* address, const ReflectedValue& value) {
    // Null and engine objects both take this path for a reference, so null clears it. A value that
    // is neither falls through to Set, which decides whether it fits.
    if (type.kind == ValueKind::ObjectRef && (value.IsNull() || value.object())) {
        return type.SetRef(address, value.object());
    }
    // Null has no content to convert, so a non-reference member is reset to its type's default;
    // Default must therefore yield something that Set accepts.
    if (value.IsNull()) {
        return type.Set(address, type.Default());
    }
    return type.Set(address, value.ToAny());
}

// Returns false for a refused value and also for a member with neither an address nor a setter, so
// SetMember reports both with the same message.
bool StoreMember(const FieldInfo& member, void* instance, const ReflectedValue& value) {
    if (member.address) {
        return StoreValue(*member.type, member.address(instance), value);
    }
    if (!member.set) {
        return false;
    }
    // A property has no storage to write into, so the value is first converted into a temporary of
    // the property's type. The setter runs only when that conversion succeeded, and so is never
    // handed a half-converted value.
    std::any boxed = member.type->Default();
    return StoreValue(*member.type, member.type->Unbox(boxed), value) && member.set(instance, boxed);
}

// A field's result points into the instance and carries the target's owner along, so changes made
// through it reach the object. A property's result is a box of what the getter returned, so
// changing it leaves the object alone until it is stored back. A property without a getter reads
// as null.
ReflectedValue ReadMember(const FieldInfo& member, const ReflectedValue& target) {
    void* instance = target.memberInstance();
    if (member.address) {
        return ReflectedValue::At(*member.type, member.address(instance), target.owner());
    }
    return member.get ? ReflectedValue::Box(*member.type, member.get(instance)) : ReflectedValue();
}

std::string NotFoundMessage(std::string_view name, const std::string& on) {
    return "Property \"" + std::string(name) + "\" not found on " + on + "!";
}

// The list storage a value of a list type holds, or null.
void* ListAddress(const ReflectedType& targetType, const ReflectedValue& target, int index, bool& inRange) {
    // The target's value type must be the very list type asked for, because the address is later
    // read through that type's Count and ElementAt. A null result means there is no list, while
    // inRange concerns the index alone: with 3 elements, 0 to 2 are in range, and -1 and 3 are
    // not.
    inRange = false;
    if (!targetType.IsList() || target.IsNull() || target.valueType() != targetType.valueType()) {
        return nullptr;
    }
    const std::size_t count = targetType.valueType()->Count(target.address());
    inRange = index >= 0 && static_cast<std::size_t>(index) < count;
    return target.address();
}

}  // namespace

bool IsArrayOrList(const ReflectedType& targetType) {
    return targetType.IsList();
}

bool IsArrayOrList(const ReflectedValue& target) {
    return IsArrayOrList(target.runtimeType());
}

int GetArrayOrListSize(const ReflectedType& targetType, const ReflectedValue& target) {
    bool inRange = false;
    // Index 0 is only a filler here: the range answer is ignored, so an empty list still gives its
    // address and a count of 0.
    void* list = ListAddress(targetType, target, 0, inRange);
    return list ? static_cast<int>(targetType.valueType()->Count(list)) : 0;
}

int GetArrayOrListSize(const ReflectedValue& target) {
    return GetArrayOrListSize(target.runtimeType(), target);
}

ReflectedValue GetArrayOrListElement(const ReflectedType& targetType, const ReflectedValue& target,
                                     int index) {
    bool inRange = false;
    void* list = ListAddress(targetType, target, index, inRange);
    if (!list || !inRange) {
        return {};
    }
    const ValueType& listType = *targetType.valueType();
    // The element is a view into the list's own storage, so it must not be used after the list has
    // reallocated or dropped that element.
    return ReflectedValue::At(*listType.element, listType.ElementAt(list, static_cast<std::size_t>(index)),
                              target.owner());
}

ReflectedValue GetArrayOrListElement(const ReflectedValue& target, int index) {
    return GetArrayOrListElement(target.runtimeType(), target, index);
}

void SetArrayOrListElement(const ReflectedType& targetType, const ReflectedValue& target, int index,
                           const ReflectedValue& value) {
    bool inRange = false;
    void* list = ListAddress(targetType, target, index, inRange);
    if (!list || !inRange) {
        return;
    }
    const ValueType& listType = *targetType.valueType();
    // The result is dropped on purpose: a value that does not fit leaves without a message, unlike
    // a store through SetFieldOrProperty.
    StoreValue(*listType.element, listType.ElementAt(list, static_cast<std::size_t>(index)), value);
}

void SetArrayOrListElement(const ReflectedValue& target, int index, const ReflectedValue& value) {
    SetArrayOrListElement(target.runtimeType(), target, index, value);
}

ReflectedType GetArrayOrListElementType(const ReflectedType& arrayListType) {
    return arrayListType.ElementType();
}

bool HasFieldOrProperty(const ReflectedType& targetType, std::string_view name,
                        const MemberMatch& isMatchField, const MemberMatch& isMatchProperty) {
    return FindMember(targetType.memberClass(), name, isMatchField, isMatchProperty) != nullptr;
}

bool HasFieldOrProperty(const ReflectedValue& target, std::string_view name, const MemberMatch& isMatchField,
                        const MemberMatch& isMatchProperty) {
    return HasFieldOrProperty(target.runtimeType(), name, isMatchField, isMatchProperty);
}

bool HasFieldOrProperty(const ReflectedType& targetType, std::string_view name, const ReflectedType& type) {
    // An empty match accepts any member, so leaving it unset is how "no type" turns the test off.
    // Otherwise types are compared by descriptor pointer, with no conversion or base class
    // considered, and the same test serves fields and properties.
    MemberMatch match;
    if (type) {
        match = [wanted = type.valueType()](const FieldInfo& member) { return member.type == wanted; };
    }
    return HasFieldOrProperty(targetType, name, match, match);
}

bool HasFieldOrProperty(const ReflectedValue& target, std::string_view name, const ReflectedType& type) {
    return HasFieldOrProperty(target.runtimeType(), name, type);
}

ReflectedValue GetFieldOrProperty(const ReflectedValue& target, std::string_view name,
                                  bool logErrorIfNotFound) {
    const FieldInfo* member = FindMember(target.memberClass(), name);
    if (!member) {
        if (logErrorIfNotFound) {
            platform::Log::Error(NotFoundMessage(name, target.ToString()));
        }
        return {};
    }
    return ReadMember(*member, target);
}

ReflectedType GetFieldOrPropertyType(const ReflectedType& targetType, std::string_view name,
                                     bool logErrorIfNotFound) {
    const FieldInfo* member = FindMember(targetType.memberClass(), name);
    if (!member) {
        if (logErrorIfNotFound) {
            platform::Log::Error(NotFoundMessage(name, "type " + targetType.FullName()));
        }
        return {};
    }
    return ReflectedType::Of(*member->type);
}

ReflectedType GetFieldOrPropertyType(const ReflectedValue& target, std::string_view name,
                                     bool logErrorIfNotFound) {
    return GetFieldOrPropertyType(target.runtimeType(), name, logErrorIfNotFound);
}

void SetFieldOrProperty(const ReflectedValue& target, std::string_view name, const ReflectedValue& value,
                        bool logErrorIfNotFound) {
    const FieldInfo* member = FindMember(target.memberClass(), name);
    if (!member) {
        if (logErrorIfNotFound) {
            platform::Log::Error(NotFoundMessage(name, target.ToString()));
        }
        return;
    }
    void* instance = target.memberInstance();
    ErrorCallback onError;
    if (logErrorIfNotFound) {
        // The lambda captures by reference, which holds because SetMember calls it before
        // returning. When logging is off the callback stays empty and refusals are silent.
        onError = [&](const std::string& message) {
            platform::Log::Error(message + ", Field=" + std::string(name) + ", Target=" + target.ToString());
        };
    }
    // ReadMember runs as an argument, so a property's getter is called once before its setter. The
    // store itself goes back through StoreMember by way of the lambda.
    SetMember(
        ReflectedType::Of(*member->type), ReadMember(*member, target),
        [&](const ReflectedValue& newValue) { return StoreMember(*member, instance, newValue); }, value,
        onError);
}

void SetMember(const ReflectedType& memberType, const ReflectedValue& memberCurr,
               const MemberSetter& setMember, const ReflectedValue& value, const ErrorCallback& onError) {
    // Lists are values here: assigning one replaces the member's elements inside the member's
    // own list, so the current value is not needed to keep it.
    static_cast<void>(memberCurr);
    // Stays null on success. The list check comes first and skips the setter, so a list aimed at a
    // non-list member never reaches a conversion. A list aimed at a list of another element type
    // passes this check and is left to the setter to refuse. An empty setter counts as a refusal
    // too.
    const char* error = nullptr;
    if (!value.IsNull() && value.runtimeType().IsList() && !memberType.IsList()) {
        error = kNotArrayOrList;
    } else if (!setMember || !setMember(value)) {
        error = kDoesNotFit;
    }
    if (error && onError) {
        onError(error);
    }
}

}  // namespace Extensions
