/*
 * Carries the shared part of a character: a behaviour value with its change event, an optional
 * per-frame step, and helpers for diving, ray tests and layer weights. Control enters through
 * SwitchBehaviour, which stores and announces the value and leaves the reaction to overrides. The
 * frame callback then runs whatever step has been placed in the delegate. Dive is a routine that a
 * subclass awaits or starts, and it drives the animator through the same layer tween that
 * subclasses use.
 */
#include "game/world/CharacterBase.h"

#include <cstdint>
#include <memory>

#include "game/economy/ObjectPool.h"
#include "game/interact/InteractableBase.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/Tween.h"

KELMO_REGISTER_TYPE(CharacterBase)

using EBehaviour = GameDefines::EBehaviour;

void CharacterBase::Reflect(platform::TypeBuilder<CharacterBase>& t) {
    t.Field("_walkSpeed", &CharacterBase::_walkSpeed, platform::kSerialized);
    t.Field("_animator", &CharacterBase::_animator, platform::kSerialized);
}

void CharacterBase::OnWake() {
    _transform = platform::Ref<platform::Transform>(&transform());
}

void CharacterBase::OnFrame() {
    if (_behavourUpdate.IsCallable())
        _behavourUpdate();
}

void CharacterBase::SwitchBehaviour(EBehaviour behaviour, BehaviourParameters parameters) {
    (void)parameters;
    // Stored before the event is raised, so a listener that reads the behaviour back sees the new
    // one. An override that calls the base first does its own work after the listeners have run.
    _behaviour = behaviour;
    _OnBehaviourChanged.Raise(behaviour);
}

void CharacterBase::SetInteractable(platform::Ref<InteractableBase> interactable) {
    _currentInteractable = std::move(interactable);
}

platform::Routine CharacterBase::Dive(platform::Vector3 targetPosition,
                                      platform::Delegate<void()> onComplete) {
    TweenAnimatorLayerWeight(GameDefines::ANIMATOR_LOCOMOTION_LAYER, 0, 0.0f);
    TweenAnimatorLayerWeight(GameDefines::ANIMATOR_SWIM_LAYER, 1, 0.0f);
    if (_animator)
        _animator->SetTrigger(GameDefines::ANIM_DIVE_STRINGTOHASH);

    const platform::Ref<CharacterBase> self(this);
    // Shared with the step callback, so one dive attempts one splash.
    auto splashPlayed = std::make_shared<bool>(false);
    // The address of the shared flag is the delegate's key. The callback holds the flag alive, so
    // two dives under way at once cannot have the same key.
    const platform::Tween jump =
        platform::Tweens::Jump(transform(), targetPosition, DIVE_HEIGHT, 1, 0.75f)
            .WithEase(platform::Ease::Linear)
            .OnStep(platform::Delegate<void()>::Keyed(
                reinterpret_cast<std::uintptr_t>(splashPlayed.get()),
                [self, splashPlayed] {
                    if (*splashPlayed)
                        return;
                    const platform::Vector3 at = self->transform().position();
                    // Steps above the water leave the flag unset, so the test repeats through the
                    // rise and fall of the jump until one step is low enough.
                    if (at.y > GameDefines::WATER_LEVEL)
                        return;
                    if (platform::Ref<ObjectPool> pools = ObjectPool::_pInstance()) {
                        // A step can already be well below the surface when it is noticed, so the
                        // splash takes x and z from the character but its height from the water
                        // line, 0.2 above it.
                        pools->AllocateSplashFromPool(
                            platform::Vector3(at.x, GameDefines::WATER_LEVEL + 0.2f, at.z),
                            platform::Quaternion::identity());
                    }
                    *splashPlayed = true;
                },
                platform::Ref<platform::Object>(self)));
    co_await jump;
    // The delegate may be empty: a routine that awaits the dive can simply carry on afterwards.
    if (onComplete.IsCallable())
        onComplete();
}

bool CharacterBase::Raycast(platform::Vector3 position, platform::Vector3 direction, float length,
                            int layerMask) {
    return platform::Physics::CastRay(position, direction, length, layerMask);
}

bool CharacterBase::Raycast(platform::Vector3 position, platform::Vector3 direction, platform::RayHit& hit,
                            float length, int layerMask) {
    return platform::Physics::CastRay(position, direction, hit, length, layerMask);
}

void CharacterBase::TweenAnimatorLayerWeight(int layer, int targetWeight, float duration) {
    if (!_animator)
        return;
    const platform::Ref<platform::StateAnimator> animator = _animator;
    // The shift leaves the low eight bits for the layer, so layers 0 to 255 of one animator get
    // different keys. Instance 5 gives 1280, hence 1281 for layer 1 and 1282 for layer 2.
    const auto key =
        (static_cast<std::uint64_t>(animator.InstanceId()) << 8) ^ static_cast<std::uint64_t>(layer);
    platform::Tweens::Value(
        platform::Delegate<float()>::Keyed(
            key, [animator, layer] { return animator->LayerWeight(layer); },
            platform::Ref<platform::Object>(animator)),
        platform::Delegate<void(float)>::Keyed(
            key, [animator, layer](float weight) { animator->SetLayerWeight(layer, weight); },
            platform::Ref<platform::Object>(animator)),
        static_cast<float>(targetWeight), duration);
}
