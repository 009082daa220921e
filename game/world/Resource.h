#pragma once
// Resource: one pooled piece of wood or plastic. Its state chooses its use: floating DEBRIS
// drifts past the boat with the world speed and joins the carried stack when the swimming player
// touches it; a PICKUP lies on an encounter and flies to the HUD (one unit lands in the inventory
// when its icon arrives) whatever the player is doing; a NET piece is held and banked by a net
// and ignores the player. Pieces always go back to the pool that made them, never destroyed: a
// pool must get its instances back alive.
//
// A piece that drifts to z ≤ DESPAWN_Z goes back to its pool in that frame. A collected piece
// ignores further touches until the pool hands it out again.

#include "game/world/GameDefines.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/pools/PrefabPool.h"

class Resource : public platform::Component, public PrefabPool::IPoolCallbacks {
    KELMO_OBJECT(Resource, platform::Component, "Resource", PrefabPool::IPoolCallbacks)
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[Debris] ";
    static constexpr float DESPAWN_Z = -50.0f;
    /// Progress per second of a collected pickup's icon.
    static constexpr float PICKUP_ICON_SPEED = 1.75f;

    /// DEBRIS floats and scrolls with the world; PICKUP lies on a deck; NET is held by a net.
    enum class EState { DEBRIS = 0, PICKUP = 1, NET = 2 };

    Resource() = default;

    /// Puts a freshly allocated piece into `state`: a pickup turns at random about the vertical
    /// and settles on the boat layer below it; debris pops up from one unit under its place and
    /// turns at random; a net piece only takes the state.
    void SetState(EState state);
    EState _pState() const { return _state; }
    /// Back to the pool that made the piece; nothing for a piece no pool made.
    void ReturnToPool();
    void ToggleFtueArrow(bool isActive);

    GameDefines::EResourceType _pResourceType() const { return _resourceType; }
    float _pStackHeight() const { return _stackHeight; }
    bool _pIsCollected() const { return _isCollected; }

    void OnInstantiated(PrefabPool& pool) override;
    void OnAllocatedFromPool() override;
    void OnReturnToPool() override {}

    static void Reflect(platform::TypeBuilder<Resource>& t);

    // Designer fields.
    GameDefines::EResourceType _resourceType = GameDefines::EResourceType::WOOD;
    platform::Ref<platform::Transform> _visual;
    float _stackHeight = 0.5f;
    platform::Ref<platform::SceneObject> _ftueArrow;

protected:
    void OnFrame() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    void Drift();
    void CollectDebris();
    void CollectPickup();

    platform::Ref<platform::Transform> _transform;
    float _waterLevel = 0.0f;
    bool _isCollected = false;
    EState _state = EState::DEBRIS;
    platform::Ref<PrefabPool> _pool;
};
