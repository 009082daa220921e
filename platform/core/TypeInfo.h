#pragma once
// Run-time type descriptors. Every engine object type and every interface the system
// queries by type declares one with KELMO_OBJECT / KELMO_INTERFACE; plain classes that only
// need a name for messages use KELMO_TYPE_NAME. `TypeName<T>()` gives the qualified name
// ("Studio.Tools.Spawner", or the bare name for global types); `typeid` is never used for
// names.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

class Object;
class Component;
struct FieldInfo;
/// Frees a field description; defined with it in the reflection registry, so that this layer
/// needs only its declaration. Takes over from a plain `std::unique_ptr<FieldInfo>`.
struct FieldInfoDeleter {
    FieldInfoDeleter() = default;
    FieldInfoDeleter(std::default_delete<FieldInfo>) {}
    void operator()(FieldInfo* field) const;
};
struct MethodInfo;
/// Frees a named method's description (defined in the reflection registry, as above).
struct MethodInfoDeleter {
    void operator()(MethodInfo* method) const;
};

/// The per-frame callbacks of a component, as bits of `TypeInfo::frameCallbacks`.
enum FrameCallback : std::uint8_t {
    kOnPhysicsStep = 1u << 0,
    kOnFrame = 1u << 1,
    kOnLateFrame = 1u << 2,
    kEveryFrameCallback = kOnPhysicsStep | kOnFrame | kOnLateFrame,
    /// The immediate-mode GUI pass (run once per GUI event of a frame).
    kOnGui = 1u << 3,
};

struct TypeInfo {
    TypeInfo(std::type_index id, std::string qualifiedName, const TypeInfo* base);

    std::type_index id;
    /// "Studio.Tools.Spawner"; global types carry the bare name.
    std::string qualifiedName;
    /// The part after the last '.'.
    std::string simpleName;
    /// The base type, or null for the root.
    const TypeInfo* base = nullptr;
    /// Interfaces the type implements directly (see `Implements`).
    std::vector<const TypeInfo*> interfaces;
    /// Order of this type's components within every pass (lower first); default 0.
    int executionOrder = 0;
    /// The per-frame callbacks (FrameCallback bits) this component type defines itself or
    /// inherits from a base other than Component, decided once when the type is declared. Its
    /// components take part only in those passes. A callback the declaration cannot see (an
    /// override private to a base) counts as defined.
    std::uint8_t frameCallbacks = kEveryFrameCallback;
    /// Creates a default instance; empty for abstract types and interfaces.
    std::function<std::unique_ptr<Object>()> factory;
    bool isInterface = false;
    /// A plain record (value type) rather than an engine object.
    bool isRecord = false;

    /// Fields and properties this class declares itself, in declared order (see Reflection.h).
    std::vector<std::unique_ptr<FieldInfo, FieldInfoDeleter>> fields;
    /// Named methods this class declares itself, in declared order (see Reflection.h).
    std::vector<std::unique_ptr<MethodInfo, MethodInfoDeleter>> methods;
    /// Converts an Object of this type to the address its field accessors expect.
    void* (*fromObject)(Object*) = nullptr;
    bool reflected = false;

    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;
    ~TypeInfo();

    /// True when this type is `other`, derives from it, or implements it.
    bool IsA(const TypeInfo& other) const;
};

/// The process-wide table of type descriptors, filled as types are first named. It only
/// describes types; it holds no per-run state.
class TypeRegistry {
public:
    static TypeInfo& Declare(std::type_index id, std::string_view qualifiedName, const TypeInfo* base,
                             bool isInterface);
    /// The descriptor registered under a qualified or simple name, or null.
    static TypeInfo* FindByName(std::string_view name);
    static TypeInfo* Find(std::type_index id);
    static std::vector<TypeInfo*> All();
};

namespace detail {
template <class T>
concept HasStaticType = requires {
    T::StaticType();
};

template <class T>
struct TypeNameTrait;  // specialised by KELMO_TYPE_NAME for plain types
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    return T::StaticType();
}

