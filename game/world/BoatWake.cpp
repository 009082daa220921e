/*
 * Sinks the wake and stops its foam while the global speed is 1 or less, and brings both back
 * above that. OnFrame picks the foam vector and target height together, then eases the position
 * but switches the foam at once.
 */
#include "game/world/BoatWake.h"

#include <algorithm>

#include "game/world/GameManager.h"
#include "platform/core/Time.h"

KELMO_REGISTER_TYPE(BoatWake)

void BoatWake::Reflect(platform::TypeBuilder<BoatWake>& t) {
    t.Field("DEFAULT_FOAM_DIRECTION", &BoatWake::DEFAULT_FOAM_DIRECTION, platform::kSerialized);
}

void BoatWake::OnWake() {
    _wakeRens = sceneObject().FindComponentsInChildren<platform::Renderer>();
    _mpb = platform::MaterialOverrides();
    _transform = platform::Ref<platform::Transform>(&transform());
    // Both targets are offsets from this local position, so it is taken before OnFrame moves
    // anything.
    _originPosition = transform().localPosition();
}

void BoatWake::OnFrame() {
    const platform::Ref<GameManager> manager = GameManager::Existing();
    if (!manager)
        return;
    platform::Vector4 foam = DEFAULT_FOAM_DIRECTION;
    platform::Vector3 target = _originPosition;
    if (manager->_pGlobalSpeed() <= 1.0f) {
        foam = platform::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        target = _originPosition + platform::Vector3(0.0f, -3.0f, 0.0f);
    }
    _mpb.SetVectorProperty(MAT_FOAM_SPEED_PARAM, foam);
    const platform::Vector3 current = transform().localPosition();
    // Used as the share of the remaining gap to close: a 0.02 s frame covers 2%, or 0.06 of 3
    // units. The clamp keeps a frame longer than a second from overshooting.
    const float t = std::clamp(platform::Time::deltaTime(), 0.0f, 1.0f);
    transform().SetLocalPosition(current + (target - current) * t);
    for (const auto& renderer : _wakeRens) {
        if (renderer)
            renderer->SetOverrides(_mpb);
    }
}
