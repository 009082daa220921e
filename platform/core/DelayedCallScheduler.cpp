/*
 * Runs callbacks for components after a delay, once or repeatedly, measured on Time's clock.
 * Requests become entries sorted by due time, then id, and the engine's DelayedCalls phase works
 * through those that have come due. Entries hold the host's handle, not a pointer, so a destroyed
 * host shows up as a handle that no longer resolves.
 */
#include "platform/core/DelayedCallScheduler.h"

#include <algorithm>

#include "platform/core/Engine.h"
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
    // Only destruction cancels; a component that stops for another reason keeps its pending calls.
    engine.AddComponentStopHandler([this](Component& component, bool destroyed) {
        if (destroyed) Cancel(component);
    });
}

void DelayedCallScheduler::Invoke(const Component& host, Call call, float seconds) {
    Schedule(host, std::move(call), detail::SecondsFromFloat(seconds), 0.0);
}

void DelayedCallScheduler::InvokeRepeating(const Component& host, Call call, float delay, float interval) {
    // The negated test refuses NaN too; zero must not pass, since it marks a one-shot entry.
    if (!(interval > 0.0f)) {
        engine_.log().Write(LogType::Error, "InvokeRepeating needs a positive interval", &host);
        return;
    }
    Schedule(host, std::move(call), detail::SecondsFromFloat(delay), detail::SecondsFromFloat(interval));
}

void DelayedCallScheduler::Schedule(const Component& host, Call call, double delay, double interval) {
    if (!host.IsAlive() || !call) return;
    if (!(delay > 0.0)) delay = 0.0;  // negative and NaN alike
    Insert(Entry{nextId_++, host.handle(), std::move(call), Time::timeAsDouble() + delay, interval});
}

void DelayedCallScheduler::Insert(Entry entry) {
    // Ids grow with each request, so calls due at the same time run in the order asked.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), entry, [](const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.id < b.id);
    });
    entries_.insert(it, std::move(entry));
}

void DelayedCallScheduler::Cancel(const Component& host) {
    std::erase_if(entries_, [&](const Entry& e) { return e.host == host.handle(); });
}

void DelayedCallScheduler::Cancel(const Component& host, const Call& call) {
    std::erase_if(entries_, [&](const Entry& e) { return e.host == host.handle() && e.call == call; });
}

bool DelayedCallScheduler::IsInvoking(const Component& host) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.host == host.handle(); });
}

bool DelayedCallScheduler::IsInvoking(const Component& host, const Call& call) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.host == host.handle() && e.call == call; });
}

void DelayedCallScheduler::RunDue() {
    const double now = Time::timeAsDouble();
    // Entries scheduled by the calls below get ids from here on and wait for a later phase, so a
    // call that reschedules itself with zero delay cannot keep this loop running.
    const std::uint64_t firstNew = nextId_;
    std::size_t i = 0;
    while (i < entries_.size()) {
        Entry& entry = entries_[i];
        if (entry.due > now + kDueTolerance) break;
        if (entry.id >= firstNew) {
            ++i;
            continue;
        }
        auto* host = static_cast<Component*>(ObjectTable::Resolve(entry.host));
        if (!host || !entry.call.IsCallable()) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Entry taken = std::move(entry);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        Call call = taken.call;
        // The id is kept, so a repetition can run again in this phase: due at 0.1 with interval
        // 0.1 and now at 0.25, it runs for 0.1 and 0.2, then stays listed for 0.3.
        if (taken.interval > 0.0) {
            // Back in the list before the call, so that the call can cancel its repetitions.
            taken.due += taken.interval;
            Insert(std::move(taken));
        }
        engine_.Guard(host, [&call] { call(); });
        // The call may have scheduled or cancelled anything.
        i = 0;
    }
}

}  // namespace platform
