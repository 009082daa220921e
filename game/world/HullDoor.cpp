/*
 * Runs a door slide as one tween sequence, restarted from two static events that wake subscribes
 * to and destroy unsubscribes from.
 */
#include "game/world/HullDoor.h"

#include "game/encounters/Merchant.h"
#include "game/interact/RodInteractable.h"
#include "platform/core/Delegate.h"

KELMO_REGISTER_TYPE(HullDoor)

void HullDoor::Reflect(platform::TypeBuilder<HullDoor>& t) {
    t.Field("_openXPosition", &HullDoor::_openXPosition, platform::kSerialized);
    t.Field("_duration", &HullDoor::_duration, platform::kSerialized);
}

void HullDoor::OnWake() {
    RodInteractable::_OnCatchFish().Subscribe(platform::Delegate<void()>(*this, &HullDoor::Open));
    Merchant::_OnPurchaseFish().Subscribe(platform::Delegate<void()>(*this, &HullDoor::Open));
}

void HullDoor::OnDestroy() {
    RodInteractable::_OnCatchFish().Unsubscribe(platform::Delegate<void()>(*this, &HullDoor::Open));
    Merchant::_OnPurchaseFish().Unsubscribe(platform::Delegate<void()>(*this, &HullDoor::Open));
}

void HullDoor::Open() {
    // Stopped first, so that two sequences never drive the same local x at once.
    _sequence.Kill(false);
    // With a _duration of 0.5 the run takes 0.5 + 1 + 0.5 = 2 seconds. A restart on a half-open
    // door still spends the full _duration on the shorter way, so it slides more slowly.
    _sequence = platform::Tweens::MakeSequence()
                    .Append(platform::Tweens::MoveAxis(transform(), platform::TweenAxis::X, _openXPosition,
                                                       _duration, platform::TweenSpace::Local))
                    .AppendWait(1.0f)
                    .Append(platform::Tweens::MoveAxis(transform(), platform::TweenAxis::X, 0.0f, _duration,
                                                       platform::TweenSpace::Local));
}