/// The qualified name of T.
template <class T>
const std::string& TypeName() {
    if constexpr (detail::HasStaticType<T>) {
        return T::StaticType().qualifiedName;
    } else {
        static const std::string name(detail::TypeNameTrait<T>::value);
        return name;
    }
}

template <class T>
const std::string& SimpleTypeName() {
    if constexpr (detail::HasStaticType<T>) {
        return T::StaticType().simpleName;
    } else {
        static const std::string name = [] {
            std::string q(detail::TypeNameTrait<T>::value);
            auto dot = q.rfind('.');
            return dot == std::string::npos ? q : q.substr(dot + 1);
        }();
        return name;
    }
}

namespace detail {
template <class Self>
std::function<std::unique_ptr<Object>()> MakeFactory() {
    if constexpr (std::is_abstract_v<Self> || !std::is_default_constructible_v<Self>) {
        return {};
    } else {
        return [] { return std::unique_ptr<Object>(new Self()); };
    }
}

template <class Self>
void* CastFromObject(Object* object) {
    return static_cast<Self*>(object);
}

}  // namespace detail

template <class Self>
class TypeBuilder;  // Reflection.h; every type that declares Reflect includes it

namespace detail {

/// Runs Self::Reflect(TypeBuilder<Self>&) once, when Self itself declares one.
template <class Self>
void ReflectOnce(TypeInfo& info) {
    if (info.reflected)
        return;
    info.reflected = true;
    if constexpr (requires { &Self::Reflect; }) {
        if constexpr (std::is_same_v<decltype(&Self::Reflect), void (*)(TypeBuilder<Self>&)>) {
            TypeBuilder<Self> builder(info);
            Self::Reflect(builder);
        }
    }
}

/// The FrameCallback bit `bit`, unless `MemberPointer` is still the empty callback of Component.
template <class MemberPointer>
constexpr std::uint8_t CallbackBit(std::uint8_t bit) {
    return std::is_same_v<MemberPointer, void (Component::*)()> ? std::uint8_t{0} : bit;
}

template <class Self, class Base, class... Interfaces>
TypeInfo& DeclareObjectType(std::string_view qualifiedName, std::uint8_t frameCallbacks) {
    TypeInfo& info =
        TypeRegistry::Declare(std::type_index(typeid(Self)), qualifiedName, &Base::StaticType(), false);
    if (!info.reflected) {
        info.frameCallbacks = frameCallbacks;
        (info.interfaces.push_back(&Interfaces::StaticType()), ...);
        info.factory = MakeFactory<Self>();
        info.fromObject = &CastFromObject<Self>;
        ReflectOnce<Self>(info);
    }
    return info;
}

template <class Self>
TypeInfo& DeclareRecordType(std::string_view qualifiedName) {
    TypeInfo& info = TypeRegistry::Declare(std::type_index(typeid(Self)), qualifiedName, nullptr, false);
    if (!info.reflected) {
        info.isRecord = true;
        ReflectOnce<Self>(info);
    }
    return info;
}
}  // namespace detail

}  // namespace platform

/// Declares an engine object type: `KELMO_OBJECT(Spawner, platform::Component,
/// "Studio.Tools.Spawner")`, optionally followed by the interfaces it implements.
/// For a component type it also records which per-frame callbacks the type defines: the type
/// of `&Self::OnFrame` names the class whose OnFrame a Self runs, so it is Component's own
/// empty one exactly when neither Self nor a base in between overrides it. The check is made
/// in a member of Self, where its protected callbacks can be named.
#define KELMO_OBJECT(Self, BaseType, QualifiedName, ...)                                      \
public:                                                                                       \
    static const ::platform::TypeInfo& StaticType() {                                         \
        static const ::platform::TypeInfo& info =                                             \
            ::platform::detail::DeclareObjectType<Self, BaseType __VA_OPT__(, ) __VA_ARGS__>( \
                QualifiedName, KelmoFrameCallbacks<Self>());                                  \
        return info;                                                                          \
    }                                                                                         \
    const ::platform::TypeInfo& GetType() const override {                                    \
        return StaticType();                                                                  \
    }                                                                                         \
                                                                                              \
