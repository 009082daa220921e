#pragma once
// Canvas: the root of a UI tree and how it is placed: over the screen, in front of a camera,
// or in the world. For now it holds its placement settings only.

#include <utility>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/reflect/ValueType.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace platform {

enum class RenderMode {
    /// Drawn over everything, in screen pixels.
    ScreenSpaceOverlay = 0,
    /// Drawn by `worldCamera`, at a distance in front of it.
    ScreenSpaceCamera = 1,
    /// A plane in the scene like any other object.
    WorldSpace = 2,
};

}  // namespace platform

KELMO_ENUM(platform::RenderMode, "platform.RenderMode",
           {{platform::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
            {platform::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
            {platform::RenderMode::WorldSpace, "WorldSpace"}})

namespace platform {

class Canvas : public Component {
    KELMO_OBJECT(Canvas, Component, "platform.Canvas")
public:
    Canvas() = default;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    /// The camera of a screen-space-camera (and the event camera of a world-space) canvas.
    const Ref<Camera>& worldCamera() const { return worldCamera_; }
    void SetWorldCamera(Ref<Camera> camera) { worldCamera_ = std::move(camera); }

    static void Reflect(TypeBuilder<Canvas>& t) {
        t.Field("renderMode", &Canvas::renderMode_, kSerialized);
        t.Field("worldCamera", &Canvas::worldCamera_, kSerialized);
    }

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
};

}  // namespace platform
