#pragma once
// InteractableBase: the base of the boat's devices and zones that a character uses or works
// (rods, nets, the cabin, the encounter zone). So far it carries what the game manager needs of
// it: the effect played when a crew member is assigned to it.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"

class InteractableBase : public platform::Component {
    KELMO_OBJECT(InteractableBase, platform::Component, "InteractableBase")
public:
    InteractableBase() = default;

    /// Plays `_pfx` when it is set.
    void PlayPfx();

    static void Reflect(platform::TypeBuilder<InteractableBase>& t);

    // Designer fields.
    platform::Ref<platform::ParticleEffect> _pfx;
};
