#pragma once
// RoutineScheduler: runs the routines of every component (see Routine.h for what a routine is
// and what it awaits). The engine owns one; components reach it through StartRoutine and
// friends. It resumes due routines in the frame's routine pass, in the order they were started,
// and the routines waiting for the end of the frame in the end-of-frame pass; it stops a
// component's routines when the engine reports that the component stopped (destroyed, or its
// object left the active hierarchy).
//
// A routine is never destroyed while its own code (or the code of an inner routine it waits on)
// is executing: such a stop is recorded and carried out as soon as that code suspends.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/Routine.h"

namespace platform {

class Component;
class Engine;

class RoutineScheduler {
public:
    /// Hooks its passes and the component stop handler into `engine`.
    explicit RoutineScheduler(Engine& engine);
    /// Destroys every routine still running, without resuming any.
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` for `owner` to its first suspension and returns its handle. An owner
    /// that is destroyed or not active in the hierarchy logs an error and starts nothing (empty
    /// handle). An empty routine throws ArgumentNullError.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Stops the routine when it is one that `owner` started; otherwise does nothing.
    void Stop(const Component& owner, RoutineHandle handle);
    /// Stops every routine `owner` started (and the inner routines they wait on).
    void StopAll(const Component& owner);

    /// True while the started routine has neither ended nor been stopped.
    bool IsRunning(RoutineHandle handle) const;
    /// Started routines still running (inner routines not counted).
    std::size_t runningCount() const;

    /// The routine pass: resumes every routine whose wait is over.
    void ResumeDue();
    /// The end-of-frame pass: resumes the routines waiting for the end of the frame.
    void ResumeFrameEnd();

private:
    friend struct RoutinePromise;
    friend struct detail::FrameEndAwaiter;
    friend class detail::InnerAwaiter;

    struct Slot {
        std::uint64_t id;
        RoutinePromise* promise;  // null once the routine's frame is gone
    };

    void Register(RoutinePromise& promise);
    void Unregister(RoutinePromise& promise);
    std::uint64_t frameEndPass() const { return frameEndPass_; }

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::size_t IndexOf(std::uint64_t id) const;
    RoutinePromise* FindStarted(std::uint64_t id) const;
    bool IsDue(RoutinePromise& promise, std::int64_t frame, double time, double realTime);
    void Run(RoutinePromise& promise);
    void RequestStop(RoutinePromise& root);
    void DestroyRoot(RoutinePromise& root);
    void FlushStops();
    void Compact();

    Engine& engine_;
    std::vector<Slot> slots_;  // ordered by id, which is start order
    std::vector<RoutinePromise*> deferredStops_;
    std::vector<RoutinePromise*> scratch_;
    std::uint64_t nextId_ = 1;
    std::uint64_t frameEndPass_ = 0;
    int iterating_ = 0;
    bool holes_ = false;
};

}  // namespace platform
