#pragma once
// Canvas: the root of a UI tree and how it is placed: over the screen, in front of a camera,
// or in the world. A canvas needs a RectTransform on its object (it adds one when it wakes
// without).
//
// A root canvas (no canvas above it) places its object while enabled, when it is enabled, when
// its settings change and in every frame's UI phase:
// - ScreenSpaceOverlay: the rect spans the screen in pixels and world units are pixels: the
//   rect's bottom left corner at the world origin, no rotation, scale 1.
// - ScreenSpaceCamera with a live `worldCamera`: the rect is the camera's pixel area, placed
//   `planeDistance` in front of the camera, turned with it and scaled so that it fills the
//   camera's view there. Without a camera it is placed as an overlay.
// - WorldSpace: not placed; the object's transform and rect are the designer's.
// A canvas below another one draws with it; with `overrideSorting` it has a sorting order of its
// own. A disabled canvas draws nothing and takes no hits.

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

class RectTransform;

class Canvas : public Component {
    KELMO_OBJECT(Canvas, Component, "platform.Canvas")
public:
    Canvas() = default;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    /// The camera of a screen-space-camera (and the event camera of a world-space) canvas.
    const Ref<Camera>& worldCamera() const { return worldCamera_; }
    void SetWorldCamera(Ref<Camera> camera);
    /// Distance of a screen-space-camera canvas in front of its camera; 100 by default.
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance);
    /// Larger is drawn later, so above; 0 by default. A nested canvas uses its own only with
    /// `overrideSorting`.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    /// No canvas on the objects above this one.
    bool isRootCanvas() const;
    /// The root canvas of this one's tree (itself when it is a root).
    Canvas& rootCanvas() const;
    /// The order this canvas draws in: its own for a root or an override, else its parent
    /// canvas's.
    int effectiveSortingOrder() const;
    /// The camera that turns screen points into this canvas's plane: empty for an overlay (and
    /// a camera canvas without a live camera); for a world-space canvas its `worldCamera`, or
    /// the main camera when none is set.
    Ref<Camera> eventCamera() const;

    /// Places a root canvas's object as its mode says (nothing for others or while disabled).
    void RefreshPlacement();

    static void Reflect(TypeBuilder<Canvas>& t) {
        t.Field("renderMode", &Canvas::renderMode_, kSerialized);
        t.Field("worldCamera", &Canvas::worldCamera_, kSerialized);
        t.Field("planeDistance", &Canvas::planeDistance_, kSerialized);
        t.Field("sortingOrder", &Canvas::sortingOrder_, kSerialized);
        t.Field("overrideSorting", &Canvas::overrideSorting_, kSerialized);
    }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Canvas* ParentCanvas() const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

}  // namespace platform
