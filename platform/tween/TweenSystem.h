#pragma once
// TweenSystem: the engine service behind `Tween` handles (see Tween.h for the rules). The engine
// owns it, installs it as the current one and runs `Step` in the tween phase of every frame.
//
// Tweens live in pooled records named by slot and generation: a finished record is reused and its
// generation bumped, so old handles go stale, and a warm frame that makes and kills tweens
// allocates nothing (a value tween's keyed delegates allocate when they are made, not here).

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {

class Transform;

class TweenSystem {
public:
    TweenSystem() = default;
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The installed service, or null (no engine runs).
    static TweenSystem* TryCurrent() noexcept;
    static void Install(TweenSystem* system) noexcept;

    /// The tween phase: steps every tween alive when it starts.
    void Step();

    /// Tweens and sequences that are running or waiting for their first step (inner tweens excluded).
    std::size_t activeCount() const;

private:
    friend class Tween;
    friend class Sequence;
    friend class Tweens;

    enum class Kind : std::uint8_t { Move, MoveAxis, Jump, Rotate, LookAt, PunchScale, Value, Sequence };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct Entry {
        std::uint32_t index = kNone;  // kNone: a wait
        std::uint32_t generation = 0;
        double offset = 0.0;
        double span = 0.0;
    };

    struct Record {
        std::uint32_t generation = 1;
        bool alive = false;
        bool begun = false;
        bool atEnd = false;  // an inner tween has reached its end going forward
        bool unscaled = false;
        Kind kind = Kind::Move;
        TweenSpace space = TweenSpace::World;
        TweenAxis axis = TweenAxis::X;
        Ease ease = Ease::OutQuad;
        LoopMode loopMode = LoopMode::Restart;
        int loops = 1;
        int jumps = 1;
        int vibrato = 10;
        float power = 0.0f;
        float elasticity = 1.0f;
        float startValue = 0.0f;
        float endValue = 0.0f;
        Vector3 start;
        Vector3 end;
        Vector3 extra;  // the punch, the look-at up
        Quaternion startRotation;
        Quaternion endRotation;
        double duration = 0.0;
        double elapsed = 0.0;
        Ref<Transform> transform;
        Ref<Object> target;
        Delegate<void()> onStep;
        Delegate<void()> onComplete;
        Delegate<float()> getter;
        Delegate<void(float)> setter;
        CompletionSignal signal;
        std::uint32_t parent = kNone;
        // Sequences.
        std::vector<Entry> entries;
        int round = 0;
        double timeInRound = 0.0;
        double local = 0.0;
    };

    Record* Find(std::uint32_t index, std::uint32_t generation);
    Record* Find(const Tween& tween) { return Find(tween.index_, tween.generation_); }
    Tween Handle(std::uint32_t index) const { return Tween(index, records_[index].generation); }

    /// A new record of `kind`, queued to step from the next tween phase (or this one, outside it).
    std::uint32_t Create(Kind kind, double duration);
    Tween MakeTransformTween(Kind kind, Transform& target, double duration);

    void Advance(std::uint32_t index, double dt);
    void AdvanceSequence(std::uint32_t index, double dt);
    /// Moves a sequence's children to `to` on its timeline, in timeline order (reverse order when
    /// going back).
    void Seek(std::uint32_t index, double to);
    /// Places an inner tween at `elapsed` within its span; one that has not begun begins only
    /// when `reached` (the sequence moving forward has come to it).
    void PlaceInner(std::uint32_t index, double elapsed, bool reached);

    /// False (and the tween killed silently) when its target or a callback owner is dead.
    bool CheckAlive(std::uint32_t index);
    /// Reads the start values; false when that threw (the tween is then killed).
    bool Begin(std::uint32_t index);
    /// Applies the value at the record's elapsed time; false when the setter threw (killed).
    bool ApplyElapsed(std::uint32_t index);
    void ApplyProgress(Record& record, double progress, bool exact);
    /// Calls a callback of the tween, guarded: false when it threw (and the tween was killed) or
    /// when it killed the tween itself.
    bool Call(std::uint32_t index, const Delegate<void()>& callback);
    /// Lands on the end, calls OnComplete and completes the signal, then releases.
    void Finish(std::uint32_t index);
    void Kill(std::uint32_t index, bool complete);
    void Release(std::uint32_t index);
    double Total(const Record& record) const;
    bool IsGone(std::uint32_t index, std::uint32_t generation) const {
        return records_[index].generation != generation;
    }

    std::deque<Record> records_;  // a deque: records stay in place while callbacks make others
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> pendingFree_;  // released during the phase; reused after it
    std::vector<Entry> active_;               // top-level tweens in the order made
    bool stepping_ = false;
};

}  // namespace platform
