/*
 * Steps eased values frame by frame and reports their ends to callbacks and awaiting routines.
 * Step hands each live top-level entry to Advance, which begins the record once, adds the time,
 * applies the value, calls OnStep and finally runs Finish. A sequence instead moves a play head:
 * AdvanceSequence cuts the time into rounds, Seek maps the head onto the children, and PlaceInner
 * puts each child at its own elapsed time. User code can run inside these calls and end the very
 * tween being stepped, so callers note the generation first and stop when IsGone or a false result
 * says the record was released.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
// Not owned: Install only stores the pointer, so whoever installs a system must install another or
// null before destroying it.
TweenSystem* g_installed = nullptr;

// Ends are reached within this much time, so that sums of frame steps land where meant.
constexpr double kTolerance = 1e-6;

// Runs user code so that no exception leaves the tween phase. A caught exception is rethrown
// inside the host's Guard with `context`; when no host is current it is dropped. False means only
// that `fn` threw: the caller still has to check whether `fn` killed the tween.
template <class F>
bool Guarded(const Object* context, F&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (SceneHost* host = SceneHost::TryCurrent())
            host->Guard(context, [&] { std::rethrow_exception(error); });
        return false;
    }
}

// Not clamped, so an eased t outside 0 to 1 goes past the ends. Rounding can make the result at t
// = 1 differ slightly from b, which is why exact ends bypass it.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

TweenSystem::~TweenSystem() {
    // Waiting routines resume as after a kill; no callback runs.
    for (Record& record : records_)
        record.signal.Kill();
}

TweenSystem* TweenSystem::TryCurrent() noexcept {
    return g_installed;
}

void TweenSystem::Install(TweenSystem* system) noexcept {
    g_installed = system;
}

// Filters instead of returning the size of active_, because entries of tweens killed or taken into
// a sequence since the last phase stay in the list until the next Step prunes them.
std::size_t TweenSystem::activeCount() const {
    std::size_t count = 0;
    for (const Entry& entry : active_) {
        const Record& record = records_[entry.index];
        if (record.generation == entry.generation && record.alive && record.parent == kNone)
            ++count;
    }
    return count;
}

TweenSystem::Record* TweenSystem::Find(std::uint32_t index, std::uint32_t generation) {
    // An inactive handle carries index 0xFFFFFFFF and is turned away here.
    if (index >= records_.size())
        return nullptr;
    Record& record = records_[index];
    return record.alive && record.generation == generation ? &record : nullptr;
}

std::uint32_t TweenSystem::Create(Kind kind, double duration) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    // A reused slot still holds the previous tween's settings, so each one is put back to its
    // default. Callbacks, references and the signal were already cleared by Release, and the
    // generation must stay as Release left it or old handles would match again.
    r.alive = true;
    r.begun = false;
    r.atEnd = false;
    r.unscaled = false;
    r.kind = kind;
    r.space = TweenSpace::World;
    r.axis = TweenAxis::X;
    r.ease = Ease::OutQuad;
    r.loopMode = LoopMode::Restart;
    r.loops = 1;
    r.jumps = 1;
    r.vibrato = 10;
    r.power = 0.0f;
    r.elasticity = 1.0f;
    r.startValue = r.endValue = 0.0f;
    r.start = r.end = r.extra = Vector3();
    r.startRotation = r.endRotation = Quaternion::identity();
    // NaN needs its own test, since NaN < 0 is false and would otherwise reach the duration.
    if (std::isnan(duration) || duration < 0.0) {
        Log::Warning("A tween's duration is negative or not a number; the tween runs with duration 0.");
        duration = 0.0;
    }
    r.duration = duration;
    r.elapsed = 0.0;
    r.parent = kNone;
    r.entries.clear();
    r.round = 0;
    r.timeInRound = 0.0;
    r.local = 0.0;
    active_.push_back({index, r.generation, 0.0, 0.0});
    return index;
}

Tween TweenSystem::MakeTransformTween(Kind kind, Transform& target, double duration) {
    const std::uint32_t index = Create(kind, duration);
    Record& r = records_[index];
    // `transform` is what the steps read and write, while `target` is what the tween counts as
    // aimed at. They start out as the same object, and CheckAlive watches both.
    r.transform = Ref<Transform>(target);
    r.target = Ref<Object>(target);
    return Handle(index);
}

// Time for all rounds together: 2 s played 3 times gives 6. Infinity for an endless tween makes
// each "reached the end" comparison false without a special case.
double TweenSystem::Total(const Record& r) const {
    if (r.loops < 0)
        return std::numeric_limits<double>::infinity();
    return r.duration * r.loops;
}

void TweenSystem::Step() {
    const TimeState& time = Time::State();
    const double scaled = time.deltaTime;
    const double unscaled = time.unscaledDeltaTime;
    stepping_ = true;
    // By index over the count at the start: tweens made by callbacks step from the next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a callback that makes a tween appends to active_ and may reallocate it.
        const Entry entry = active_[i];
        Record* record = Find(entry.index, entry.generation);
        if (!record || record->parent != kNone)
            continue;
        Advance(entry.index, record->unscaled ? unscaled : scaled);
    }
    stepping_ = false;
    // Runs after the loop so that the indices it walks stay fixed. Erasing keeps the order of the
    // rest, so tweens go on stepping in the order they were made.
    std::erase_if(active_, [this](const Entry& e) {
        const Record& r = records_[e.index];
        return r.generation != e.generation || !r.alive || r.parent != kNone;
    });
    free_.insert(free_.end(), pendingFree_.begin(), pendingFree_.end());
    pendingFree_.clear();
}

bool TweenSystem::CheckAlive(std::uint32_t index) {
    const Record& r = records_[index];
    const bool dead = r.target.IsDead() || r.transform.IsDead() || r.onStep.IsOwnerDead() ||
                      r.onComplete.IsOwnerDead() || r.getter.IsOwnerDead() || r.setter.IsOwnerDead();
    if (dead)
        Kill(index, false);
    return !dead;
}

// Must run once per tween, before the first value is applied. The transform kinds read through the
// target, which therefore has to be alive here.
bool TweenSystem::Begin(std::uint32_t index) {
    Record& r = records_[index];
    r.begun = true;
    Transform* t = r.transform.Get();
    const bool world = r.space == TweenSpace::World;
    switch (r.kind) {
        case Kind::Move:
        case Kind::Jump:
            r.start = world ? t->position() : t->localPosition();
            break;
        case Kind::MoveAxis: {
            const Vector3 p = world ? t->position() : t->localPosition();
            r.startValue = p[static_cast<int>(r.axis)];
            break;
        }
        case Kind::Rotate:
            r.startRotation = world ? t->rotation() : t->localRotation();
            break;
        case Kind::LookAt: {
            r.startRotation = t->rotation();
            const Vector3 direction = r.end - t->position();
            // Looking at the point where it stands leaves the rotation as it is.
            r.endRotation = direction.magnitudeSquared() < 1e-10f ? r.startRotation
                                                                  : Quaternion::LookAlong(direction, r.extra);
            break;
        }
        case Kind::PunchScale:
            r.start = t->localScale();
            break;
        case Kind::Value: {
            // A copy, because the getter may kill its own tween, and Release would clear the
            // stored delegate while it is still running.
            const Delegate<float()> getter = r.getter;
            const std::uint32_t generation = r.generation;
            float value = 0.0f;
            if (!Guarded(nullptr, [&] { value = getter(); })) {
                if (!IsGone(index, generation))
                    Kill(index, false);
                return false;
            }
            // The getter can return normally and still have killed the tween; its value must not
            // be written into a released record.
            if (IsGone(index, generation))
                return false;
            records_[index].startValue = value;
            break;
        }
        case Kind::Sequence: {
            double offset = 0.0;
            // Lays the children end to end. Spans are taken now, so rounds added to a child after
            // it was appended still count; a wait keeps the span it was given. A 1 s tween played
            // twice, a 0.5 s wait and a 1 s tween get offsets 0, 2 and 2.5, and the sequence lasts
            // 3.5 s.
            for (Entry& e : r.entries) {
                if (e.index != kNone) {
                    if (const Record* inner = Find(e.index, e.generation))
                        e.span = Total(*inner);
                }
                e.offset = offset;
                offset += e.span;
            }
            r.duration = offset;
            break;
        }
    }
    return true;
}

// Writes the value for `progress`, which runs from 0 to 1 within one round. `exact` says the time
// stands on a round boundary, so the stored start or end is written as it is, without easing or
// interpolation rounding.
void TweenSystem::ApplyProgress(Record& r, double progress, bool exact) {
    const bool atEnd = exact && progress >= 1.0;
    const bool atStart = exact && progress <= 0.0;
    const float e = ApplyEase(r.ease, static_cast<float>(progress));
    Transform* t = r.transform.Get();
    const bool world = r.space == TweenSpace::World;
    auto setPosition = [&](Vector3 p) {
        if (world)
            t->SetPosition(p);
        else
            t->SetLocalPosition(p);
    };
    auto setRotation = [&](Quaternion q) {
        if (world)
            t->SetRotation(q);
        else
            t->SetLocalRotation(q);
    };
    switch (r.kind) {
        case Kind::Move:
            setPosition(atEnd ? r.end : atStart ? r.start : Vector3::LerpUnclamped(r.start, r.end, e));
            break;
        case Kind::MoveAxis: {
            // Reads the position afresh on each step, so that another tween or script can move the
            // other two coordinates meanwhile.
            Vector3 p = world ? t->position() : t->localPosition();
            p[static_cast<int>(r.axis)] = atEnd     ? r.endValue
                                          : atStart ? r.startValue
                                                    : Lerp(r.startValue, r.endValue, e);
            setPosition(p);
            break;
        }
        case Kind::Jump: {
            if (atEnd || atStart) {
                setPosition(atEnd ? r.end : r.start);
                break;
            }
            // The whole part of `arcs` is the jump being made, the fraction f the way through it.
            // With 2 jumps and e = 0.25, arcs and f are 0.5 and the height is power · 4 · 0.25 =
            // power, the top of the first arc.
            const float arcs = e * static_cast<float>(r.jumps);
            const float f = arcs - std::floor(arcs);
            const float height = r.power * 4.0f * f * (1.0f - f);
            setPosition(Vector3::LerpUnclamped(r.start, r.end, e) + Vector3::up() * height);
            break;
        }
        case Kind::Rotate:
        case Kind::LookAt:
            setRotation(atEnd     ? r.endRotation
                        : atStart ? r.startRotation
                                  : Quaternion::SlerpUnclamped(r.startRotation, r.endRotation, e));
            break;
        case Kind::PunchScale: {
            if (atEnd || atStart) {
                t->SetLocalScale(r.start);
                break;
            }
            // Vibrato 10 over 0.5 s gives 5 half-waves. At e = 0.1 the sine is 1 and the offset
            // 0.9 of the punch; at e = 0.3 it is −1, so with elasticity 0.5 the offset is −0.35 of
            // the punch.
            const int halfWaves = std::max(1, static_cast<int>(std::lround(r.vibrato * r.duration)));
            float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(halfWaves) * e);
            if (wave < 0.0f)
                wave *= r.elasticity;
            t->SetLocalScale(r.start + r.extra * ((1.0f - e) * wave));
            break;
        }
        // A value tween goes through its setter in ApplyElapsed, and a sequence has no value of
        // its own.
        case Kind::Value:
        case Kind::Sequence:
            break;
    }
}

// Turns time over all rounds into progress within one. With a duration of 1 s, 1.25 s is round 1
// at t = 0.25: progress 0.25 when restarting, 0.75 when a yoyo plays it backwards.
bool TweenSystem::ApplyElapsed(std::uint32_t index) {
    Record& r = records_[index];
    const double total = Total(r);
    const bool final = r.elapsed >= total - kTolerance;
    double progress = 1.0;
    bool exact = final;
    if (final) {
        // Finite by construction: an even number of yoyo rounds ends where it started.
        progress = (r.loopMode == LoopMode::Yoyo && r.loops % 2 == 0) ? 0.0 : 1.0;
    } else if (r.duration > kTolerance) {
        double rounds = r.elapsed / r.duration;
        // The tolerance counts a time just short of a boundary as the next round. That makes t
        // slightly negative, so it is clamped to 0 and marked exact: a yoyo then lands precisely
        // on its turning point.
        double round = std::floor(rounds + kTolerance / r.duration);
        double t = (r.elapsed - round * r.duration) / r.duration;
        if (t < 0.0)
            t = 0.0;
        const bool backwards = r.loopMode == LoopMode::Yoyo && std::fmod(round, 2.0) == 1.0;
        progress = backwards ? 1.0 - t : t;
        exact = t <= 0.0;
    }
    if (r.kind != Kind::Value) {
        ApplyProgress(r, progress, exact);
        return true;
    }
    const float value = (exact && progress >= 1.0) ? r.endValue
                        : (exact && progress <= 0.0)
                            ? r.startValue
                            : Lerp(r.startValue, r.endValue, ApplyEase(r.ease, static_cast<float>(progress)));
    const Delegate<void(float)> setter = r.setter;
    const std::uint32_t generation = r.generation;
    if (!Guarded(nullptr, [&] { setter(value); })) {
        if (!IsGone(index, generation))
            Kill(index, false);
        return false;
    }
    return !IsGone(index, generation);
}

// True means the tween is still there and the caller may go on; a missing callback counts as
// success.
bool TweenSystem::Call(std::uint32_t index, const Delegate<void()>& callback) {
    if (!callback)
        return true;
    // A copy: the callback may kill its own tween, which clears the stored one.
    const Delegate<void()> call = callback;
    const std::uint32_t generation = records_[index].generation;
    const Object* context = records_[index].transform.Get();
    if (!Guarded(context, [&] { call(); })) {
        if (!IsGone(index, generation))
            Kill(index, false);
        return false;
    }
    return !IsGone(index, generation);
}

void TweenSystem::Advance(std::uint32_t index, double dt) {
    if (!CheckAlive(index))
        return;
    if (records_[index].kind == Kind::Sequence) {
        AdvanceSequence(index, dt);
        return;
    }
    // The first step begins the tween and also spends its dt, so the first value applied is
    // already one frame along.
    if (!records_[index].begun && !Begin(index))
        return;
    Record& r = records_[index];
    r.elapsed += dt;
    const double total = Total(r);
    const bool done = r.elapsed >= total - kTolerance;
    // Snapped to the total, so that overshoot from a long frame does not reach the value.
    if (done)
        r.elapsed = total;
    if (!ApplyElapsed(index) || !Call(index, records_[index].onStep))
        return;
    if (done) {
        Finish(index);
    } else if (r.loops < 0 && r.duration > kTolerance) {
        // Endless: keep the elapsed time small (whole yoyo pairs) so its precision never decays.
        const double pair = 2.0 * r.duration;
        // Removing whole pairs keeps the parity of the round, and with it the yoyo direction: with
        // a duration of 1 s, 2.5 becomes 0.5, still a forward round.
        if (r.elapsed >= pair)
            r.elapsed -= pair * std::floor(r.elapsed / pair);
    }
}

// Only the sequence's own clock counts for its children, since Step skips them and chooses scaled
// or unscaled time for top-level entries.
void TweenSystem::AdvanceSequence(std::uint32_t index, double dt) {
    const std::uint32_t generation = records_[index].generation;
    if (!records_[index].begun && !Begin(index))
        return;
    Record& r = records_[index];
    const double d = r.duration;
    const bool endless = r.loops < 0;
    bool done = false;
    // Maps time within the round to the timeline: 0.25 s into a backward round of a 1 s sequence
    // is 0.75.
    auto position = [&r, d](double timeInRound) {
        return (r.loopMode == LoopMode::Yoyo && r.round % 2 == 1) ? d - timeInRound : timeInRound;
    };
    // With no length to play, the loop below would never use up the time, so the children are
    // placed once per step instead. An empty sequence ends here on its first step.
    if (d <= kTolerance) {
        Seek(index, d);
        done = !endless;
    } else {
        double remaining = dt;
        // One long frame may cross several rounds. With d = 1, 0.7 s already played and dt = 0.6,
        // the round closes after 0.3 s and the remaining 0.3 s goes to the next. Each round is
        // taken to its very end first, so no child's end is skipped.
        while (true) {
            const double room = d - r.timeInRound;
            if (remaining < room - kTolerance) {
                r.timeInRound += remaining;
                Seek(index, position(r.timeInRound));
                break;
            }
            remaining -= room;
            r.timeInRound = d;
            Seek(index, position(d));
            if (IsGone(index, generation))
                return;
            if (!endless && r.round + 1 >= r.loops) {
                done = true;
                break;
            }
            ++r.round;
            r.timeInRound = 0.0;
            Seek(index, position(0.0));  // a restart rewinds; a yoyo turns where it stands
            if (IsGone(index, generation))
                return;
            // Only the parity matters to an endless sequence, and wrapping keeps the counter from
            // overflowing.
            if (endless)
                r.round %= 2;
            if (remaining <= kTolerance)
                break;
        }
    }
    if (IsGone(index, generation) || !Call(index, records_[index].onStep))
        return;
    if (done)
        Finish(index);
}

void TweenSystem::Seek(std::uint32_t index, double to) {
    const std::uint32_t generation = records_[index].generation;
    const bool forward = to >= records_[index].local;
    records_[index].local = to;
    const std::size_t count = records_[index].entries.size();
    for (std::size_t k = 0; k < count; ++k) {
        // When going back, later children are placed first, so if several move the same object,
        // the earliest one writes last and its start value stands.
        const std::size_t i = forward ? k : count - 1 - k;
        const Entry e = records_[index].entries[i];
        if (e.index == kNone || !Find(e.index, e.generation))
            continue;
        // A child at offset 1 with span 2 is placed at 1.5 when the head is at 2.5. A child passed
        // entirely in one move is still begun and placed at its span, so the next one reads its
        // start value from where this one landed.
        PlaceInner(e.index, std::clamp(to - e.offset, 0.0, e.span), forward && to >= e.offset - kTolerance);
        if (IsGone(index, generation))
            return;
    }
}

void TweenSystem::PlaceInner(std::uint32_t index, double elapsed, bool reached) {
    if (!CheckAlive(index))
        return;
    Record* r = &records_[index];
    if (!r->begun) {
        // Only the sequence reaching it begins an inner tween; going back never does.
        if (!reached)
            return;
        if (!Begin(index))
            return;
        // The play head is outside this child or has not moved, so nothing is written and OnStep
        // stays quiet. Without this, finished children would keep overwriting the values of the
        // one now playing.
        r = &records_[index];
    } else if (elapsed == r->elapsed) {
        return;
    }
    const bool forward = elapsed >= r->elapsed;
    r->elapsed = elapsed;
    const double total = Total(*r);
    const bool atEnd = elapsed >= total - kTolerance;
    if (!ApplyElapsed(index) || !Call(index, records_[index].onStep))
        return;
    // `atEnd` lets OnComplete run once per forward arrival. Moving back off the end clears it, so
    // a child in a repeated sequence reports its end again in the next forward round.
    Record& inner = records_[index];
    if (!atEnd) {
        inner.atEnd = false;
        return;
    }
    if (!forward || inner.atEnd)
        return;
    inner.atEnd = true;
    if (!Call(index, inner.onComplete))
        return;
    records_[index].signal.Complete();
}

// The callback runs while the tween is still alive; if it throws or kills the tween, the record is
// already released and nothing more may be done. The signal has to be completed before Release,
// which kills and replaces it.
void TweenSystem::Finish(std::uint32_t index) {
    if (!Call(index, records_[index].onComplete))
        return;
    records_[index].signal.Complete();
    Release(index);
}

void TweenSystem::Kill(std::uint32_t index, bool complete) {
    Record& r = records_[index];
    if (!r.alive)
        return;
    if (!complete) {
        r.signal.Kill();
        Release(index);
        return;
    }
    // Completing begins the tween first if needed, because landing can depend on the start values,
    // as with an even number of yoyo rounds. The tween's own OnStep is not called, though children
    // moved by Seek get their callbacks.
    const std::uint32_t generation = r.generation;
    if (!r.begun && !Begin(index))
        return;
    Record& begun = records_[index];
    // An endless tween completes as if its current round were its last forward one.
    if (begun.loops < 0) {
        begun.loops = 1;
        begun.round = 0;
    }
    if (begun.kind == Kind::Sequence) {
        // Two yoyo rounds make the last round index 1, a backward one, so the sequence lands at 0
        // instead of its duration.
        begun.round = begun.loops - 1;
        const bool backwards = begun.loopMode == LoopMode::Yoyo && begun.round % 2 == 1;
        Seek(index, backwards ? 0.0 : begun.duration);
    } else {
        begun.elapsed = Total(begun);
        if (!ApplyElapsed(index))
            return;
    }
    if (IsGone(index, generation))
        return;
    Finish(index);
}

void TweenSystem::Release(std::uint32_t index) {
    Record& r = records_[index];
    if (!r.alive)
        return;
    // Marked dead and given a new generation before anything else, so handles are stale and a
    // repeated Release returns at once.
    r.alive = false;
    ++r.generation;
    r.signal.Kill();
    r.signal = CompletionSignal();
    r.onStep = {};
    r.onComplete = {};
    r.getter = {};
    r.setter = {};
    r.transform.Reset();
    r.target.Reset();
    // Inner tweens go with their sequence.
    for (std::size_t i = 0; i < r.entries.size(); ++i) {
        const Entry e = records_[index].entries[i];
        if (e.index != kNone && Find(e.index, e.generation)) {
            records_[e.index].signal.Kill();
            Release(e.index);
        }
    }
    records_[index].entries.clear();
    // During the phase the slot is held back, so a tween made by a callback cannot take over a
    // record that code further up the stack still refers to.
    if (stepping_)
        pendingFree_.push_back(index);
    else
        free_.push_back(index);
}

}  // namespace platform
