/*
 * Counter-rotates an icon against its root's local Euler angles every frame.
 */
#include "game/hud/Indicator.h"

#include "platform/math/Vector3.h"
#include "platform/scene/Transform.h"

KELMO_REGISTER_TYPE(Indicator)

void Indicator::Reflect(platform::TypeBuilder<Indicator>& t) {
    t.Field("_root", &Indicator::_root, platform::kSerialized);
    t.Field("_icon", &Indicator::_icon, platform::kSerialized);
}

void Indicator::OnFrame() {
    if (!_root || !_icon)
        return;
    const platform::Vector3 r = _root->transform().localEulerAngles();
    // A root at z = 30 gives the icon z = 150, and 30 + 150 = 180.
    _icon->transform().SetLocalEulerAngles({-r.x, -r.y, 180.0f - r.z});
}
