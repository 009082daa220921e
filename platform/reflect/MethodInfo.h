#pragma once
// Named methods of the reflection registry: what content and the engine call on an object by
// name (a button's click wired in content, an animation event). A type registers them in its
// Reflect with `t.Method("Fire", &Self::Fire)` (Reflection.h). A method takes no argument or
// one int, float, string or engine object (`Ref<T>`); its result, if any, is discarded.
//
// Calls by name:
//
//     std::string error;
//     if (!platform::InvokeMethod(*target, "Fire", 3, &error))
//         platform::Log::Error(error);
//
// Lookup goes through the base chain, the most derived class first (a derived method hides a
// base method of the same name). A missing method, or an argument of another kind than the
// method takes, is refused: the call returns false, calls nothing and describes the fault in
// `error`; reporting it is the caller's (content wiring logs it). Kinds are matched exactly:
// an int does not stand in for a float, and a method without argument takes no argument. An
// object argument may be empty (the method gets an empty ref) or dead (it gets the dead ref);
// a live object must be of the method's argument type. What the method itself throws reaches
// the caller.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

namespace platform {

enum class MethodArgumentKind { None, Int, Float, String, Object };

/// The argument of a call by name: none (`std::monostate`, the default), an int, a float, a
/// string or an engine object.
using MethodArgument = std::variant<std::monostate, int, float, std::string, Ref<Object>>;

MethodArgumentKind KindOf(const MethodArgument& argument);
/// "no argument", "an int", "a float", "a string", "an object": for messages.
std::string_view MethodArgumentKindName(MethodArgumentKind kind);

struct MethodInfo {
    std::string name;
    const TypeInfo* declaringType = nullptr;
    MethodArgumentKind argumentKind = MethodArgumentKind::None;
    /// Object arguments: the type a live argument must have.
    const TypeInfo* objectType = nullptr;
    /// Calls the method on `target`, an instance of the declaring type, with an argument of
    /// `argumentKind`; false, calling nothing, when an object argument is of another type.
    /// Use InvokeMethod, which checks the target and the argument's kind first.
    std::function<bool(Object& target, const MethodArgument& argument)> call;
};

/// Finds a named method, the most derived class first; null when none.
const MethodInfo* FindMethod(const TypeInfo& type, std::string_view name);
/// Every named method of a type, base classes first, in declared order (hidden ones included).
std::vector<const MethodInfo*> AllMethods(const TypeInfo& type);

/// Calls the method `name` of `target`'s type with `argument`. False, with `error` set when
/// given, when the type has no such method or the argument does not fit it.
bool InvokeMethod(Object& target, std::string_view name, const MethodArgument& argument = {},
                  std::string* error = nullptr);
/// The same with a method already found; false as well when `target` is not of the method's
/// declaring type.
bool InvokeMethod(Object& target, const MethodInfo& method, const MethodArgument& argument = {},
                  std::string* error = nullptr);

namespace detail {

template <class F>
struct MemberFunctionTraits {
    static constexpr bool valid = false;
};
template <class R, class C, bool NE>
struct MemberFunctionTraits<R (C::*)() noexcept(NE)> {
    static constexpr bool valid = true;
    using Class = C;
    using Argument = void;
};
template <class R, class C, bool NE>
struct MemberFunctionTraits<R (C::*)() const noexcept(NE)> : MemberFunctionTraits<R (C::*)()> {};
template <class R, class C, class A, bool NE>
struct MemberFunctionTraits<R (C::*)(A) noexcept(NE)> {
    static constexpr bool valid = true;
    using Class = C;
    using Argument = A;
};
template <class R, class C, class A, bool NE>
struct MemberFunctionTraits<R (C::*)(A) const noexcept(NE)> : MemberFunctionTraits<R (C::*)(A)> {};

template <class T>
struct IsObjectRef : std::false_type {};
template <class T>
struct IsObjectRef<Ref<T>> : std::true_type {
    using Target = T;
};

/// The argument kind of a parameter type, or None for one that a named method cannot take.
template <class A>
constexpr MethodArgumentKind ParameterKind() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_void_v<A>) {
        return MethodArgumentKind::None;
    } else if constexpr (std::is_same_v<D, int>) {
        return MethodArgumentKind::Int;
    } else if constexpr (std::is_same_v<D, float>) {
        return MethodArgumentKind::Float;
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        return MethodArgumentKind::String;
    } else if constexpr (IsObjectRef<D>::value) {
        return MethodArgumentKind::Object;
    } else {
        return MethodArgumentKind::None;
    }
}

template <class A>
constexpr bool IsMethodParameter() {
    if constexpr (std::is_void_v<A>) {
        return true;
    } else {
        // Taken by value or by const reference: the argument is the caller's.
        const bool byValueOrConst = !std::is_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>;
        return byValueOrConst && ParameterKind<A>() != MethodArgumentKind::None;
    }
}

template <class Self, class F>
std::function<bool(Object&, const MethodArgument&)> MakeMethodCall(F fn) {
    using A = typename MemberFunctionTraits<F>::Argument;
    return [fn](Object& target, const MethodArgument& argument) -> bool {
        Self& self = static_cast<Self&>(target);
        if constexpr (std::is_void_v<A>) {
            (self.*fn)();
        } else {
            using D = std::remove_cvref_t<A>;
            if constexpr (ParameterKind<A>() == MethodArgumentKind::Int) {
                (self.*fn)(std::get<int>(argument));
            } else if constexpr (ParameterKind<A>() == MethodArgumentKind::Float) {
                (self.*fn)(std::get<float>(argument));
            } else if constexpr (ParameterKind<A>() == MethodArgumentKind::String) {
                (self.*fn)(D(std::get<std::string>(argument)));
            } else {
                using T = typename IsObjectRef<D>::Target;
                const Ref<Object>& given = std::get<Ref<Object>>(argument);
                D typed;
                if (given.IsSet()) {
                    if (Object* object = given.Get()) {
                        T* cast = dynamic_cast<T*>(object);
                        if (!cast)
                            return false;
                        typed = D(cast);
                    } else {
                        typed = D::FromHandle(given.handle());  // dead: its identity is kept
                    }
                }
                (self.*fn)(typed);
            }
        }
        return true;
    };
}

}  // namespace detail
}  // namespace platform
