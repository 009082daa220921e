/*
 * Owns started routines and resumes each in the engine pass its wait calls for. Start registers
 * the coroutine and runs it to its first suspension; later the routine pass and the end-of-frame
 * pass walk slots_ and run what is due. Inner routines have slots of their own, but stopping acts
 * on the root, whose frame takes the nested ones with it. A stop that meets running code is queued
 * and carried out by Run after control returns. While iterating_ is above zero, ended routines
 * leave empty slots rather than shift the list.
 */
#include "platform/scene/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {
using Handle = std::coroutine_handle<RoutinePromise>;

// Accumulated frame times are not exact; a deadline met to within this counts as met.
constexpr double kDeadlineTolerance = 1e-9;

// Checks the whole nested chain: destroying the root frees the inner frames too, so one running
// inner routine must hold off the destruction of all.
bool IsBusy(const RoutinePromise& root) {
    for (const RoutinePromise* p = &root; p; p = p->child) {
        if (p->running) return true;
    }
    return false;
}
}  // namespace

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {
    engine.AddPhaseHook(FramePhase::Routines, [this] { ResumeDue(); });
    engine.AddPhaseHook(FramePhase::FrameEnd, [this] { ResumeFrameEnd(); });
    engine.AddComponentStopHandler([this](Component& component, bool) { StopAll(component); });
}

RoutineScheduler::~RoutineScheduler() {
    // Never lowered again: it keeps Compact from shifting slots_ while the destroyed frames'
    // destructors run.
    ++iterating_;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        RoutinePromise* p = slots_[i].promise;
        if (p && p->root == p && !p->dying) {
            p->dying = true;
            Handle::from_promise(*p).destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine) throw ArgumentNullError("routine");
    if (!owner.IsAlive()) {
        engine_.log().Write(LogType::Error,
                            "Routine couldn't be started because the component has been destroyed", &owner);
        return {};
    }
    const SceneObject& object = owner.sceneObject();
    if (object.isTemplate() || !object.activeInHierarchy()) {
        engine_.log().Write(
            LogType::Error,
            "Routine couldn't be started because the object '" + object.name() + "' is inactive", &owner);
        return {};
    }
    // The engine reports stops only for woken components: a routine of one that never woke
    // could outlive it.
    if (!owner.hasWoken()) {
        engine_.log().Write(LogType::Error,
                            "Routine couldn't be started because the component has not woken yet", &owner);
        return {};
    }
    Engine::BusyScope busy(engine_);
    RoutinePromise& p = routine.Release().promise();
    p.owner = &owner;
    Register(p);
    // Counted before Run, because a body that returns without suspending is destroyed inside it:
    // the count goes from 0 to 1 and back to 0, and the handle, copied beforehand, has already
    // ended when it is returned.
    ++owner.routineCount_;
    const RoutineHandle handle(p.id);
    Run(p);
    return handle;
}

void RoutineScheduler::Stop(const Component& owner, RoutineHandle handle) {
    RoutinePromise* p = FindStarted(handle.id());
    if (p && p->owner == &owner) RequestStop(*p);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount_ == 0) return;
    ++iterating_;
    // Destroying a frame runs its locals' destructors, which may start or stop routines: the
    // list is read by index and re-read after every stop.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        RoutinePromise* p = slots_[i].promise;
        if (p && p->root == p && p->owner == &owner) RequestStop(*p);
    }
    --iterating_;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return FindStarted(handle.id()) != nullptr; }

std::size_t RoutineScheduler::runningCount() const {
    std::size_t count = 0;
    for (const Slot& s : slots_) {
        count += s.promise && s.promise->root == s.promise && !s.promise->stopRequested && !s.promise->dying;
    }
    return count;
}

std::size_t RoutineScheduler::IndexOf(std::uint64_t id) const {
    // Binary search works because ids only grow, are appended in order and keep that order in
    // Compact.
    auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                               [](const Slot& s, std::uint64_t v) { return s.id < v; });
    return it != slots_.end() && it->id == id ? static_cast<std::size_t>(it - slots_.begin()) : kNoSlot;
}

RoutinePromise* RoutineScheduler::FindStarted(std::uint64_t id) const {
    const std::size_t index = id ? IndexOf(id) : kNoSlot;
    RoutinePromise* p = index != kNoSlot ? slots_[index].promise : nullptr;
    // done() covers the moment when the body has ended but Run has not yet destroyed the frame.
    if (!p || p->root != p || p->stopRequested || p->dying || Handle::from_promise(*p).done()) return nullptr;
    return p;
}

