/*
 * Keeps delayed calls in a heap ordered by due time and runs those that are due in the engine's
 * delayed-call phase. Calls scheduled during a run wait in a second list and join the heap when it
 * ends. Each host component counts its entries across both lists, so scheduling, cancelling and
 * running must all keep that count in step.
 */
#include "platform/scene/DelayedCallScheduler.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/detail/Seconds.h"
#include "platform/scene/Component.h"

namespace platform {

namespace {
// Accumulated frame times are not exact; a call due to within this counts as due.
constexpr double kDueTolerance = 1e-9;
}  // namespace

DelayedCallScheduler::DelayedCallScheduler(Engine& engine) : engine_(engine) {
    engine.AddPhaseHook(FramePhase::DelayedCalls, [this] { RunDue(); });
    // Stops that are not destruction are ignored, so delayed calls survive deactivation.
    engine.AddComponentStopHandler([this](Component& component, bool destroyed) {
        if (destroyed) Cancel(component);
    });
}

void DelayedCallScheduler::Invoke(Component& host, Call call, float seconds) {
    Schedule(host, std::move(call), detail::SecondsFromFloat(seconds), 0.0);
}

void DelayedCallScheduler::InvokeRepeating(Component& host, Call call, float delay, float interval) {
    // A zero interval would mark the entry as one-shot in Schedule; NaN is refused here as well.
    if (!(interval > 0.0f)) {
        engine_.log().Write(LogType::Error, "InvokeRepeating needs a positive interval", &host);
        return;
    }
    Schedule(host, std::move(call), detail::SecondsFromFloat(delay), detail::SecondsFromFloat(interval));
}

void DelayedCallScheduler::Schedule(Component& host, Call call, double delay, double interval) {
    if (!host.IsAlive() || !call) return;
    if (!(delay > 0.0)) delay = 0.0;  // negative and NaN alike
    Entry entry{nextId_++, host.handle(), std::move(call), Time::timeAsDouble() + delay, interval};
    ++host.delayedCallCount_;
    // Held back so that a call which schedules another with no delay cannot keep the current run
    // going forever.
    if (running_) {
        incoming_.push_back(std::move(entry));
    } else {
        Push(std::move(entry));
    }
}

namespace {
// Orders the heap so that its front is the earliest due call, the first scheduled among equals.
struct DueLater {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        // Standard heaps put the greatest element in front, so later counts as smaller. With ids 5
        // and 7 both due at 2.0, 5 runs first.
        return a.due > b.due || (a.due == b.due && a.id > b.id);
    }
};

template <class Entries, class Pred>
bool AnyOf(const Entries& a, const Entries& b, Pred pred) {
    return std::any_of(a.begin(), a.end(), pred) || std::any_of(b.begin(), b.end(), pred);
}
}  // namespace

void DelayedCallScheduler::Push(Entry entry) {
    heap_.push_back(std::move(entry));
    std::push_heap(heap_.begin(), heap_.end(), DueLater{});
}

template <class Pred>
void DelayedCallScheduler::EraseIf(Component& host, Pred pred) {
    if (host.delayedCallCount_ == 0) return;
    const std::size_t erased = std::erase_if(heap_, pred);
    // Erasing from the middle breaks the heap order, so it is rebuilt.
    if (erased > 0) std::make_heap(heap_.begin(), heap_.end(), DueLater{});
    const std::size_t total = erased + std::erase_if(incoming_, pred);
    host.delayedCallCount_ -= static_cast<std::uint32_t>(total);
}

void DelayedCallScheduler::Cancel(Component& host) {
    EraseIf(host, [&](const Entry& e) { return e.host == host.handle(); });
}

void DelayedCallScheduler::Cancel(Component& host, const Call& call) {
    EraseIf(host, [&](const Entry& e) { return e.host == host.handle() && e.call == call; });
}

bool DelayedCallScheduler::IsInvoking(const Component& host) const { return host.delayedCallCount_ > 0; }

bool DelayedCallScheduler::IsInvoking(const Component& host, const Call& call) const {
    return AnyOf(heap_, incoming_, [&](const Entry& e) { return e.host == host.handle() && e.call == call; });
}

void DelayedCallScheduler::RunDue() {
    // A nested run would merge the waiting calls too early, so it returns at once.
    if (running_) return;
    running_ = true;
    const double now = Time::timeAsDouble();
    while (!heap_.empty() && heap_.front().due <= now + kDueTolerance) {
        std::pop_heap(heap_.begin(), heap_.end(), DueLater{});
        Entry entry = std::move(heap_.back());
        heap_.pop_back();
        auto* host = static_cast<Component*>(ObjectTable::Resolve(entry.host));
        // The host no longer resolves, so there is no count left to lower.
        if (!host) continue;
        if (!entry.call.IsCallable()) {
            --host->delayedCallCount_;
            continue;
        }
        // A repeating entry keeps its delegate for the next round, so the call runs from a copy;
        // cancelling it meanwhile cannot destroy what is running.
        Call call = entry.interval > 0.0 ? entry.call : std::move(entry.call);
        // The next time is counted from the last due time, not from now, so repetitions do not
        // drift. With interval 0.5 and due 1.0, a frame at 1.2 sets 1.5, while a frame at 2.1 runs
        // the call for 1.0, 1.5 and 2.0 in one pass.
        if (entry.interval > 0.0) {
            // Back in the heap before the call, so that the call can cancel its repetitions.
            entry.due += entry.interval;
            Push(std::move(entry));
        } else {
            // Lowered before the call, so a one-shot no longer counts itself when it asks
            // IsInvoking.
            --host->delayedCallCount_;
        }
        engine_.Guard(host, [&call] { call(); });
    }
    running_ = false;
    for (Entry& entry : incoming_) Push(std::move(entry));
    incoming_.clear();
}

}  // namespace platform
