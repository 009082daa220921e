#pragma once
// Ref<T>: the handle through which engine objects are kept. It reads as empty once its
// object is destroyed: `if (ref)` is the liveness ("absent") test, `ref.IsSet()` the plain
// null test. Equality is identity and, like `InstanceId()`, works on dead refs; a dead ref
// never equals an empty one. Dereferencing an empty ref throws NullReferenceError, a dead one
// DeadReferenceError; neither ever touches freed memory.

#include <compare>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/core/Errors.h"
#include "platform/core/ObjectHandle.h"

namespace platform {

namespace detail {
/// Throws NullReferenceError for an empty ref, DeadReferenceError for a dead one; kept out of
/// line so that a dereference inlines to the slot lookup alone.
[[noreturn]] void ThrowBadReference(bool isSet);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to `object` (or is empty when null).
    Ref(const T* object) {
        if (object)
            handle_ = AsObject(object)->handle();
    }
    Ref(const T& object) : handle_(AsObject(&object)->handle()) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : handle_(other.handle()) {}

    /// The object, or null when empty or destroyed.
    T* Get() const noexcept {
        Object* object = ObjectTable::Resolve(handle_);
        if (!object)
            return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    /// Live and set.
    explicit operator bool() const noexcept { return Get() != nullptr; }
    /// Set at all (it may name a destroyed object).
    bool IsSet() const noexcept { return handle_.slot != 0; }
    bool IsDead() const noexcept { return IsSet() && Get() == nullptr; }

    std::int32_t InstanceId() const noexcept { return handle_.instanceId; }
    const ObjectHandle& handle() const noexcept { return handle_; }

    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return handle_ == other.handle();
    }

    void Reset() { handle_ = {}; }

    /// Builds a ref from a handle known to name a T (used by the engine and casts).
    static Ref FromHandle(const ObjectHandle& handle) {
        Ref r;
        r.handle_ = handle;
        return r;
    }

private:
    static const Object* AsObject(const T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return object;
        } else {
            return dynamic_cast<const Object*>(object);
        }
    }

    T& Checked() const {
        if (T* object = Get()) [[likely]]
            return *object;
        detail::ThrowBadReference(IsSet());
    }

    ObjectHandle handle_;
};

/// A ref to the same object viewed as U, or an empty ref when it is not a U. A dead ref
/// stays a dead ref (its identity is kept, since its type can no longer be checked).
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    if (!ref.IsSet())
        return {};
    T* object = ref.Get();
    if (!object)
        return Ref<U>::FromHandle(ref.handle());
    U* cast = dynamic_cast<U*>(object);
    return cast ? Ref<U>(cast) : Ref<U>();
}

}  // namespace platform

template <class T>
struct std::hash<platform::Ref<T>> {
    std::size_t operator()(const platform::Ref<T>& r) const noexcept {
        return std::hash<std::uint64_t>()((std::uint64_t(r.handle().slot) << 32) | r.handle().generation);
    }
};

// Ref users need the complete Object; included last so the headers can include each other.
#include "platform/core/Object.h"
