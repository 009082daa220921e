/*
 * Carries a routine's waits between its coroutine and the scheduler that resumes it. On suspension
 * an awaiter clears the promise's running flag and records in its wait state what must happen
 * first; the scheduler reads that state and resumes the coroutine, and the awaiter then sets the
 * flag again and rethrows any stored error. Inner routines bypass the scheduler: control passes
 * directly from outer to inner and back.
 */
#include "platform/scene/Routine.h"

#include "platform/engine/Engine.h"
#include "platform/core/Errors.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/scene/Component.h"

namespace platform {

// ---- completion signal ----------------------------------------------------------------------

CompletionSignal::~CompletionSignal() { Finish(State::Killed); }

// The source goes back to Pending with no shared flag, so the kill in its destructor can't reach
// the waiters that moved here.
CompletionSignal::CompletionSignal(CompletionSignal&& other) noexcept
    : state_(std::exchange(other.state_, State::Pending)), watched_(std::move(other.watched_)) {}

CompletionSignal& CompletionSignal::operator=(CompletionSignal&& other) noexcept {
    if (this != &other) {
        // Routines awaiting the overwritten signal would otherwise wait forever, so it ends as
        // killed before its flag is replaced.
        Finish(State::Killed);
        state_ = std::exchange(other.state_, State::Pending);
        watched_ = std::move(other.watched_);
    }
    return *this;
}

void CompletionSignal::Finish(State state) {
    if (state_ != State::Pending) return;
    state_ = state;
    if (watched_) *watched_ = true;
}

std::shared_ptr<const bool> CompletionSignal::Watch() const {
    // Starting the flag at isDone() lets a routine that awaits an already finished signal go on
    // without suspending.
    if (!watched_) watched_ = std::make_shared<bool>(isDone());
    return watched_;
}

// ---- promise ----------------------------------------------------------------------------------

RoutinePromise::~RoutinePromise() {
    if (scheduler) scheduler->Unregister(*this);
}

void RoutinePromise::unhandled_exception() {
    if (parent) {
        // The outer routine rethrows this at its co_await; only a routine without a parent reports
        // to the engine.
        error = std::current_exception();
        return;
    }
    if (Engine* engine = Engine::TryCurrent()) {
        engine->Guard(owner, [] { std::rethrow_exception(std::current_exception()); });
    }
}

std::coroutine_handle<> RoutinePromise::Finished() noexcept {
    running = false;
    if (parent) {
        RoutinePromise* outer = parent;
        outer->child = nullptr;
        // The finished inner frame stays suspended at its end, so the outer can still read its
        // error before destroying it.
        return std::coroutine_handle<RoutinePromise>::from_promise(*outer);
    }
    return std::noop_coroutine();
}

detail::InnerAwaiter RoutinePromise::await_transform(Routine&& inner) noexcept {
    return detail::InnerAwaiter(std::move(inner));
}

detail::HandleAwaiter RoutinePromise::await_transform(RoutineHandle handle) {
    return detail::HandleAwaiter(*scheduler, handle);
}

detail::SignalAwaiter RoutinePromise::await_transform(const CompletionSignal& signal) {
    return detail::SignalAwaiter(signal.Watch());
}

// ---- awaiters ---------------------------------------------------------------------------------

namespace detail {

RoutinePromise* RoutineAwaiter::Suspend(std::coroutine_handle<RoutinePromise> handle, RoutineWait kind) {
    RoutinePromise& p = handle.promise();
    promise_ = &p;
    p.running = false;
    p.wait = RoutineWaitState{};
    p.wait.kind = kind;
    p.wait.frame = Time::frameCount();
    return &p;
}

void RoutineAwaiter::await_resume() {
    if (!promise_) return;  // it did not suspend
    promise_->running = true;
    promise_->wait.kind = RoutineWait::None;
    if (promise_->pendingError) std::rethrow_exception(std::exchange(promise_->pendingError, nullptr));
}

void TimeAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    RoutinePromise* p = Suspend(h, scaled ? RoutineWait::ScaledTime : RoutineWait::RealTime);
    p->wait.deadline = (scaled ? Time::timeAsDouble() : Time::realTimeAsDouble()) + seconds;
}

void FrameEndAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    RoutinePromise* p = Suspend(h, RoutineWait::FrameEnd);
    p->wait.frameEndPass = p->scheduler->frameEndPass();
}

void PollAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    RoutinePromise* p = Suspend(h, RoutineWait::Poll);
    p->wait.poll = poll_;
    // The awaiter sits in the suspended coroutine's frame, so this pointer holds until the routine
    // resumes or is destroyed.
    p->wait.pollContext = this;
}

bool HandleAwaiter::Ended(const PollAwaiter& self) {
    const auto& awaiter = static_cast<const HandleAwaiter&>(self);
    return !awaiter.scheduler_->IsRunning(awaiter.handle_);
}

std::coroutine_handle<> InnerAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> outer) {
    if (!inner_) throw ArgumentNullError("routine");
    RoutinePromise& o = outer.promise();
    RoutinePromise& in = inner_.handle_.promise();
    in.owner = o.owner;
    in.root = o.root;
    in.parent = &o;
    o.scheduler->Register(in);
    Suspend(outer, RoutineWait::Inner);
    o.child = &in;
    return inner_.handle_;
}

void InnerAwaiter::await_resume() {
    std::exception_ptr error;
    if (inner_) {
        // Copied out first, because Reset destroys the inner frame that holds it.
        error = inner_.handle_.promise().error;
        inner_.Reset();
    }
    // Runs before the rethrow so that the outer is marked running while it handles the error.
    RoutineAwaiter::await_resume();
    if (error) std::rethrow_exception(error);
}

}  // namespace detail
}  // namespace platform
