#pragma once
// Tweens: values eased over time, stepped in the tween phase of every frame (after the routines,
// before the animators) by the engine's tween system.
//
//     Tween jump = Tweens::Jump(transform(), landing, 2.0f, 1, 0.5f).WithEase(Ease::Linear);
//     co_await jump;                          // in a routine: resumes once it completed or was killed
//
// Handles: a `Tween` names one tween and goes stale safely: once the tween has completed or was
// killed, `isActive()` is false and every call on the handle does nothing (a stale handle awaits
// as killed). Handles are small values; copies name the same tween.
//
// Timing: a tween reads its start value when it begins, on its first step (for a tween in a
// sequence, when the sequence reaches it). The tweens alive when the phase starts step by the
// frame's scaled time, or its unscaled time after `UseUnscaledTime()`; a tween made during the
// phase (by a callback) takes its first step in the next frame. Elapsed time is kept as a double
// and ends are reached within 1e-6 s, so 1 s at 1/60 s frames ends on the 60th step and a
// duration of 0 ends on the first. A negative or NaN duration is taken as 0 with a warning; an end
// value that is not a finite number is refused with an error (the handle made is inactive).
//
// A step applies the value, then calls `OnStep`; the last step lands exactly on the end value,
// then calls `OnComplete`, then completes the tween's signal, so awaiting routines resume in the
// next routine pass. With `Repeat`, a tween plays several rounds (−1: endlessly, never
// completing); yoyo rounds play every other round backwards, so an even count ends at the start.
//
// Targets: a tween of a transform targets it; `WithTarget` names the target of any tween (a scene
// object or a component stands for its transform). `Tweens::Kill(target)` ends the tweens and
// sequences aimed at it. A tween whose target or one of whose callbacks' owners is destroyed is
// killed silently at its next step; an inactive target does not stop it. An exception escaping a
// callback (or a value tween's getter or setter) is logged and kills that tween only.

#include <cstdint>

#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Routine.h"
#include "platform/tween/Ease.h"

namespace platform {

class Object;
class Transform;
class TweenSystem;

/// Which placement a transform tween reads and writes.
enum class TweenSpace : std::uint8_t { World, Local };
enum class TweenAxis : std::uint8_t { X, Y, Z };
/// How repeated rounds play: each from the start, or every other one backwards.
enum class LoopMode : std::uint8_t { Restart, Yoyo };

class Tween {
public:
    /// An inactive handle.
    Tween() = default;

    /// Running (or waiting for its first step, or inside a running sequence).
    bool isActive() const;

    /// Ends the tween. `complete` false leaves the values where they are and calls nothing;
    /// true lands where its last round ends (an endless tween: on its end value, as at the end of
    /// a forward round) and calls `OnComplete`. Either way the tween's waiting routines resume.
    void Kill(bool complete = false) const;

    Tween WithEase(Ease ease) const;
    /// Plays `count` rounds (−1: endless; 0 counts as 1). A tween inside a sequence cannot be made
    /// endless (logged error).
    Tween Repeat(int count, LoopMode mode = LoopMode::Restart) const;
    /// Called after every step has applied the value.
    Tween OnStep(Delegate<void()> callback) const;
    /// Called once when the tween has landed on its end (not when it is killed without completing).
    Tween OnComplete(Delegate<void()> callback) const;
    Tween UseUnscaledTime(bool unscaled = true) const;
    /// The object the tween counts as aimed at, for `Tweens::Kill` and the dead-target rule.
    Tween WithTarget(const Ref<Object>& target) const;

    /// What a routine awaits: `co_await tween` resumes once it completed or was killed.
    operator const CompletionSignal&() const;

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    friend class TweenSystem;
    friend class Sequence;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0xFFFFFFFFu;
    std::uint32_t generation_ = 0;
};

/// Tweens played one after another. Appended tweens belong to the sequence: they begin when it
/// reaches them, it steps them, and killing the sequence kills them. Build a sequence before its
/// first step; appending to one that has begun, or appending a tween that has begun, is in another
/// sequence, is a sequence or is endless, logs an error and appends nothing.
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence Append(const Tween& tween) const;
    /// An interval in which nothing is played.
    Sequence AppendWait(float seconds) const;

private:
    friend class TweenSystem;
    friend class Tweens;
    explicit Sequence(Tween tween) : Tween(tween) {}
};

/// The makers of tweens. Durations are in seconds; every kind eases with `Ease::OutQuad` until
/// `WithEase` says otherwise.
class Tweens {
public:
    /// Moves the position (world or local) to `end`.
    static Tween Move(Transform& target, Vector3 end, float duration, TweenSpace space = TweenSpace::World);
    /// Moves one coordinate of the position to `end`, leaving the others to whatever else moves them.
    static Tween MoveAxis(Transform& target, TweenAxis axis, float end, float duration,
                          TweenSpace space = TweenSpace::World);
    /// Moves to `end` in `jumps` arcs of height `power`: lerp(start, end, e) + up · power · 4f(1 − f),
    /// with e the eased progress and f its fraction within the current jump. Up is world up for
    /// world jumps and the parent's up (in its units) for local ones.
    static Tween Jump(Transform& target, Vector3 end, float power, int jumps, float duration,
                      TweenSpace space = TweenSpace::World);
    /// Turns the rotation (world or local) to `end` the shortest way.
    static Tween Rotate(Transform& target, Quaternion end, float duration,
                        TweenSpace space = TweenSpace::World);
    /// Turns the world rotation to look at `point` (seen from where the target stands when the tween
    /// begins) with up as close to `up` as possible.
    static Tween LookAt(Transform& target, Vector3 point, float duration, Vector3 up = Vector3::up());
    /// Shakes the local scale: start + punch · (1 − e) · sin(π n e) with n = max(1, round(vibrato ·
    /// duration)) half-waves, the backward ones scaled by `elasticity` (clamped to [0, 1]). It never
    /// passes start + punch and ends exactly on the start scale.
    static Tween PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    /// Eases a float from `getter()` (read when the tween begins) to `end`, handing every value to
    /// `setter`.
    static Tween Value(Delegate<float()> getter, Delegate<void(float)> setter, float end, float duration);
    /// An empty sequence (it completes on its first step unless something is appended).
    static Sequence MakeSequence();
    /// Kills every tween and sequence aimed at `target` (see `Tween::Kill`); a scene object or a
    /// component stands for its transform. Inner tweens of a sequence go with their sequence only.
    /// Returns how many were killed.
    static int Kill(const Object& target, bool complete = false);
};

}  // namespace platform
