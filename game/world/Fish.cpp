/*
 * Shows a fish's splash effect at the water line and gives the fish back to its pool.
 */
#include "game/world/Fish.h"

#include "game/world/GameDefines.h"
#include "game/world/GameManager.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

KELMO_REGISTER_TYPE(Fish)

void Fish::Reflect(platform::TypeBuilder<Fish>& t) {
    t.Field("_pfx", &Fish::_pfx, platform::kSerialized);
}

float Fish::WaterLevel() {
    // Without a manager the fixed water level stands in.
    const platform::Ref<GameManager> manager = GameManager::Existing();
    return manager ? manager->GetWaterLevel() : GameDefines::WATER_LEVEL;
}

void Fish::PlayPfx() {
    if (!_pfx)
        return;
    _pfx->Play();
    platform::Transform& splash = _pfx->transform();
    // Detached so that the effect stays where the splash happened instead of moving on with the
    // fish. Rotation and position are set afterwards, so they no longer depend on the fish's
    // transform.
    splash.SetParent(nullptr, true);
    const platform::Vector3 at = transform().position();
    splash.SetRotation(platform::Quaternion::identity());
    splash.SetPosition(platform::Vector3(at.x, WaterLevel() + 0.1f, at.z));
}

void Fish::ReturnToPool() {
    if (_prefabPool)
        _prefabPool->ReturnToPool(platform::Ref<platform::SceneObject>(&sceneObject()));
}
