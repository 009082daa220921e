#pragma once
// ValueType: what the reflection registry knows about the C++ type a field holds, with the
// few untyped operations that scene loading, copying, serialization and member access need.
// `ValueTypeOf<T>()` gives the one descriptor of T: booleans, 32/64-bit integers, unsigned
// 64-bit, float, double, strings, enums (with their names), engine math types, `Ref`s to
// objects, components or assets, `std::vector` of these and nested records.

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Box.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace platform {

enum class ValueKind {
    Bool,
    Int,    // 32-bit signed
    Long,   // 64-bit signed
    ULong,  // 64-bit unsigned
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    Box,
    ObjectRef,  // Ref<T>
    List,       // std::vector<T>
    Record,     // nested plain record
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::int64_t, std::string>> members;  // declared order

    /// The member's name, or empty when the value has none.
    std::string_view NameOf(std::int64_t value) const;
    bool TryParse(std::string_view text, std::int64_t& value) const;
};

/// Maps references inside a copied tree to their copies; references outside it stay.
class RefRemapper {
public:
    virtual ~RefRemapper() = default;
    virtual ObjectHandle Map(const ObjectHandle& source) const = 0;
};

class ValueType {
public:
    ValueType(ValueKind kind, std::type_index cppType, std::string name)
        : kind(kind), cppType(cppType), name(std::move(name)) {}
    virtual ~ValueType() = default;
    ValueType(const ValueType&) = delete;
    ValueType& operator=(const ValueType&) = delete;

    ValueKind kind;
    std::type_index cppType;
    std::string name;
    /// List element type.
    const ValueType* element = nullptr;
    const EnumInfo* enumInfo = nullptr;

    /// The referenced type (ObjectRef) or the record's descriptor (Record).
    virtual const TypeInfo* objectType() const { return nullptr; }

    /// The value boxed as its own C++ type.
    virtual std::any Get(const void* value) const = 0;
    /// Stores a boxed value of exactly this type; false on any other type.
    virtual bool Set(void* value, const std::any& boxed) const = 0;
    /// Copies src to dst, remapping references.
    virtual void Copy(void* dst, const void* src, const RefRemapper* remap) const = 0;
    /// The address of the value inside `boxed` when it holds exactly this type, else null.
    virtual void* Unbox(std::any& boxed) const = 0;
    /// A default-constructed value, boxed.
    virtual std::any Default() const = 0;

    // Enums.
    virtual std::int64_t GetEnum(const void*) const { return 0; }
    virtual void SetEnum(void*, std::int64_t) const {}
    // References.
    virtual ObjectHandle GetRef(const void*) const { return {}; }
    /// Stores a reference; false when the object is not of the referenced type.
    virtual bool SetRef(void*, Object*) const { return false; }
    // Lists.
    virtual std::size_t Count(const void*) const { return 0; }
    virtual void* ElementAt(void*, std::size_t) const { return nullptr; }
    virtual const void* ElementAt(const void*, std::size_t) const { return nullptr; }
    virtual void Resize(void*, std::size_t) const {}
};

template <class T>
struct EnumTraits;  // specialised by KELMO_ENUM

template <class T>
const ValueType& ValueTypeOf();

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
concept RecordType = requires {
    T::StaticType();
}
&&!std::is_base_of_v<Object, T>;

template <class T>
class ValueTypeBase : public ValueType {
public:
    using ValueType::ValueType;
    std::any Get(const void* value) const override { return *static_cast<const T*>(value); }
    bool Set(void* value, const std::any& boxed) const override {
        if (const T* v = std::any_cast<T>(&boxed)) {
            *static_cast<T*>(value) = *v;
            return true;
        }
        return false;
    }
    void Copy(void* dst, const void* src, const RefRemapper*) const override {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    }
    void* Unbox(std::any& boxed) const override { return std::any_cast<T>(&boxed); }
    std::any Default() const override { return T{}; }
};

template <class E>
class EnumValueType final : public ValueTypeBase<E> {
public:
    EnumValueType() : ValueTypeBase<E>(ValueKind::Enum, typeid(E), std::string(EnumTraits<E>::Info().name)) {
        this->enumInfo = &EnumTraits<E>::Info();
    }
    std::int64_t GetEnum(const void* v) const override {
        return static_cast<std::int64_t>(*static_cast<const E*>(v));
    }
    void SetEnum(void* v, std::int64_t value) const override { *static_cast<E*>(v) = static_cast<E>(value); }
};

template <class T>
class RefValueType final : public ValueTypeBase<Ref<T>> {
public:
    RefValueType() : ValueTypeBase<Ref<T>>(ValueKind::ObjectRef, typeid(Ref<T>), "Ref") {}
    const TypeInfo* objectType() const override { return &T::StaticType(); }
    ObjectHandle GetRef(const void* v) const override { return static_cast<const Ref<T>*>(v)->handle(); }
    bool SetRef(void* v, Object* object) const override {
        if (!object) {
            *static_cast<Ref<T>*>(v) = Ref<T>();
            return true;
        }
        T* typed = dynamic_cast<T*>(object);
        if (!typed)
            return false;
        *static_cast<Ref<T>*>(v) = Ref<T>(typed);
        return true;
    }
    void Copy(void* dst, const void* src, const RefRemapper* remap) const override {
        const auto& from = *static_cast<const Ref<T>*>(src);
        auto& to = *static_cast<Ref<T>*>(dst);
        to = remap ? Ref<T>::FromHandle(remap->Map(from.handle())) : from;
    }
};

template <class V>
class ListValueType final : public ValueTypeBase<V> {
    using E = typename V::value_type;

public:
    ListValueType() : ValueTypeBase<V>(ValueKind::List, typeid(V), "List") {
        this->element = &ValueTypeOf<E>();
    }
    std::size_t Count(const void* v) const override { return static_cast<const V*>(v)->size(); }
    void* ElementAt(void* v, std::size_t i) const override { return &(*static_cast<V*>(v))[i]; }
    const void* ElementAt(const void* v, std::size_t i) const override {
        return &(*static_cast<const V*>(v))[i];
    }
    void Resize(void* v, std::size_t n) const override { static_cast<V*>(v)->resize(n); }
    void Copy(void* dst, const void* src, const RefRemapper* remap) const override {
        const V& from = *static_cast<const V*>(src);
        V& to = *static_cast<V*>(dst);
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i)
            this->element->Copy(&to[i], &from[i], remap);
    }
};

