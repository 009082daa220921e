#pragma once
// Hull: the hull-full sign and its effect. Once the game manager has initialised (at once on wake
// when it already has), the sign follows the number of fish in the hull against the hull
// capacity; every capacity change after the first plays the effect.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class Hull : public platform::Component {
    KELMO_OBJECT(Hull, platform::Component, "Hull")
public:
    Hull() = default;

    static void Reflect(platform::TypeBuilder<Hull>& t);

    // Designer fields.
    /// The hull-full sign, active exactly while the hull is full.
    platform::Ref<platform::SceneObject> _fullCanvas;
    /// Played when the capacity changes after the first set-up; may be unset.
    platform::Ref<platform::ParticleEffect> _pfx;

protected:
    void OnWake() override;
    /// Removes the fish-count and capacity handlers.
    void OnDestroy() override;

private:
    void SetUp();
    void OnHullCapacityChanged();
    void OnNumFishChanged();

    bool _hasDoneFirstUpdate = false;
};
