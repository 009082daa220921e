#pragma once
// Delegate<R(Args...)>: a callable that can be compared, so that it can be unsubscribed,
// cancelled or looked up later. Three kinds:
// - a free (or static member) function: equal when it is the same function;
// - a member function bound to an object (`Bind(object, &C::Method)`): equal when it is the
//   same object and the same member function (compared by the pointer's bytes and its type);
// - any callable with an explicit key (`Delegate::Keyed(key, fn, owner)`): equal when the key
//   and the owner are the same.
//
// Owner: a delegate that touches an engine object carries an owner `Ref`. Binding a member
// function of an engine object makes that object the owner automatically; a keyed callable
// names its owner (lambdas capture engine objects only through `Ref`, never `this` or a raw
// pointer). Once the owner is dead the delegate is no longer callable: every engine store of
// delegates (events, delayed calls) skips it and drops it. Calling it directly throws
// DeadReferenceError. A member function bound to a plain (non-engine) object keeps a raw
// pointer: that object must outlive every store the delegate sits in.
//
// Copies share the callable of a keyed delegate (a mutable lambda's state is shared). Free
// and member-function delegates never allocate; a keyed one allocates once, when made.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

template <class Sig>
class Delegate;

namespace detail {
// Member function pointers are two words with the common ABIs; the margin covers others.
inline constexpr std::size_t kDelegateFunctionBytes = 4 * sizeof(void*);

template <class M>
struct MemberSignature;
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...)> {
    using type = R(A...);
    using object = C;
};
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...) const> {
    using type = R(A...);
    using object = const C;
};
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...) noexcept> {
    using type = R(A...);
    using object = C;
};
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...) const noexcept> {
    using type = R(A...);
    using object = const C;
};

template <class T>
inline constexpr bool kIsRef = false;
template <class T>
inline constexpr bool kIsRef<Ref<T>> = true;

template <class T>
const Object* AsEngineObject(const T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return object;
    } else if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const Object*>(object);
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Signature = R(Args...);

    /// An empty delegate: not callable, equal only to other empty delegates.
    Delegate() = default;

    /// A free or static member function; null makes an empty delegate.
    Delegate(R (*function)(Args...)) {
        if (!function)
            return;
        kind_ = Kind::Free;
        StoreFunction(function);
        invoke_ = &InvokeFree;
    }

    /// A member function of `object`. An engine object (or one reachable as an engine object)
    /// becomes the owner.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M> &&
        (!detail::kIsRef<std::remove_cv_t<C>>)&&std::is_invocable_r_v<R, M, C&, Args...> Delegate(C& object,
                                                                                                  M method) {
        BindMember(&object, method, Ref<Object>(detail::AsEngineObject(&object)));
    }

    /// A member function of the object `object` names. A ref that is empty throws
    /// ArgumentNullError; a dead one makes a delegate whose owner is already dead.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_r_v<R, M, C&, Args...> Delegate(
        const Ref<C>& object, M method) {
        if (!object.IsSet())
            throw ArgumentNullError("object");
        BindMember(object.Get(), method, Ref<Object>::FromHandle(object.handle()));
    }

    /// Any callable, identified by (`key`, `owner`). `owner` is the engine object the callable
    /// touches (empty when it touches none); the delegate stops being callable once it dies.
    template <class F>
    requires std::is_invocable_r_v < R, std::decay_t<F>
    &, Args... > static Delegate Keyed(std::uint64_t key, F&& callable, Ref<Object> owner = {}) {
        using Stored = std::decay_t<F>;
        Delegate d;
        d.kind_ = Kind::Keyed;
        d.key_ = key;
        d.owner_ = owner;
        d.callable_ = std::make_shared<Stored>(std::forward<F>(callable));
        d.invoke_ = &InvokeCallable<Stored>;
        return d;
    }

    /// Calls the target. Throws NullReferenceError when empty, DeadReferenceError when the
    /// owner has been destroyed.
    R operator()(Args... args) const {
        if (kind_ == Kind::Empty)
            throw NullReferenceError("The delegate is empty.");
        if (owner_.IsDead()) {
            throw DeadReferenceError("The delegate's owner has been destroyed but it is still being called.");
        }
        return invoke_(*this, std::forward<Args>(args)...);
    }

    /// Not empty.
    explicit operator bool() const noexcept { return kind_ != Kind::Empty; }
    /// Not empty, and its owner (if it has one) is alive.
    bool IsCallable() const noexcept { return kind_ != Kind::Empty && !owner_.IsDead(); }
    /// It has an owner and the owner has been destroyed: stores drop it.
    bool IsOwnerDead() const noexcept { return owner_.IsDead(); }
    /// The engine object the delegate touches, or an empty ref.
    const Ref<Object>& owner() const noexcept { return owner_; }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        if (a.kind_ != b.kind_)
            return false;
        switch (a.kind_) {
            case Kind::Empty:
                return true;
            case Kind::Free:
                return a.SameFunction(b);
            case Kind::Member:
                // An owner identifies its object even after death, when addresses may be reused.
                if (!(a.owner_ == b.owner_))
                    return false;
                return a.SameFunction(b) && (a.owner_.IsSet() || a.target_ == b.target_);
            case Kind::Keyed:
                return a.key_ == b.key_ && a.owner_ == b.owner_;
        }
        return false;
    }

