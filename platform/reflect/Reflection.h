#pragma once
// The reflection registry's field descriptors. A type registers, per declaring class, its
// fields and properties (public and non-public) with their value types and a designer
// (serialized) flag, by declaring
//
//     static void Reflect(platform::TypeBuilder<Self>& t) {
//         t.Field("_speed", &Self::_speed, platform::kSerialized);
//         t.Property("_pSpeed", &Self::_pSpeed);
//         t.Method("OnSpeedButton", &Self::OnSpeedButton);
//         t.ExecutionOrder(-100);
//     }
//
// which runs once, the first time the type is named. Lookup by name searches the most
// derived class first, so a derived field hides a base field of the same name.
//
// Named methods (engine object types only) take no argument or one int, float, string
// (`std::string`, `const std::string&` or `std::string_view`) or engine object (`Ref<T>`, by
// value or const reference); any result is discarded. A class may register a method of a base
// class under a name of its own. One name per class: a derived class's method of the same name
// hides the base's. Content calls them by name through `InvokeMethod` (MethodInfo.h), which
// refuses a missing method or an argument of the wrong kind by returning false.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/TypeInfo.h"
#include "platform/reflect/MethodInfo.h"
#include "platform/reflect/ValueType.h"

namespace platform {

enum FieldFlags : unsigned {
    kNoFlags = 0,
    /// A designer field: read from content, copied by Instantiate, written by the serializer.
    kSerialized = 1u << 0,
    kPublic = 1u << 1,
};

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    const TypeInfo* declaringType = nullptr;
    bool serialized = false;
    bool isPublic = false;
    bool isProperty = false;
    /// Fields: the member's address in an instance of the declaring type (as given by the
    /// type's `fromObject`, or the record itself).
    std::function<void*(void* instance)> address;
    /// Properties: boxed read and write; `set` is empty for a read-only property.
    std::function<std::any(const void* instance)> get;
    std::function<bool(void* instance, const std::any& value)> set;

    bool canWrite() const { return static_cast<bool>(address) || static_cast<bool>(set); }
    /// Reads the value boxed as its C++ type.
    std::any GetValue(const void* instance) const;
    /// Writes a boxed value of the field's C++ type; false on a mismatch or a read-only property.
    bool SetValue(void* instance, const std::any& value) const;
};

/// Every field and property of a type, base classes first, in declared order.
std::vector<const FieldInfo*> AllFields(const TypeInfo& type);
/// The designer fields of a type, base classes first, in declared order.
std::vector<const FieldInfo*> SerializedFields(const TypeInfo& type);
/// Finds a field or property by name, the most derived class first; null when none.
const FieldInfo* FindField(const TypeInfo& type, std::string_view name);
/// The address a field accessor of `type` expects for an object.
void* InstanceAddress(const TypeInfo& type, Object& object);

template <class Self>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M Self::*member, unsigned flags = kNoFlags) {
        auto field = std::make_unique<FieldInfo>();
        field->name = std::move(name);
        field->type = &ValueTypeOf<M>();
        field->declaringType = &info_;
        field->serialized = (flags & kSerialized) != 0;
        field->isPublic = (flags & kPublic) != 0;
        field->address = [member](void* instance) -> void* {
            return &(static_cast<Self*>(instance)->*member);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    /// A read-only property: `getter` is a const member function returning the value.
    template <class R>
    TypeBuilder& Property(std::string name, R (Self::*getter)() const, unsigned flags = kNoFlags) {
        using V = std::remove_cvref_t<R>;
        auto field = MakeProperty<V>(std::move(name), flags);
        field->get = [getter](const void* instance) -> std::any {
            return V((static_cast<const Self*>(instance)->*getter)());
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    /// A read-write property.
    template <class R, class A>
    TypeBuilder& Property(std::string name, R (Self::*getter)() const, void (Self::*setter)(A),
                          unsigned flags = kNoFlags) {
        using V = std::remove_cvref_t<R>;
        Property(name, getter, flags);
        info_.fields.back()->set = [setter](void* instance, const std::any& value) {
            const V* v = std::any_cast<V>(&value);
            if (!v)
                return false;
            (static_cast<Self*>(instance)->*setter)(*v);
            return true;
        };
        return *this;
    }

    /// A named method: a member function of Self or of a base class, taking no argument or one
    /// of the kinds above. Registering a name twice in one class is a fault of the code.
    template <class F>
    TypeBuilder& Method(std::string name, F method) {
        using Traits = detail::MemberFunctionTraits<F>;
        static_assert(Traits::valid, "a named method is a member function");
        static_assert(std::is_base_of_v<Object, Self>, "named methods belong to engine object types");
        static_assert(std::is_base_of_v<typename Traits::Class, Self>,
                      "the method is not a member of this type");
        using A = typename Traits::Argument;
        static_assert(detail::IsMethodParameter<A>(),
                      "a named method takes no argument or one int, float, string or Ref<T>");
        KELMO_ASSERT(!DeclaresMethod(name), "named method registered twice");
        auto entry = std::make_unique<MethodInfo>();
        entry->name = std::move(name);
        entry->declaringType = &info_;
        entry->argumentKind = detail::ParameterKind<A>();
        if constexpr (!std::is_void_v<A>) {
            if constexpr (detail::ParameterKind<A>() == MethodArgumentKind::Object) {
                using T = typename detail::IsObjectRef<std::remove_cvref_t<A>>::Target;
                entry->objectType = &T::StaticType();
            }
        }
        entry->call = detail::MakeMethodCall<Self>(method);
        info_.methods.emplace_back(entry.release());
        return *this;
    }

    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    bool DeclaresMethod(std::string_view name) const {
        for (const auto& m : info_.methods) {
            if (m->name == name)
                return true;
        }
        return false;
    }

    template <class V>
    std::unique_ptr<FieldInfo> MakeProperty(std::string name, unsigned flags) {
        auto field = std::make_unique<FieldInfo>();
        field->name = std::move(name);
        field->type = &ValueTypeOf<V>();
        field->declaringType = &info_;
        field->serialized = (flags & kSerialized) != 0;
        field->isPublic = (flags & kPublic) != 0;
        field->isProperty = true;
        return field;
    }

    TypeInfo& info_;
};

namespace detail {

template <class R>
void RecordValueType<R>::Copy(void* dst, const void* src, const RefRemapper* remap) const {
    if (!remap) {
        *static_cast<R*>(dst) = *static_cast<const R*>(src);
        return;
    }
    *static_cast<R*>(dst) = *static_cast<const R*>(src);
    for (const FieldInfo* f : AllFields(R::StaticType())) {
        if (!f->address)
            continue;
        f->type->Copy(f->address(dst), f->address(const_cast<void*>(src)), remap);
    }
}

}  // namespace detail
}  // namespace platform