private:                                                                                      \
    template <class KelmoSelf>                                                                \
    static constexpr std::uint8_t KelmoFrameCallbacks() {                                     \
        return static_cast<std::uint8_t>(                                                     \
            KELMO_DETAIL_CALLBACK_BIT(KelmoSelf, OnPhysicsStep, kOnPhysicsStep) |             \
            KELMO_DETAIL_CALLBACK_BIT(KelmoSelf, OnFrame, kOnFrame) |                         \
            KELMO_DETAIL_CALLBACK_BIT(KelmoSelf, OnLateFrame, kOnLateFrame) |                 \
            KELMO_DETAIL_CALLBACK_BIT(KelmoSelf, OnGui, kOnGui));                             \
    }                                                                                         \
                                                                                              \
private:

// The bit of one callback: clear only when the callback is provably Component's empty one.
#define KELMO_DETAIL_CALLBACK_BIT(T, Callback, Bit)                                          \
    [] {                                                                                     \
        if constexpr (requires { &T::Callback; }) {                                          \
            return ::platform::detail::CallbackBit<decltype(&T::Callback)>(::platform::Bit); \
        } else {                                                                             \
            return std::uint8_t{::platform::Bit};                                            \
        }                                                                                    \
    }()

/// Declares a plain record type (a value type with reflected fields, no engine identity).
#define KELMO_RECORD(Self, QualifiedName)                               \
public:                                                                 \
    static const ::platform::TypeInfo& StaticType() {                   \
        static const ::platform::TypeInfo& info =                       \
            ::platform::detail::DeclareRecordType<Self>(QualifiedName); \
        return info;                                                    \
    }

/// Declares an interface type that components may implement and queries may name.
#define KELMO_INTERFACE(Self, QualifiedName)                                                                \
public:                                                                                                     \
    static const ::platform::TypeInfo& StaticType() {                                                       \
        static const ::platform::TypeInfo& info =                                                           \
            ::platform::TypeRegistry::Declare(std::type_index(typeid(Self)), QualifiedName, nullptr, true); \
        return info;                                                                                        \
    }                                                                                                       \
                                                                                                            \
private:

#define KELMO_DETAIL_CONCAT2(a, b) a##b
#define KELMO_DETAIL_CONCAT(a, b) KELMO_DETAIL_CONCAT2(a, b)

/// Registers a type at start-up, so that content can name it before any code does. Use once
/// per type, in its source file, at namespace scope. Our libraries are linked whole, so no
/// registration is dropped by the linker.
#define KELMO_REGISTER_TYPE(Type)                                                                       \
    namespace {                                                                                         \
    [[maybe_unused]] const bool KELMO_DETAIL_CONCAT(kelmoRegistered_,                                   \
                                                    __LINE__) = (static_cast<void>(Type::StaticType()), \
                                                                 true);                                 \
    }

/// Names a plain (non-object) type for `TypeName<T>()`. Use at namespace scope.
#define KELMO_TYPE_NAME(Type, QualifiedName)                     \
    template <>                                                  \
    struct platform::detail::TypeNameTrait<Type> {               \
        static constexpr std::string_view value = QualifiedName; \
    };

KELMO_TYPE_NAME(bool, "bool")
KELMO_TYPE_NAME(std::int32_t, "int")
KELMO_TYPE_NAME(std::int64_t, "long")
KELMO_TYPE_NAME(std::uint64_t, "ulong")
KELMO_TYPE_NAME(float, "float")
KELMO_TYPE_NAME(double, "double")
KELMO_TYPE_NAME(std::string, "string")
