#pragma once
// Player: the character the user steers with the on-screen stick. It walks the boat and reached
// encounters, dives from the boat's edge when the user keeps pushing towards open water, swims,
// boards again when the user keeps pushing against the hull inside the boarding zone, and jumps
// between the boat's parts, onto an encounter and back. Long presses fill a progress dial above
// the character, which rods and nets use too.
//
// Behaviours (SwitchBehaviour): WALK_BOAT → DIVE → SWIM → BOARD → WALK_BOAT; WALK_BOAT → JUMP →
// WALK_BOAT; WALK_BOAT → JUMP_TO_ENCOUNTER → WALK_ENCOUNTER ⇄ RETURN_TO_BOAT → JUMP_TO_BOAT →
// WALK_BOAT. During the dive, boarding and the jumps there is no frame step and the stick is
// hidden. Without a game manager or a boat a switch only changes the behaviour value; any other
// behaviour (PURCHASING, ...) keeps the previous frame step.

#include "game/world/CharacterBase.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/CharacterMover.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiImage.h"

class Player : public CharacterBase {
    KELMO_OBJECT(Player, CharacterBase, "Player")
public:
    static constexpr float DIVE_DIST = 8.0f;
    static constexpr float DIVE_DIST_STEP = 2.0f;
    static constexpr float WATER_DEPTH_CHECK_DIST = 4.0f;
    static constexpr float GROUND_CHECK_DIST = 10.0f;

    Player() = default;

    float _pDialProgress() const { return _dialProgress; }
    void _pDialProgress(float value) { _dialProgress = value; }
    float _pDialTarget() const { return _dialTarget; }
    void _pDialTarget(float value) { _dialTarget = value; }

    /// Raised when boarding begins. Handlers carry their owner.
    static platform::Event<>& _OnBoardBoat() {
        static platform::Event<> event;
        return event;
    }

    void SwitchBehaviour(GameDefines::EBehaviour behaviour, BehaviourParameters parameters = {}) override;
    void SetInteractable(platform::Ref<InteractableBase> interactable) override;
    /// The player works its current interactable (when one is set).
    void StartWorkInteractable() override;
    /// Stops working and resets the dial.
    void EndWorkInteractable() override;
    /// "MoveSpeed": 0 while the dial runs or while purchasing, else the mover's speed.
    void UpdateAnimator() override;

    /// Shows the dial exactly while progress is above 0, fills it to progress ÷ target and calls
    /// `onComplete` (when given) once the fill has reached 1.
    void UpdateProgressDial(platform::Delegate<void()> onComplete = {});
    /// Hides the dial and clears its progress; the target is kept.
    void ResetProgressDial();

    static void Reflect(platform::TypeBuilder<Player>& t);

    // Designer fields.
    /// Height of the model above the wave surface while swimming.
    float _swimHeight = 0.0f;
    /// Units per second.
    float _swimSpeed = 0.0f;
    platform::Ref<platform::Material> _waterMaterial;
    platform::Ref<platform::ParticleEffect> _waterDropsPfx;
    /// Seconds of pushing before a dive (and before leaving an encounter).
    float _diveTime = 1.0f;
    /// Seconds of pushing before boarding.
    float _boardTime = 1.0f;
    platform::Ref<platform::SceneObject> _progressDial;
    platform::Ref<platform::UiImage> _progressDialFill;
    /// The visual model, a child of the player's root.
    platform::Ref<platform::Transform> _character;
    platform::Ref<platform::CharacterMover> _characterController;

protected:
    void OnWake() override;

private:
    bool WalkBoatStep();
    bool WalkEncounterStep();
    bool ReturnToBoatStep();
    bool SwimStep();

    void Movement(float speed);
    void GroundCheck();
    void DiveCheck();
    bool IsValidDivePosition() const;
    void BoatCheck();
    void ResetModelPosition();
    void SetControllerEnabled(bool enabled);

    void OnDiveDialFull() { SwitchBehaviour(GameDefines::EBehaviour::DIVE); }
    void OnBoardDialFull() { SwitchBehaviour(GameDefines::EBehaviour::BOARD); }
    void OnReturnDialFull() { SwitchBehaviour(GameDefines::EBehaviour::JUMP_TO_BOAT); }
    void OnDiveComplete();
    void OnLandOnBoat() { SwitchBehaviour(GameDefines::EBehaviour::WALK_BOAT); }
    void OnLandOnEncounter() { SwitchBehaviour(GameDefines::EBehaviour::WALK_ENCOUNTER); }
    void OnJumpBackComplete();

    platform::Routine BoardBoat(platform::Delegate<void()> onComplete);
    platform::Routine JumpTo(platform::Ref<platform::Transform> point, float power, float duration,
                             platform::Delegate<void()> onComplete);

    platform::Vector3 _inputDirection;
    float _dialProgress = 0.0f;
    float _dialTarget = 0.0f;
};
