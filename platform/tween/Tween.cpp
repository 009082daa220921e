/*
 * Implements the tween handles, the sequences and the functions that make tweens, all on top of
 * records kept by the current TweenSystem. A handle carries an index and a generation and looks
 * its record up again on every call, so a call on a handle without a record changes nothing.
 * Makers check their arguments, create a record and then fill in what its kind needs. The chaining
 * methods adjust that record afterwards and return the same handle.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

namespace {
bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// An end value that is not a number would spread through everything the tween writes.
bool RefuseEnd(bool finite) {
    if (!finite)
        Log::Error("A tween's end value is not a finite number; no tween was made.");
    return !finite;
}

/// What a tween aimed at `object` counts as aimed at: the transform of a scene object or component.
Ref<Object> KillTarget(const Object* object) {
    if (!object)
        return {};
    if (const auto* sceneObject = dynamic_cast<const SceneObject*>(object))
        return Ref<Object>(sceneObject->transform());
    if (const auto* component = dynamic_cast<const Component*>(object)) {
        if (component->isAttached())
            return Ref<Object>(component->transform());
    }
    return Ref<Object>(object);
}

TweenSystem* System() {
    return TweenSystem::TryCurrent();
}

// One shared signal, killed on first use and kept for the rest of the program, so a handle without
// a record can still return a valid reference.
const CompletionSignal& KilledSignal() {
    static CompletionSignal killed = [] {
        CompletionSignal s;
        s.Kill();
        return s;
    }();
    return killed;
}
}  // namespace

// ---- handles ----------------------------------------------------------------------------------

bool Tween::isActive() const {
    TweenSystem* system = System();
    return system && system->Find(*this);
}

// The lookup must come first: the system's Kill takes only the index, which by itself cannot tell
// this tween from another generation in the same place.
void Tween::Kill(bool complete) const {
    if (TweenSystem* system = System(); system && system->Find(*this))
        system->Kill(index_, complete);
}

Tween Tween::WithEase(Ease ease) const {
    if (TweenSystem* system = System()) {
        if (auto* r = system->Find(*this))
            r->ease = ease;
    }
    return *this;
}

// Any negative count means endless and is stored as -1, while 0 is raised to 1 round. A refused
// call logs an error and leaves both the count and the mode as they were.
Tween Tween::Repeat(int count, LoopMode mode) const {
    if (TweenSystem* system = System()) {
        if (auto* r = system->Find(*this)) {
            // Append refuses endless tweens, and this test closes the other way in, by making a
            // tween endless after it was appended.
            if (count < 0 && r->parent != TweenSystem::kNone) {
                Log::Error("A tween inside a sequence cannot repeat endlessly.");
                return *this;
            }
            if (r->parent != TweenSystem::kNone && system->records_[r->parent].begun) {
                Log::Error("A tween inside a sequence that has begun cannot change its rounds.");
                return *this;
            }
            r->loops = count < 0 ? -1 : std::max(1, count);
            r->loopMode = mode;
        }
    }
    return *this;
}

Tween Tween::OnStep(Delegate<void()> callback) const {
    if (TweenSystem* system = System()) {
        if (auto* r = system->Find(*this))
            r->onStep = std::move(callback);
    }
    return *this;
}

Tween Tween::OnComplete(Delegate<void()> callback) const {
    if (TweenSystem* system = System()) {
        if (auto* r = system->Find(*this))
            r->onComplete = std::move(callback);
    }
    return *this;
}

Tween Tween::UseUnscaledTime(bool unscaled) const {
    if (TweenSystem* system = System()) {
        if (auto* r = system->Find(*this))
            r->unscaled = unscaled;
    }
    return *this;
}

Tween Tween::WithTarget(const Ref<Object>& target) const {
    if (TweenSystem* system = System()) {
        // Only a reference that is set and still alive can be resolved to a transform; an unset or
        // dead one is stored as given.
        if (auto* r = system->Find(*this))
            r->target = target.IsSet() && target ? KillTarget(target.Get()) : target;
    }
    return *this;
}

Tween::operator const CompletionSignal&() const {
    if (TweenSystem* system = System()) {
        if (auto* r = system->Find(*this))
            return r->signal;
    }
    return KilledSignal();
}

// ---- sequences --------------------------------------------------------------------------------

Sequence Sequence::Append(const Tween& tween) const {
    TweenSystem* system = System();
    if (!system)
        return *this;
    auto* sequence = system->Find(*this);
    auto* inner = system->Find(tween);
    if (!sequence || !inner) {
        Log::Error("Only an active tween can be appended to an active sequence.");
        return *this;
    }
    // Refusing sequences as entries keeps the nesting one level deep and also stops a sequence
    // from being appended to itself.
    if (sequence->begun || inner->begun || inner->parent != TweenSystem::kNone ||
        inner->kind == TweenSystem::Kind::Sequence || inner->loops < 0) {
        Log::Error(
            "A sequence takes only tweens that have not begun, are in no other sequence, are not "
            "sequences and end; and only before its first step.");
        return *this;
    }
    // From here on the tween belongs to the sequence: Repeat applies the stricter rules to it, and
    // Tweens::Kill no longer picks it on its own.
    inner->parent = index_;
    sequence->entries.push_back({tween.index_, tween.generation_, 0.0, 0.0});
    return *this;
}

Sequence Sequence::AppendWait(float seconds) const {
    TweenSystem* system = System();
    if (!system)
        return *this;
    auto* sequence = system->Find(*this);
    if (!sequence || sequence->begun) {
        Log::Error("A wait can be appended only to an active sequence before its first step.");
        return *this;
    }
    double span = detail::SecondsFromFloat(seconds);
    // A bad wait is still appended with a length of 0, so the chain goes on. NaN needs its own
    // test because it compares false with 0.
    if (std::isnan(span) || span < 0.0) {
        Log::Warning("A sequence's wait is negative or not a number; it lasts 0 seconds.");
        span = 0.0;
    }
    // kNone in place of a tween index marks the entry as a wait, and the last field holds its
    // length in seconds.
    sequence->entries.push_back({TweenSystem::kNone, 0, 0.0, span});
    return *this;
}

// ---- makers -----------------------------------------------------------------------------------

namespace {
// Makers log when there is no system, unlike the handle methods, which use System and stay silent.
TweenSystem* MakerSystem() {
    TweenSystem* system = System();
    if (!system)
        Log::Error("No tween can be made while no engine runs.");
    return system;
}
}  // namespace

Tween Tweens::Move(Transform& target, Vector3 end, float duration, TweenSpace space) {
    TweenSystem* system = MakerSystem();
    if (!system || RefuseEnd(IsFinite(end)))
        return {};
    Tween tween =
        system->MakeTransformTween(TweenSystem::Kind::Move, target, detail::SecondsFromFloat(duration));
    // The record was created just above, so the lookup is used without a null check. The other
    // transform makers rely on the same thing.
    auto* r = system->Find(tween);
    r->end = end;
    r->space = space;
    return tween;
}

Tween Tweens::MoveAxis(Transform& target, TweenAxis axis, float end, float duration, TweenSpace space) {
    TweenSystem* system = MakerSystem();
    if (!system || RefuseEnd(std::isfinite(end)))
        return {};
    Tween tween =
        system->MakeTransformTween(TweenSystem::Kind::MoveAxis, target, detail::SecondsFromFloat(duration));
    auto* r = system->Find(tween);
    r->axis = axis;
    // The single coordinate goes into endValue, not into the vector end that Move fills.
    r->endValue = end;
    r->space = space;
    return tween;
}

Tween Tweens::Jump(Transform& target, Vector3 end, float power, int jumps, float duration, TweenSpace space) {
    TweenSystem* system = MakerSystem();
    if (!system || RefuseEnd(IsFinite(end)))
        return {};
    Tween tween =
        system->MakeTransformTween(TweenSystem::Kind::Jump, target, detail::SecondsFromFloat(duration));
    auto* r = system->Find(tween);
    r->end = end;
    r->power = power;
    // Zero or negative counts become one jump.
    r->jumps = std::max(1, jumps);
    r->space = space;
    return tween;
}

Tween Tweens::Rotate(Transform& target, Quaternion end, float duration, TweenSpace space) {
    TweenSystem* system = MakerSystem();
    if (!system || RefuseEnd(IsFinite(end)))
        return {};
    Tween tween =
        system->MakeTransformTween(TweenSystem::Kind::Rotate, target, detail::SecondsFromFloat(duration));
    auto* r = system->Find(tween);
    // The finite check says nothing about length, so the rotation is brought to unit length here:
    // (0, 0, 0, 2) is stored as (0, 0, 0, 1).
    r->endRotation = end.normalized();
    r->space = space;
    return tween;
}

Tween Tweens::LookAt(Transform& target, Vector3 point, float duration, Vector3 up) {
    TweenSystem* system = MakerSystem();
    if (!system || RefuseEnd(IsFinite(point)))
        return {};
    Tween tween =
        system->MakeTransformTween(TweenSystem::Kind::LookAt, target, detail::SecondsFromFloat(duration));
    auto* r = system->Find(tween);
    // The point to look at is kept as the end value and the up direction in extra; no space is
    // set.
    r->end = point;
    r->extra = up;
    return tween;
}

Tween Tweens::PunchScale(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    TweenSystem* system = MakerSystem();
    if (!system || RefuseEnd(IsFinite(punch)))
        return {};
    Tween tween =
        system->MakeTransformTween(TweenSystem::Kind::PunchScale, target, detail::SecondsFromFloat(duration));
    auto* r = system->Find(tween);
    // The punch goes into extra, and end is not set.
    r->extra = punch;
    r->vibrato = vibrato;
    // NaN is tested first because std::clamp would let it through. It becomes 1, as does 1.5,
    // while -0.2 becomes 0.
    r->elasticity = std::isnan(elasticity) ? 1.0f : std::clamp(elasticity, 0.0f, 1.0f);
    r->space = TweenSpace::Local;
    return tween;
}

// Tweens a number reached through two delegates instead of a transform. No target is given here,
// so WithTarget has to supply one before Tweens::Kill can match the tween by object.
Tween Tweens::Value(Delegate<float()> getter, Delegate<void(float)> setter, float end, float duration) {
    TweenSystem* system = MakerSystem();
    if (!system || RefuseEnd(std::isfinite(end)))
        return {};
    // Checked before Create, so a refusal leaves no record behind.
    if (!getter || !setter) {
        Log::Error("A value tween needs both a getter and a setter; no tween was made.");
        return {};
    }
    const std::uint32_t index = system->Create(TweenSystem::Kind::Value, detail::SecondsFromFloat(duration));
    auto& r = system->records_[index];
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.endValue = end;
    return system->Handle(index);
}

Sequence Tweens::MakeSequence() {
    TweenSystem* system = MakerSystem();
    if (!system)
        return {};
    // The duration starts at 0, and the entries are added later through Append and AppendWait.
    return Sequence(system->Handle(system->Create(TweenSystem::Kind::Sequence, 0.0)));
}

// Returns how many tweens it killed. A sequence that matches counts once, and the tweens inside it
// are neither matched nor counted.
int Tweens::Kill(const Object& target, bool complete) {
    TweenSystem* system = System();
    if (!system)
        return 0;
    const Ref<Object> aim = KillTarget(&target);
    int killed = 0;
    // By index: completing callbacks may make tweens, which append to the list.
    for (std::size_t i = 0; i < system->active_.size(); ++i) {
        // A copy, since a completing callback may append to the list and move its storage. The
        // size is read again each round, so matching tweens added by such a callback are killed as
        // well.
        const TweenSystem::Entry entry = system->active_[i];
        auto* r = system->Find(entry.index, entry.generation);
        // An entry may have lost its record by now, for instance through an earlier callback, and
        // is then skipped.
        if (!r || r->parent != TweenSystem::kNone || !(r->target == aim))
            continue;
        system->Kill(entry.index, complete);
        ++killed;
    }
    return killed;
}

}  // namespace platform
