#pragma once
// CharacterBase: the base of the player character and the crew members. It holds the character's
// behaviour, announces every switch, runs the per-frame step the current behaviour chose, keeps
// the interactable the character uses or works, and offers the dive into the sea, ray tests and
// a tweened animation-layer weight to its subclasses.
//
// Behaviours change only through `SwitchBehaviour`; its parameters carry the one argument a
// behaviour needs (a jump point, an encounter, the boat). Subclasses that override the wake step
// or `SwitchBehaviour` call the base first.

#include <variant>
#include <vector>

#include "game/world/GameDefines.h"
#include "platform/anim/StateAnimator.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Transform.h"

class Boat;
class Encounter;
class InteractableBase;

class CharacterBase : public platform::Component {
    KELMO_OBJECT(CharacterBase, platform::Component, "CharacterBase")
public:
    /// Jump power of the dive.
    static constexpr float DIVE_HEIGHT = 6.0f;
    /// How far below its start a dive ends (callers add DIVE_DEPTH × down).
    static constexpr float DIVE_DEPTH = 4.0f;

    /// The one argument a behaviour may take.
    using BehaviourParameter =
        std::variant<platform::Ref<platform::Transform>, platform::Ref<Encounter>, platform::Ref<Boat>>;
    using BehaviourParameters = std::vector<BehaviourParameter>;

    CharacterBase() = default;

    GameDefines::EBehaviour _pBehaviour() const { return _behaviour; }
    /// World position of the character's transform.
    platform::Vector3 _pPosition() const { return transform().position(); }
    bool _pCanBoardBoat() const { return _canBoardBoat; }
    void _pCanBoardBoat(bool value) { _canBoardBoat = value; }
    const platform::Ref<InteractableBase>& _pCurrentInteractable() const { return _currentInteractable; }
    const platform::Ref<platform::StateAnimator>& _pAnimator() const { return _animator; }

    /// Sets the behaviour, then raises `_OnBehaviourChanged` (also when the behaviour is the one
    /// already held). The base ignores the parameters.
    virtual void SwitchBehaviour(GameDefines::EBehaviour behaviour, BehaviourParameters parameters = {});
    /// The interactable the character uses or works; empty clears it.
    virtual void SetInteractable(platform::Ref<InteractableBase> interactable);
    virtual void StartWorkInteractable() {}
    virtual void EndWorkInteractable() {}
    virtual void UpdateAnimator() {}

    static void Reflect(platform::TypeBuilder<CharacterBase>& t);

    // Designer fields.
    /// Units per second.
    float _walkSpeed = 0.0f;
    platform::Ref<platform::StateAnimator> _animator;

    /// Listeners of behaviour switches, called inside `SwitchBehaviour`. Handlers carry their
    /// owner.
    platform::Event<GameDefines::EBehaviour> _OnBehaviourChanged;

protected:
    void OnWake() override;
    void OnFrame() override;

    /// The dive routine: swimming layer on, walking layer off, the "Dive" trigger, then a linear
    /// jump of power DIVE_HEIGHT over 0.75 s to `targetPosition`. The first update of the jump
    /// at or below the water line places one splash from the pool registry (one attempt per
    /// dive, also without a registry). Calls `onComplete` (when still callable) once the jump
    /// has ended. Without an animator the animator steps are skipped.
    platform::Routine Dive(platform::Vector3 targetPosition, platform::Delegate<void()> onComplete);

    /// A physics ray against the layers of `layerMask`.
    static bool Raycast(platform::Vector3 position, platform::Vector3 direction, float length, int layerMask);
    static bool Raycast(platform::Vector3 position, platform::Vector3 direction, platform::RayHit& hit,
                        float length, int layerMask);

    /// Eases the weight of one animation layer from its current weight to `targetWeight` over
    /// `duration` seconds (duration 0: set at the next tween step). A new tween does not stop an
    /// earlier one on the same layer. Nothing without an animator.
    void TweenAnimatorLayerWeight(int layer, int targetWeight, float duration);

    // Run-time fields.
    GameDefines::EBehaviour _behaviour = GameDefines::EBehaviour::NONE;
    platform::Ref<platform::Transform> _transform;
    /// The current behaviour's step, run every frame when set; its result is not used.
    platform::Delegate<bool()> _behavourUpdate;
    platform::Ref<InteractableBase> _currentInteractable;
    bool _canBoardBoat = false;
};