private:
    enum class Kind : std::uint8_t { Empty, Free, Member, Keyed };
    using Invoker = R (*)(const Delegate&, Args&&...);

    template <class P>
    void StoreFunction(P pointer) {
        static_assert(sizeof(P) <= detail::kDelegateFunctionBytes,
                      "function pointer too large for a delegate");
        std::memcpy(function_.data(), &pointer, sizeof(P));
        functionType_ = &typeid(P);
    }

    template <class P>
    P LoadFunction() const {
        P pointer;
        std::memcpy(&pointer, function_.data(), sizeof(P));
        return pointer;
    }

    bool SameFunction(const Delegate& other) const noexcept {
        return *functionType_ == *other.functionType_ && function_ == other.function_;
    }

    template <class C, class M>
    void BindMember(C* object, M method, Ref<Object> owner) {
        if (!method)
            throw ArgumentNullError("method");
        if (!object && !owner.IsSet())
            throw ArgumentNullError("object");
        kind_ = Kind::Member;
        owner_ = owner;
        target_ = const_cast<void*>(static_cast<const void*>(object));
        StoreFunction(method);
        invoke_ = &InvokeMember<C, M>;
    }

    static R InvokeFree(const Delegate& d, Args&&... args) {
        return std::invoke(d.LoadFunction<R (*)(Args...)>(), std::forward<Args>(args)...);
    }

    template <class C, class M>
    static R InvokeMember(const Delegate& d, Args&&... args) {
        return std::invoke(d.LoadFunction<M>(), *static_cast<C*>(d.target_), std::forward<Args>(args)...);
    }

    template <class F>
    static R InvokeCallable(const Delegate& d, Args&&... args) {
        return std::invoke(*static_cast<F*>(d.callable_.get()), std::forward<Args>(args)...);
    }

    Kind kind_ = Kind::Empty;
    std::array<unsigned char, detail::kDelegateFunctionBytes> function_{};
    const std::type_info* functionType_ = nullptr;
    void* target_ = nullptr;
    std::uint64_t key_ = 0;
    Ref<Object> owner_;
    std::shared_ptr<void> callable_;
    Invoker invoke_ = nullptr;
};

/// A delegate for a member function of an object: `Bind(*this, &Boat::Sink)`. An engine object
/// becomes the delegate's owner.
template <class C, class M>
requires std::is_member_function_pointer_v<M> &&
    (!detail::kIsRef<std::remove_cv_t<C>>)auto Bind(C& object, M method) {
    return Delegate<typename detail::MemberSignature<M>::type>(object, method);
}

template <class C, class M>
requires std::is_member_function_pointer_v<M>
auto Bind(const Ref<C>& object, M method) {
    return Delegate<typename detail::MemberSignature<M>::type>(object, method);
}

}  // namespace platform
