#pragma once
// Routines: C++20 coroutines that a component runs across frames.
//
//     Routine Boat::Sink(float seconds) {
//         co_await WaitSeconds(seconds);
//         co_await Drown();             // an inner routine; this one resumes when it ends
//         Destroy(Ref<Boat>(this));
//     }
//     ...  StartRoutine(Sink(2.0f));
//
// Bodies are member functions or free functions whose parameters are taken by value. Never
// write a routine as a lambda with captures: the captures live in the closure, which dies
// before the routine does. A member routine's `this` is its own component, the one raw pointer
// a routine may keep (its routines end before it does); every other engine object is held
// through `Ref`.
//
// Lifetime (see Component::StartRoutine): `StartRoutine` runs the body synchronously to its first
// suspension. The routine belongs to the component that started it and ends when its body
// returns, when it is stopped (`StopRoutine`, `StopAllRoutines`), when that component is
// destroyed (in the destruction phase) or when its object stops being active in the hierarchy.
// Disabling the component does not stop it. A routine stopped while its own code is running
// (it stopped itself, deactivated or destroyed its object) ends at its next suspension.
//
// What a routine can await (anything else does not compile):
// - `NextFrame()`: resumes in the next frame's routine pass.
// - `WaitSeconds(s)`: scaled time; never resumes while the time scale is 0. `WaitRealSeconds(s)`:
//   the real clock, independent of the time scale. Both resume in the first routine pass at or
//   after the deadline, and never in the frame they began (so a wait of 0 is one frame).
// - `WaitFrameEnd()`: resumes in the end-of-frame pass of this frame (of the next frame when
//   awaited during that pass or between frames).
// - `WaitUntil(pred)` / `WaitWhile(pred)`: checked once when awaited (no suspension when already
//   met), then once per frame in the routine pass.
// - Another routine, `co_await Inner(args)`: the inner routine starts at once, belongs to the
//   same component and runs nested; the outer resumes as soon as the inner ends, and stopping the
//   outer stops the inner. An exception escaping the inner is rethrown at this `co_await`.
// - A `RoutineHandle` of a routine started elsewhere: resumes in the first routine pass after that
//   routine ended (finished or stopped); stopping the waiting routine leaves the other running.
// - A `CompletionSignal` (a tween's completion): resumes in the first routine pass after it was
//   completed or killed (destroying the signal counts as a kill).
//
// An exception escaping a routine's body, or thrown by a wait condition, ends the routine; the
// engine logs it with type Exception and the routine's component as context.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/detail/Seconds.h"

namespace platform {

class Component;
class Routine;
class RoutineScheduler;
struct RoutinePromise;

/// Identifies a started routine; ids are never reused, so a handle to an ended routine stays
/// harmless. Empty when nothing was started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit operator bool() const noexcept { return id_ != 0; }
    std::uint64_t id() const noexcept { return id_; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

/// One-shot completion that routines can await: the seam through which a tween (or anything
/// else that completes or is killed) resumes its waiters. Allocates only when first awaited.
class CompletionSignal {
public:
    CompletionSignal() = default;
    /// A signal that was neither completed nor killed counts as killed when destroyed.
    ~CompletionSignal();
    CompletionSignal(const CompletionSignal&) = delete;
    CompletionSignal& operator=(const CompletionSignal&) = delete;
    CompletionSignal(CompletionSignal&& other) noexcept;
    CompletionSignal& operator=(CompletionSignal&& other) noexcept;

    /// The first of Complete and Kill counts; later calls do nothing.
    void Complete() { Finish(State::Completed); }
    void Kill() { Finish(State::Killed); }

    bool isDone() const noexcept { return state_ != State::Pending; }
    bool isCompleted() const noexcept { return state_ == State::Completed; }
    bool isKilled() const noexcept { return state_ == State::Killed; }

private:
    friend struct RoutinePromise;
    enum class State : std::uint8_t { Pending, Completed, Killed };
    void Finish(State state);
    std::shared_ptr<const bool> Watch() const;

    State state_ = State::Pending;
    mutable std::shared_ptr<bool> watched_;  // shared with waiting routines; true once done
};

namespace detail {

class PollAwaiter;

enum class RoutineWait : std::uint8_t { None, NextFrame, ScaledTime, RealTime, FrameEnd, Poll, Inner };

/// What a suspended routine waits for; read by the scheduler.
struct RoutineWaitState {
    RoutineWait kind = RoutineWait::None;
    std::int64_t frame = 0;  // frame in which it suspended
    std::uint64_t frameEndPass = 0;
    double deadline = 0.0;
    bool (*poll)(const PollAwaiter&) = nullptr;
    const PollAwaiter* pollContext = nullptr;
};

/// Base of the awaiters a routine accepts: it records the wait in the promise and keeps the
/// "running" flag the scheduler relies on to never destroy a routine whose code is executing.
class RoutineAwaiter {
public:
    bool await_ready() const noexcept { return false; }
    void await_resume();

protected:
    RoutinePromise* Suspend(std::coroutine_handle<RoutinePromise> handle, RoutineWait kind);
    RoutinePromise* promise_ = nullptr;
};

struct NextFrameAwaiter : RoutineAwaiter {
    void await_suspend(std::coroutine_handle<RoutinePromise> h) { Suspend(h, RoutineWait::NextFrame); }
};

struct TimeAwaiter : RoutineAwaiter {
    double seconds;
    bool scaled;
    TimeAwaiter(double s, bool isScaled) : seconds(s), scaled(isScaled) {}
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
};

struct FrameEndAwaiter : RoutineAwaiter {
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
};

/// Polled once per frame in the routine pass; resumes when `poll(this)` is true. The awaiter
/// is read through the pointer it hands over when it suspends, so it may be copied before that.
class PollAwaiter : public RoutineAwaiter {
public:
    explicit PollAwaiter(bool (*poll)(const PollAwaiter&)) : poll_(poll) {}
    bool await_ready() const { return poll_(*this); }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);

private:
    bool (*poll_)(const PollAwaiter&);
};

template <class F, bool Until>
class PredicateAwaiter : public PollAwaiter {
public:
    explicit PredicateAwaiter(F predicate) : PollAwaiter(&Check), predicate_(std::move(predicate)) {}

private:
    static bool Check(const PollAwaiter& self) {
        auto& p = const_cast<F&>(static_cast<const PredicateAwaiter&>(self).predicate_);
        return static_cast<bool>(p()) == Until;
    }
    F predicate_;
};

class HandleAwaiter : public PollAwaiter {
public:
    HandleAwaiter(RoutineScheduler& scheduler, RoutineHandle handle)
        : PollAwaiter(&Ended), scheduler_(&scheduler), handle_(handle) {}

private:
    static bool Ended(const PollAwaiter& self);
    RoutineScheduler* scheduler_;
    RoutineHandle handle_;
};

class SignalAwaiter : public PollAwaiter {
public:
    explicit SignalAwaiter(std::shared_ptr<const bool> done) : PollAwaiter(&Done), done_(std::move(done)) {}

private:
    static bool Done(const PollAwaiter& self) { return *static_cast<const SignalAwaiter&>(self).done_; }
    std::shared_ptr<const bool> done_;
};

class InnerAwaiter;

}  // namespace detail

/// Resumes in the next frame's routine pass.
inline detail::NextFrameAwaiter NextFrame() { return {}; }
/// Resumes once `seconds` of scaled time have passed.
inline detail::TimeAwaiter WaitSeconds(float seconds) { return {detail::SecondsFromFloat(seconds), true}; }
/// Resumes once `seconds` of real time have passed, whatever the time scale.
inline detail::TimeAwaiter WaitRealSeconds(float seconds) {
    return {detail::SecondsFromFloat(seconds), false};
}
/// Resumes in the end-of-frame pass.
inline detail::FrameEndAwaiter WaitFrameEnd() { return {}; }
/// Resumes once `predicate()` is true (checked now, then once per frame).
template <class F>
detail::PredicateAwaiter<std::decay_t<F>, true> WaitUntil(F&& predicate) {
    return detail::PredicateAwaiter<std::decay_t<F>, true>(std::forward<F>(predicate));
}
/// Resumes once `predicate()` is false (checked now, then once per frame).
template <class F>
detail::PredicateAwaiter<std::decay_t<F>, false> WaitWhile(F&& predicate) {
    return detail::PredicateAwaiter<std::decay_t<F>, false>(std::forward<F>(predicate));
}

/// The promise of a routine; engine-internal state, public only because coroutines need it.
struct RoutinePromise {
    RoutinePromise() = default;
    RoutinePromise(const RoutinePromise&) = delete;
    RoutinePromise& operator=(const RoutinePromise&) = delete;
    ~RoutinePromise();