template <class R>
class RecordValueType final : public ValueTypeBase<R> {
public:
    RecordValueType() : ValueTypeBase<R>(ValueKind::Record, typeid(R), "Record") {}
    const TypeInfo* objectType() const override { return &R::StaticType(); }
    void Copy(void* dst, const void* src, const RefRemapper* remap) const override;
};

/// Kinds of the engine's math value types; specialised next to them.
template <class T>
struct MathKindTrait {
    static constexpr bool known = false;
};

#define KELMO_DETAIL_MATH_KIND(Type, Kind)      \
    template <>                                 \
    struct MathKindTrait<Type> {                \
        static constexpr bool known = true;     \
        static constexpr ValueKind kind = Kind; \
    };
KELMO_DETAIL_MATH_KIND(Vector2, ValueKind::Vector2)
KELMO_DETAIL_MATH_KIND(Vector3, ValueKind::Vector3)
KELMO_DETAIL_MATH_KIND(Vector4, ValueKind::Vector4)
KELMO_DETAIL_MATH_KIND(Quaternion, ValueKind::Quaternion)
KELMO_DETAIL_MATH_KIND(Color, ValueKind::Color)
KELMO_DETAIL_MATH_KIND(Rect, ValueKind::Rect)
KELMO_DETAIL_MATH_KIND(Box, ValueKind::Box)
#undef KELMO_DETAIL_MATH_KIND

// The record serializer reads and writes math values as consecutive floats.
static_assert(sizeof(Vector2) == 2 * sizeof(float) && sizeof(Vector3) == 3 * sizeof(float) &&
              sizeof(Vector4) == 4 * sizeof(float) && sizeof(Quaternion) == 4 * sizeof(float) &&
              sizeof(Color) == 4 * sizeof(float) && sizeof(Rect) == 4 * sizeof(float) &&
              sizeof(Box) == 6 * sizeof(float));

template <class T>
constexpr ValueKind MathKind() {
    static_assert(MathKindTrait<T>::known, "this type cannot be reflected");
    return MathKindTrait<T>::kind;
}

template <class T>
constexpr ValueKind PlainKind() {
    if constexpr (std::is_same_v<T, bool>)
        return ValueKind::Bool;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return ValueKind::Int;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return ValueKind::Long;
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return ValueKind::ULong;
    else if constexpr (std::is_same_v<T, float>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<T, double>)
        return ValueKind::Double;
    else if constexpr (std::is_same_v<T, std::string>)
        return ValueKind::String;
    else
        return MathKind<T>();
}

}  // namespace detail

/// The descriptor of T (one per type for the process).
template <class T>
const ValueType& ValueTypeOf() {
    if constexpr (std::is_enum_v<T>) {
        static const detail::EnumValueType<T> type;
        return type;
    } else if constexpr (detail::IsRef<T>::value) {
        static const detail::RefValueType<typename detail::IsRef<T>::Target> type;
        return type;
    } else if constexpr (detail::IsVector<T>::value) {
        static const detail::ListValueType<T> type;
        return type;
    } else if constexpr (detail::RecordType<T>) {
        static const detail::RecordValueType<T> type;
        return type;
    } else {
        static const detail::ValueTypeBase<T> type(detail::PlainKind<T>(), typeid(T), TypeName<T>());
        return type;
    }
}

}  // namespace platform

/// Names an enum's members for reflection, in declared order:
/// KELMO_ENUM(EResourceType, "EResourceType", {{EResourceType::NULL_, "NULL"}, {EResourceType::WOOD,
/// "WOOD"}})
#define KELMO_ENUM(Enum, QualifiedName, ...)                                              \
    template <>                                                                           \
    struct platform::EnumTraits<Enum> {                                                   \
        static const ::platform::EnumInfo& Info() {                                       \
            static const ::platform::EnumInfo info = [] {                                 \
                ::platform::EnumInfo i;                                                   \
                i.name = QualifiedName;                                                   \
                const std::pair<Enum, const char*> members[] = __VA_ARGS__;               \
                for (const auto& m : members)                                             \
                    i.members.emplace_back(static_cast<std::int64_t>(m.first), m.second); \
                return i;                                                                 \
            }();                                                                          \
            return info;                                                                  \
        }                                                                                 \
    };
