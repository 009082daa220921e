/*
 * Supplies the behaviour the encounter kinds share: gathering colliders, a sinking exit and a
 * bobbing motion. A derived class gathers its colliders once and hands them back when it ends. Bob
 * stores nothing itself, so the caller must keep the phases from one frame to the next.
 */
#include "game/encounters/Encounter.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"

KELMO_REGISTER_TYPE(Encounter)

void Encounter::Reflect(platform::TypeBuilder<Encounter>& t) {
    t.Field("_jumpLandPoint", &Encounter::_jumpLandPoint, platform::kSerialized);
}

std::vector<platform::Ref<platform::Collider>> Encounter::CollectColliders() const {
    return sceneObject().FindComponentsInChildren<platform::Collider>();
}

void Encounter::SinkAndDrift(const std::vector<platform::Ref<platform::Collider>>& colliders) {
    for (const platform::Ref<platform::Collider>& collider : colliders) {
        if (collider)
            collider->SetEnabled(false);
    }
    const platform::Ref<platform::Object> self(&sceneObject());
    platform::Transform& at = transform();
    // The longer tween carries the destruction: the drift along Z is over after 5 s, so the object
    // outlives both movements.
    platform::Tweens::MoveAxis(at, platform::TweenAxis::Y, -10.0f, 15.0f)
        .OnComplete(platform::Delegate<void()>::Keyed(
            static_cast<std::uint64_t>(self.InstanceId()), [self] { platform::Destroy(self); }, self));
    // The goal is fixed from the z at the call: an object at z 12 ends at −18.
    platform::Tweens::MoveAxis(at, platform::TweenAxis::Z, at.position().z - 30.0f, 5.0f);
}

void Encounter::Bob(platform::Transform& visual, platform::Vector2& phases, float speed, float intensity) {
    const float dt = platform::Time::deltaTime();
    phases.x += dt * speed;
    // At a third of the rate, the combined rocking repeats only after three full swings of the
    // first angle.
    phases.y += dt * speed / 3.0f;
    visual.SetLocalRotation(platform::Quaternion::Euler(
        std::sin(phases.x) * intensity, std::sin(phases.y) * intensity, visual.localEulerAngles().z));
}
