/*
 * Binds the canvas to the camera once on wake, then copies the camera's orientation each frame.
 * The transform is looked up lazily, so a camera that appears later is still picked up.
 */
#include "game/hud/WorldSpaceUI.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

KELMO_REGISTER_TYPE(WorldSpaceUI)

using platform::Vector3;

void WorldSpaceUI::Reflect(platform::TypeBuilder<WorldSpaceUI>& t) {
    t.Field("_canvas", &WorldSpaceUI::_canvas, platform::kSerialized);
    t.Field("_lookAtCamera", &WorldSpaceUI::_lookAtCamera, platform::kSerialized);
    t.Field("_cameraTrans", &WorldSpaceUI::_cameraTrans, platform::kSerialized);
}

void WorldSpaceUI::OnWake() {
    if (_canvas)
        _canvas->SetWorldCamera(platform::Camera::main());
}

void WorldSpaceUI::OnFrame() {
    if (!_lookAtCamera)
        return;
    if (!_cameraTrans) {
        if (const platform::Ref<platform::Camera> camera = platform::Camera::main())
            _cameraTrans = platform::Ref<platform::Transform>(&camera->transform());
    }
    if (!_cameraTrans)
        return;
    const platform::Quaternion view = _cameraTrans->rotation();
    // The target lies along the camera's view direction, not at the camera, so panels at either
    // edge of the view face the same way.
    transform().LookAt(transform().position() + view * Vector3::forward(), view * Vector3::up());
}