void RoutineScheduler::Register(RoutinePromise& promise) {
    promise.scheduler = this;
    promise.id = nextId_++;
    slots_.push_back(Slot{promise.id, &promise});
}

void RoutineScheduler::Unregister(RoutinePromise& promise) {
    if (promise.root == &promise && promise.owner) --promise.owner->routineCount_;
    const std::size_t index = IndexOf(promise.id);
    if (index != kNoSlot) {
        slots_[index].promise = nullptr;
        holes_ = true;
    }
    promise.scheduler = nullptr;
}

void RoutineScheduler::Run(RoutinePromise& promise) {
    // The root outlives this resume: only the scheduler destroys started routines, and never
    // while their code runs.
    RoutinePromise& root = *promise.root;
    // `promise` may be gone afterwards: an inner routine that ends hands control to its outer,
    // which destroys it. Only `root` is used from here.
    Handle::from_promise(promise).resume();
    if (Handle::from_promise(root).done()) DestroyRoot(root);
    FlushStops();
}

void RoutineScheduler::RequestStop(RoutinePromise& root) {
    if (root.dying || root.stopRequested) return;
    if (IsBusy(root)) {
        root.stopRequested = true;
        deferredStops_.push_back(&root);
    } else {
        DestroyRoot(root);
    }
}

void RoutineScheduler::DestroyRoot(RoutinePromise& root) {
    if (root.dying) return;
    root.dying = true;
    // Must precede destroy(), or the queue would keep a pointer to a freed promise.
    std::erase(deferredStops_, &root);
    Handle::from_promise(root).destroy();
}

void RoutineScheduler::FlushStops() {
    if (deferredStops_.empty()) return;
    scratch_.assign(deferredStops_.begin(), deferredStops_.end());
    for (RoutinePromise* root : scratch_) {
        // An earlier destruction in this loop may already have taken it.
        if (std::find(deferredStops_.begin(), deferredStops_.end(), root) == deferredStops_.end()) continue;
        // A root still busy stays queued. If routine A starts B and B stops A, the flush after B's
        // run finds A executing and skips it; the flush in A's own Run destroys it once A has
        // suspended.
        if (!IsBusy(*root)) DestroyRoot(*root);
    }
}

bool RoutineScheduler::IsDue(RoutinePromise& p, std::int64_t frame, double time, double realTime) {
    const detail::RoutineWaitState& w = p.wait;
    if (frame <= w.frame) return false;  // never in the frame in which it suspended
    switch (w.kind) {
        case detail::RoutineWait::NextFrame: return true;
        // With a deadline of 2.0, a time of 1.9999999995 already passes.
        case detail::RoutineWait::ScaledTime: return time + kDeadlineTolerance >= w.deadline;
        case detail::RoutineWait::RealTime: return realTime + kDeadlineTolerance >= w.deadline;
        case detail::RoutineWait::Poll: try { return w.poll(*w.pollContext);
            } catch (...) {
                // Rethrown inside the routine, where it ends it like any escaping exception.
                p.pendingError = std::current_exception();
                return true;
            }
        // An outer routine is resumed by the end of its inner one, and frame-end waits have their
        // own pass.
        default: return false;
    }
}

void RoutineScheduler::ResumeDue() {
    ++iterating_;
    const std::int64_t frame = Time::frameCount();
    const double time = Time::timeAsDouble();
    const double realTime = Time::realTimeAsDouble();
    // Routines started during the pass have run already; they are not visited.
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Run may append slots or empty later ones, so each slot is read only when its turn comes.
        RoutinePromise* p = slots_[i].promise;
        if (!p || p->running || p->root->stopRequested || p->root->dying) continue;
        if (IsDue(*p, frame, time, realTime)) Run(*p);
    }
    --iterating_;
    Compact();
}

void RoutineScheduler::ResumeFrameEnd() {
    // Raised before the walk: with the counter at 4, waits recorded earlier hold 4 and resume in
    // pass 5, while a routine awaiting again during that pass records 5 and waits for pass 6.
    const std::uint64_t pass = ++frameEndPass_;
    ++iterating_;
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutinePromise* p = slots_[i].promise;
        if (!p || p->running || p->root->stopRequested || p->root->dying) continue;
        if (p->wait.kind == detail::RoutineWait::FrameEnd && p->wait.frameEndPass < pass) Run(*p);
    }
    --iterating_;
    Compact();
}

void RoutineScheduler::Compact() {
    // A StopAll nested in a pass returns here, since removing slots would shift the indexes that
    // pass still walks; the outermost one cleans up.
    if (iterating_ > 0 || !holes_) return;
    holes_ = false;
    std::erase_if(slots_, [](const Slot& s) { return s.promise == nullptr; });
}

}  // namespace platform