    Routine get_return_object() noexcept;
    auto initial_suspend() noexcept {
        struct Initial {
            RoutinePromise* promise;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept { promise->running = true; }
        };
        return Initial{this};
    }
    auto final_suspend() noexcept {
        struct Final {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept {
                return h.promise().Finished();
            }
            void await_resume() const noexcept {}
        };
        return Final{};
    }
    void return_void() noexcept {}
    void unhandled_exception();

    template <class A>
    requires std::is_base_of_v<detail::RoutineAwaiter, std::remove_cvref_t<A>> std::remove_cvref_t<A>
    await_transform(A&& awaiter) {
        return std::forward<A>(awaiter);
    }
    detail::InnerAwaiter await_transform(Routine&& inner) noexcept;
    detail::HandleAwaiter await_transform(RoutineHandle handle);
    detail::SignalAwaiter await_transform(const CompletionSignal& signal);

    // Scheduler state.
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    RoutinePromise* root = this;       // the started routine this one runs under (itself at the top)
    RoutinePromise* parent = nullptr;  // the routine awaiting this one as its inner routine
    RoutinePromise* child = nullptr;   // the inner routine this one awaits
    std::uint64_t id = 0;
    detail::RoutineWaitState wait;
    std::exception_ptr pendingError;  // from a wait condition, rethrown where the routine waits
    std::exception_ptr error;         // escaped an inner routine, rethrown in its outer routine
    bool running = false;             // its code is executing (between a resume and a suspension)
    bool stopRequested = false;
    bool dying = false;

private:
    std::coroutine_handle<> Finished() noexcept;
};

/// The return type of a routine body. It owns the coroutine until it is started (or awaited as an
/// inner routine); a routine that is never started is destroyed with it, unrun.
class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    explicit operator bool() const noexcept { return static_cast<bool>(handle_); }

private:
    friend struct RoutinePromise;
    friend class RoutineScheduler;
    friend class detail::InnerAwaiter;
    explicit Routine(std::coroutine_handle<RoutinePromise> handle) : handle_(handle) {}
    std::coroutine_handle<RoutinePromise> Release() noexcept { return std::exchange(handle_, {}); }
    void Reset() noexcept {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

    std::coroutine_handle<RoutinePromise> handle_;
};

namespace detail {
class InnerAwaiter : public RoutineAwaiter {
public:
    explicit InnerAwaiter(Routine inner) noexcept : inner_(std::move(inner)) {}
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> outer);
    void await_resume();

private:
    Routine inner_;
};
}  // namespace detail

inline Routine RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

}  // namespace platform
