#pragma once
// InteractableBase: the base of every zone on the boat or on an encounter where the player can do
// something (a box trigger on the same object). While the player is inside it focuses the zone's
// camera, shows the zone's screen as an overlay and becomes the player's current interactable;
// the start is judged on entry and again on every physics step the player stays, so an
// interaction blocked at entry starts as soon as its conditions hold. When the player leaves it
// undoes all three and releases a working player; a crew worker keeps working. It also records
// the character that works the device.

#include <string>

#include "game/world/GameDefines.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class CharacterBase;

class InteractableBase : public platform::Component {
    KELMO_OBJECT(InteractableBase, platform::Component, "InteractableBase")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[InteractableBase] ";

    InteractableBase() = default;

    /// What kind of interactable this is; the stored value (CABIN unless set) here.
    virtual GameDefines::EInteractableType _pInteractableType() const { return _interactableType; }
    virtual void _pInteractableType(GameDefines::EInteractableType type) { _interactableType = type; }
    const platform::Ref<platform::Transform>& _pStandPoint() const { return _standPoint; }
    /// The character working the device, or empty.
    const platform::Ref<CharacterBase>& _pCharacter() const { return _character; }

    /// The base start: for the player, when it has no current interactable and is not diving,
    /// focuses the camera, shows the screen as an overlay and becomes its current interactable.
    virtual void OnInteractionStart(platform::Collider& other);
    /// For the player: `EndInteraction`.
    virtual void OnInteractionEnd(platform::Collider& other);
    /// Records the worker.
    virtual void OnCharacterStartWork(platform::Ref<CharacterBase> character);
    /// Clears the worker's "IsWorkingDevice" and the worker.
    virtual void OnCharacterEndWork();
    /// Puts the focus camera back to priority 0 and makes the zone's box a trigger.
    virtual void Initialise();

    /// Clears the player's current interactable when it is this one, resets the camera, ends the
    /// screen's flow and stops a working player.
    void EndInteraction();
    /// Plays `_pfx` when it is set.
    void PlayPfx();

    static void Reflect(platform::TypeBuilder<InteractableBase>& t);

    const int ANIM_IS_WORKING_DEVICE_STRINGTOHASH = platform::AnimNameHash("IsWorkingDevice");

    // Designer fields.
    /// Shown as an overlay while the player is in the zone; may be empty.
    std::string _screenName;
    platform::Ref<platform::VirtualCamera> _focusCamera;
    /// Where a worker stands.
    platform::Ref<platform::Transform> _standPoint;
    platform::Ref<platform::ParticleEffect> _pfx;

protected:
    void OnWake() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    /// `other` carries the player tag.
    static bool IsPlayer(const platform::Collider& other);
    /// A workable device's start of work: `character` becomes the worker unless the device
    /// already has one (false then, and nothing changes).
    bool TakeWorker(platform::Ref<CharacterBase> character);

    platform::Ref<CharacterBase> _character;

private:
    GameDefines::EInteractableType _interactableType = GameDefines::EInteractableType::CABIN;
};
