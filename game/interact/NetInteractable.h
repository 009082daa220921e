#pragma once
// NetInteractable: a net on the boat (a workable device of type NET). Once a worker has taken it,
// it loops: CAST (the cast clip plays until its end event), GATHERING for `_gatherInterval`
// seconds, RETRIEVE (the haul: `_numResources` weighted random pieces placed around
// `_resourcePoint` one 0.01 s wait apart, then the haul clip), and on the haul clip's end event
// the pieces are banked one per 0.1 s, each flying to its HUD counter and counted when its icon
// lands, before the net is cast again. A working player sees the cast and the gathering on its
// progress dial. When a working player leaves, the pieces still in the net are banked first and
// the net goes IDLE; a crew worker is never released.
//
// Without `_animationEvents` the net never leaves CAST; without `_animator` states are recorded
// but nothing else happens; without `_resourcePoint` it stops in RETRIEVE. A haul whose weighted
// table is empty places nothing and still hauls, so the loop goes on.

#include <vector>

#include "foundation/random/RandomWeightedOnProbability.h"
#include "game/interact/InteractableBase.h"
#include "game/world/GameDefines.h"
#include "game/world/ResourceSpawner.h"
#include "platform/anim/StateAnimator.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

class NetAnimationEvents;
class Resource;

class NetInteractable : public InteractableBase {
    KELMO_OBJECT(NetInteractable, InteractableBase, "NetInteractable")
public:
    using ENetState = GameDefines::ENetState;

    static constexpr const char* DEBUG_LOG_PREFIX = "[NetInteractable] ";
    /// The length of the cast assumed by the player's dial, in seconds.
    static constexpr float CAST_ANIM_TIME = 5.0f;
    /// The wait between two pieces of a haul, and between two banked pieces.
    static constexpr float SPAWN_DELAY = 0.01f;
    static constexpr float ADD_INVENTORY_INTERVAL = 0.1f;
    /// Progress per second of a banked piece's icon.
    static constexpr float ICON_SPEED = 1.5f;

    NetInteractable() = default;

    GameDefines::EInteractableType _pInteractableType() const override {
        return GameDefines::EInteractableType::NET;
    }
    ENetState _pState() const { return _state; }
    /// The pieces of the current haul, in the order they were placed.
    const std::vector<platform::Ref<Resource>>& _pResources() const { return _resources; }
    bool _pIsAddingResourceToInventory() const { return _isAddingResourceToInventory; }

    /// Records the state and, with an animator, resets a working player's dial and enters it:
    /// CAST sets "IsWorkingNet" and the worker's "IsWorkingDevice"; GATHERING restarts the
    /// gathering time; RETRIEVE runs `Retrieve`; IDLE hides the foam and clears the net's flags
    /// and the worker's "IsWorkingDevice".
    void SwitchState(ENetState state);
    /// The haul: shows the foam and starts placing the pieces; sets "IsRetrieve" after the last.
    void Retrieve();
    /// The cast clip has ended: GATHERING, whatever the state.
    void OnCastComplete();
    /// The haul clip has ended: banks the pieces (unless already banking), then clears
    /// "IsRetrieve" and casts again if the net is still in RETRIEVE.
    void OnRetrieveComplete();
    /// Banks the pieces one per ADD_INVENTORY_INTERVAL, then clears them and calls `onComplete`
    /// (at once when there are none).
    platform::Routine AddResourceToInventory(platform::Delegate<void()> onComplete);

    /// A net that already has a worker takes no second one; otherwise the worker casts it.
    void OnCharacterStartWork(platform::Ref<CharacterBase> character) override;
    /// Releases the worker, then goes IDLE once the pieces still in the net are banked.
    void OnCharacterEndWork() override;
    /// For the player: starts work, or offers the crew-assign overlay.
    void OnInteractionStart(platform::Collider& other) override;
    /// The base end, then the crew-assign overlay ends its flow if it is showing.
    void OnInteractionEnd(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<NetInteractable>& t);

    // Designer fields.
    /// Where hauled pieces appear; they are parented to it.
    platform::Ref<platform::Transform> _resourcePoint;
    int _numResources = 0;
    std::vector<ResourceSpawner::ResourcePoolItem> _resourcePool;
    /// Seconds spent gathering.
    float _gatherInterval = 0.0f;
    /// The net model's animator ("IsWorkingNet", "IsRetrieve").
    platform::Ref<platform::StateAnimator> _animator;
    /// May be missing.
    platform::Ref<NetAnimationEvents> _animationEvents;
    /// Shown from the haul until the net goes idle; may be missing.
    platform::Ref<platform::SceneObject> _foamPfx;

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    platform::Routine Haul(RandomWeightedOnProbability<GameDefines::EResourceType> picker);
    void OnHaulFinished();
    void SwitchToIdle() { SwitchState(ENetState::IDLE); }
    void SetNetFlag(int hash, bool value);
    void SetWorkerWorking(bool value);

    ENetState _state = ENetState::IDLE;
    float _gatherProgress = 0.0f;
    float _dialProgress = 0.0f;
    bool _isAddingResourceToInventory = false;
    std::vector<platform::Ref<Resource>> _resources;
};
