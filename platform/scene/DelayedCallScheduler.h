#pragma once
// DelayedCallScheduler: calls delegates after a delay, once or repeatedly, on behalf of a
// component (Component::Invoke, InvokeRepeating, CancelInvoke, IsInvoking). The engine owns one.
// - A delayed call is identified by (component, delegate): the component that asked for it and
//   the delegate's identity (object and member function).
// - Delays run on scaled time; a call is made in the first delayed-call pass at or after the
//   moment it is due, in order of due time, then of scheduling. A call scheduled during a pass
//   is made at the earliest in the next one.
// - A repeating call is made first after `delay`, then every `interval`; when a frame spans
//   several intervals it is made once for each. Cancelling it from inside its own call stops
//   the repetitions.
// - Calls keep running while the component is disabled or its object inactive; destroying the
//   component cancels them; a call whose delegate owner has died is dropped without a call.
// - An exception escaping a call is logged with type Exception (the component as context); a
//   repeating call keeps repeating.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Delegate.h"

namespace platform {

class Component;
class Engine;

class DelayedCallScheduler {
public:
    using Call = Delegate<void()>;

    /// Hooks its pass and the component stop handler into `engine`.
    explicit DelayedCallScheduler(Engine& engine);
    DelayedCallScheduler(const DelayedCallScheduler&) = delete;
    DelayedCallScheduler& operator=(const DelayedCallScheduler&) = delete;

    /// Calls `call` once after `seconds` (a negative delay counts as zero). Nothing for a
    /// destroyed component or an empty delegate.
    void Invoke(Component& host, Call call, float seconds);
    /// Calls `call` after `delay`, then every `interval` seconds. A non-positive interval logs
    /// an error and schedules nothing.
    void InvokeRepeating(Component& host, Call call, float delay, float interval);
    /// Cancels every delayed call of `host`.
    void Cancel(Component& host);
    /// Cancels the delayed calls of `host` made with a delegate equal to `call`.
    void Cancel(Component& host, const Call& call);
    bool IsInvoking(const Component& host) const;
    bool IsInvoking(const Component& host, const Call& call) const;
    /// Delayed calls waiting, over all components.
    std::size_t pendingCount() const { return heap_.size() + incoming_.size(); }

    /// The delayed-call pass: makes every call that is due.
    void RunDue();

private:
    struct Entry {
        std::uint64_t id;
        ObjectHandle host;
        Call call;
        double due;
        double interval;  // 0 for a single call
    };

    void Schedule(Component& host, Call call, double delay, double interval);
    void Push(Entry entry);
    template <class Pred>
    void EraseIf(Component& host, Pred pred);

    Engine& engine_;
    std::vector<Entry> heap_;      // min-heap on (due, id)
    std::vector<Entry> incoming_;  // scheduled during a pass; joins the heap after it
    std::uint64_t nextId_ = 1;
    bool running_ = false;
};

}  // namespace platform
