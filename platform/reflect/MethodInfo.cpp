/*
 * Looks up methods by name along a type's base chain and calls them once the target and argument
 * have been checked. The by-name InvokeMethod resolves the method and hands over to the overload
 * taking a MethodInfo, which compares the target's type, then the argument's kind, and only then
 * runs the stored call. Each refusal fills the optional error text and returns false.
 */
#include "platform/reflect/MethodInfo.h"

namespace platform {

// MethodInfo is a complete type here, which the delete needs in order to run its destructor.
void MethodInfoDeleter::operator()(MethodInfo* method) const {
    delete method;
}

MethodArgumentKind KindOf(const MethodArgument& argument) {
    // The case numbers follow the order of alternatives in MethodArgument, so reordering the
    // variant means renumbering them. Index 0, the monostate, falls to None.
    switch (argument.index()) {
        case 1:
            return MethodArgumentKind::Int;
        case 2:
            return MethodArgumentKind::Float;
        case 3:
            return MethodArgumentKind::String;
        case 4:
            return MethodArgumentKind::Object;
        default:
            return MethodArgumentKind::None;
    }
}

std::string_view MethodArgumentKindName(MethodArgumentKind kind) {
    switch (kind) {
        case MethodArgumentKind::None:
            return "no argument";
        case MethodArgumentKind::Int:
            return "an int";
        case MethodArgumentKind::Float:
            return "a float";
        case MethodArgumentKind::String:
            return "a string";
        case MethodArgumentKind::Object:
            return "an object";
    }
    return "no argument";
}

const MethodInfo* FindMethod(const TypeInfo& type, std::string_view name) {
    for (const TypeInfo* t = &type; t; t = t->base) {
        for (const auto& m : t->methods) {
            if (m->name == name)
                return m.get();
        }
    }
    return nullptr;
}

namespace {
void Collect(const TypeInfo& type, std::vector<const MethodInfo*>& out) {
    // Recursing before appending puts base methods first, the reverse of the order FindMethod
    // searches in.
    if (type.base)
        Collect(*type.base, out);
    for (const auto& m : type.methods)
        out.push_back(m.get());
}

bool Refuse(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
    return false;
}

std::string MethodText(const MethodInfo& method) {
    return method.declaringType->qualifiedName + "." + method.name;
}
}  // namespace

std::vector<const MethodInfo*> AllMethods(const TypeInfo& type) {
    std::vector<const MethodInfo*> out;
    Collect(type, out);
    return out;
}

bool InvokeMethod(Object& target, std::string_view name, const MethodArgument& argument, std::string* error) {
    const MethodInfo* method = FindMethod(target.GetType(), name);
    if (!method) {
        return Refuse(error, target.GetType().qualifiedName + " has no method '" + std::string(name) +
                                 "' (on " + target.ToString() + ")");
    }
    return InvokeMethod(target, *method, argument, error);
}

bool InvokeMethod(Object& target, const MethodInfo& method, const MethodArgument& argument,
                  std::string* error) {
    // Must precede the call, because the callable made by MakeMethodCall casts the target to its
    // class with an unchecked static_cast.
    if (!target.GetType().IsA(*method.declaringType)) {
        return Refuse(error, MethodText(method) + " cannot be called on " + target.ToString());
    }
    const MethodArgumentKind given = KindOf(argument);
    // An exact match of kinds also keeps std::get inside the callable from throwing on the wrong
    // alternative.
    if (given != method.argumentKind) {
        return Refuse(error, MethodText(method) + " takes " +
                                 std::string(MethodArgumentKindName(method.argumentKind)) + ", not " +
                                 std::string(MethodArgumentKindName(given)));
    }
    if (!method.call(target, argument)) {
        // A callable from MakeMethodCall returns false only when a live object fails its
        // dynamic_cast, so the argument holds a Ref<Object> here.
        const Object* object = std::get<Ref<Object>>(argument).Get();
        return Refuse(error, MethodText(method) + " takes an object of type " +
                                 method.objectType->qualifiedName + ", not " +
                                 (object ? object->ToString() : std::string("that object")));
    }
    return true;
}

}  // namespace platform
