/*
 * Places a pooled piece according to its state, moves it while it floats, and handles the player's
 * touch. OnInstantiated stores the pool and transform that ReturnToPool and Drift rely on. After
 * each allocation the caller picks the use through SetState. From then on OnFrame drifts
 * uncollected debris, and OnTriggerEnter passes a touch to the collect method for the current
 * state. The _isCollected flag links these paths: once set, both drifting and collecting stop.
 */
#include "game/world/Resource.h"

#include <cstdint>

#include "game/economy/InventoryController.h"
#include "game/hud/ScreenGame.h"
#include "game/world/DebrisStack.h"
#include "game/world/GameManager.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"

KELMO_REGISTER_TYPE(Resource)

using EBehaviour = GameDefines::EBehaviour;
using platform::Vector3;

void Resource::Reflect(platform::TypeBuilder<Resource>& t) {
    t.Field("_resourceType", &Resource::_resourceType, platform::kSerialized);
    t.Field("_visual", &Resource::_visual, platform::kSerialized);
    t.Field("_stackHeight", &Resource::_stackHeight, platform::kSerialized);
    t.Field("_ftueArrow", &Resource::_ftueArrow, platform::kSerialized);
}

void Resource::SetState(EState state) {
    _state = state;
    if (!_visual)
        return;
    switch (state) {
        case EState::PICKUP: {
            _visual->SetLocalRotation(
                platform::Quaternion::AngleAxis(platform::Random::value() * 360.0f, Vector3::up()));
            // The ray starts one unit above the visual and is 5 long, so it finds a deck from 1
            // above to 4 below. With the visual at y = 2 it covers y = 3 down to y = -2. Without a
            // hit the visual stays where it was.
            platform::RayHit hit;
            if (platform::Physics::CastRay(_visual->position() + Vector3::up(), Vector3::down(), hit, 5.0f,
                                           GameDefines::LAYER_BOAT))
                _visual->SetPosition(hit.point);
            break;
        }
        case EState::DEBRIS: {
            // Read before the visual is lowered, because this is the height the tween returns to:
            // a local y of 0.5 drops to -0.5, then bounces back up to 0.5 within one second.
            const float height = _visual->localPosition().y;
            _visual->SetLocalPosition(_visual->localPosition() + Vector3::down());
            platform::Tweens::MoveAxis(*_visual, platform::TweenAxis::Y, height, 1.0f,
                                       platform::TweenSpace::Local)
                .WithEase(platform::Ease::OutBounce);
            _visual->SetRotation(platform::Random::rotation());
            break;
        }
        case EState::NET:
            break;
    }
}

void Resource::ReturnToPool() {
    if (_pool)
        _pool->ReturnToPool(platform::Ref<platform::SceneObject>(&sceneObject()));
}

void Resource::ToggleFtueArrow(bool isActive) {
    if (_ftueArrow)
        _ftueArrow->SetActive(isActive);
}

void Resource::OnInstantiated(PrefabPool& pool) {
    _pool = platform::Ref<PrefabPool>(&pool);
    _transform = platform::Ref<platform::Transform>(&transform());
    ToggleFtueArrow(false);
}

// Only the collected flag is cleared. _state still holds the value from the previous use until
// SetState is called.
void Resource::OnAllocatedFromPool() {
    _isCollected = false;
}

void Resource::OnFrame() {
    if (!_isCollected && _state == EState::DEBRIS)
        Drift();
}

void Resource::Drift() {
    const platform::Ref<GameManager> manager = GameManager::Existing();
    if (!manager || !_transform)
        return;
    Vector3 position = _transform->position();
    position.z -= manager->_pGlobalSpeed() * platform::Time::deltaTime();
    _waterLevel = manager->GetWaterLevel();
    position.y = _waterLevel;
    _transform->SetPosition(position);
    if (position.z <= DESPAWN_Z)
        ReturnToPool();
}

void Resource::OnTriggerEnter(platform::Collider& other) {
    if (_isCollected || !GameManager::_pPlayer() || other.tag() != GameDefines::TAG_PLAYER)
        return;
    if (_state == EState::DEBRIS)
        CollectDebris();
    if (_state == EState::PICKUP)
        CollectPickup();
}

// A refused touch leaves _isCollected false, so the piece keeps drifting and a later touch can
// still collect it.
void Resource::CollectDebris() {
    if (DebrisStack::IsFull() || GameManager::GetPlayerBehaviour() != EBehaviour::SWIM)
        return;
    const platform::Ref<DebrisStack> stack = DebrisStack::_pInstance();
    if (!stack)
        return;
    if (_visual)
        _visual->SetLocalRotation(platform::Quaternion::identity());
    stack->AddDebrisToStack(platform::Ref<Resource>(this));
    _isCollected = true;
}

// The piece is only deactivated here, not returned to its pool; for pieces that ResourceSpawner
// placed, its OnDestroy does that.
void Resource::CollectPickup() {
    sceneObject().SetActive(false);
    // Copied to a local so that the delayed callback captures the value and never reads this
    // piece, which may be in another use by then.
    const GameDefines::EResourceType type = _resourceType;
    ScreenGame::MoveResourceOrCredit(
        type, transform().position(), PICKUP_ICON_SPEED,
        platform::Delegate<void()>::Keyed(reinterpret_cast<std::uintptr_t>(this),
                                          [type] { InventoryController::AddInventory(type, 1); }));
    _isCollected = true;
}
