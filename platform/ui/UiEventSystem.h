#pragma once
// UiEventSystem: routes pointer input to the canvas UI. Only the current one dispatches: the
// most recently enabled event system that is still enabled, active and live. It dispatches in
// the UI phase of every frame, through the UiInputModule on its own object (an enabled one),
// after the canvases are placed and dirty grid layouts have run.
//
// Hits: the enabled canvases are tried overlay canvases first, then the others, each group by
// sorting order from the highest (last drawn first), canvases of equal order the one enabled
// last first; within a canvas its graphics from the last drawn (last in hierarchy order)
// first. A graphic counts when it is a hit target, enabled and on an active object, its
// nearest canvas is the one tried, the point falls inside its rect and inside every enabled
// RectMask on it and above it, and no enabled UiGroup above it stops blocking the pointer.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas;
class SceneObject;
class UiGraphic;

class UiEventSystem : public Component {
    KELMO_OBJECT(UiEventSystem, Component, "platform.UiEventSystem")
public:
    UiEventSystem() = default;

    /// The event system that dispatches, or empty.
    static Ref<UiEventSystem> current();

    /// Pixels a press must move from where it began before it counts as a drag; 10 by default.
    int dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    struct Hit {
        Ref<SceneObject> object;  // the hit target's object; empty: nothing hit
        Ref<Camera> camera;       // its canvas's event camera (empty for an overlay)
    };
    /// The topmost hit target under `screenPoint`.
    static Hit HitTest(Vector2 screenPoint);

    /// The UI phase of a frame: places the root canvases, runs dirty layouts, then lets the
    /// current event system dispatch. The engine calls it.
    static void RunUiPhase();

    static void Reflect(TypeBuilder<UiEventSystem>& t) {
        t.Field("dragThreshold", &UiEventSystem::dragThreshold_, kSerialized);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool Counts(const UiGraphic& graphic, const Canvas& canvas, Vector2 screenPoint,
                       const Ref<Camera>& camera);

    int dragThreshold_ = 10;
};

}  // namespace platform
