#pragma once
// InteractableBase: the base of the boat's devices and zones that a character uses or works
// (rods, nets, the cabin, the encounter zone). So far it carries what the game manager needs of
// it: the effect played when a crew member is assigned to it.

#include "game/world/GameDefines.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class CharacterBase;

class InteractableBase : public platform::Component {
    KELMO_OBJECT(InteractableBase, platform::Component, "InteractableBase")
public:
    InteractableBase() = default;

    /// Plays `_pfx` when it is set.
    void PlayPfx();

    /// The kind of interactable: the stored value here.
    virtual GameDefines::EInteractableType _pInteractableType() const { return _interactableType; }
    virtual void _pInteractableType(GameDefines::EInteractableType type) { _interactableType = type; }
    /// Where a worker stands.
    const platform::Ref<platform::Transform>& _pStandPoint() const { return _standPoint; }
    /// A character starts working the device.
    virtual void OnCharacterStartWork(CharacterBase& character) { (void)character; }

    static void Reflect(platform::TypeBuilder<InteractableBase>& t);

    // Designer fields.
    platform::Ref<platform::ParticleEffect> _pfx;
    platform::Ref<platform::Transform> _standPoint;

private:
    GameDefines::EInteractableType _interactableType = GameDefines::EInteractableType::CABIN;
};
