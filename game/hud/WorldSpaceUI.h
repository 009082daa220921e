#pragma once
// WorldSpaceUI: binds a world-space canvas to the main camera (its event camera, taken on wake)
// and, while `_lookAtCamera` is set, turns its object each frame to the camera's orientation so
// that the canvas stays parallel to the view plane. The camera it faces is `_cameraTrans`, taken
// from the main camera the first frame one exists when unset.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

class WorldSpaceUI : public platform::Component {
    KELMO_OBJECT(WorldSpaceUI, platform::Component, "WorldSpaceUI")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[WorldSpaceUI] ";

    WorldSpaceUI() = default;

    static void Reflect(platform::TypeBuilder<WorldSpaceUI>& t);

    // Designer fields.
    platform::Ref<platform::Canvas> _canvas;
    bool _lookAtCamera = true;
    platform::Ref<platform::Transform> _cameraTrans;

protected:
    void OnWake() override;
    void OnFrame() override;
};
