/*
 * Places a root canvas's object over the screen or in front of a camera, and answers for nested
 * canvases by climbing to those above them. The placement setters and OnEnable end in
 * RefreshPlacement, which reads the current settings, screen and camera and writes only what
 * differs. Parents are looked up on each call, so moving an object in the hierarchy leaves no
 * stale root.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/device/Screen.h"
#include "platform/math/Scalar.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiState.h"

namespace platform {

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    RefreshPlacement();
}

void Canvas::SetWorldCamera(Ref<Camera> camera) {
    worldCamera_ = std::move(camera);
    RefreshPlacement();
}

void Canvas::SetPlaneDistance(float distance) {
    planeDistance_ = distance;
    RefreshPlacement();
}

// The search starts on the parent object, so a canvas is not found as its own parent; rootCanvas
// would otherwise never end.
Canvas* Canvas::ParentCanvas() const {
    const SceneObject* parent = sceneObject().parent();
    return parent ? parent->FindComponentInParents<Canvas>(true).Get() : nullptr;
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas& Canvas::rootCanvas() const {
    Canvas* canvas = const_cast<Canvas*>(this);
    while (Canvas* parent = canvas->ParentCanvas())
        canvas = parent;
    return *canvas;
}

// Climbs until a canvas overrides sorting or has no parent. With order 5 under a root of order 2
// the result is 2, or 5 once overrideSorting is set.
int Canvas::effectiveSortingOrder() const {
    const Canvas* canvas = this;
    while (!canvas->overrideSorting_) {
        const Canvas* parent = canvas->ParentCanvas();
        if (!parent)
            break;
        canvas = parent;
    }
    return canvas->sortingOrder_;
}

Ref<Camera> Canvas::eventCamera() const {
    const Canvas& root = rootCanvas();
    switch (root.renderMode_) {
        case RenderMode::ScreenSpaceOverlay:
            return {};
        case RenderMode::ScreenSpaceCamera:
            return root.worldCamera_ ? root.worldCamera_ : Ref<Camera>();
        case RenderMode::WorldSpace:
            return root.worldCamera_ ? root.worldCamera_ : Camera::main();
    }
    return {};
}

void Canvas::RefreshPlacement() {
    // Setters may run before waking or while disabled; the values are kept and OnEnable applies
    // them.
    if (!hasWoken() || !isActiveAndEnabled() || renderMode_ == RenderMode::WorldSpace || !isRootCanvas())
        return;
    Ref<RectTransform> rect = sceneObject().FindComponent<RectTransform>();
    if (!rect)
        return;
    Transform& t = transform();
    Vector2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float scale = 1.0f;
    const Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    if (camera) {
        const Rect pixels = camera->pixelRect();
        size = {pixels.width, pixels.height};
        const Transform& ct = camera->transform();
        rotation = ct.rotation();
        position = ct.position() + ct.forward() * planeDistance_;
        // Height of the view at the plane. With a 60 degree field of view and distance 100 it is 2
        // * 100 * tan(30) = 115.5, so 1080 pixels give a scale of about 0.107.
        const float viewHeight =
            camera->orthographic()
                ? 2.0f * camera->orthographicSize()
                : 2.0f * planeDistance_ * std::tan(camera->fieldOfView() * Scalar::Deg2Rad * 0.5f);
        scale = size.y > 0.0f ? viewHeight / size.y : 1.0f;
        // The pivot is the view's centre: place the rect's pivot off it accordingly.
        const Vector2 pivot = rect->pivot();
        position = position + rotation * Vector3((pivot.x - 0.5f) * size.x * scale,
                                                 (pivot.y - 0.5f) * size.y * scale, 0.0f);
    } else {
        const Vector2 pivot = rect->pivot();
        // At 1920 x 1080 with a centred pivot this is (960, 540, 0), which puts the bottom left
        // corner at the origin.
        position = {size.x * pivot.x, size.y * pivot.y, 0.0f};
    }
    // Skipped when equal, since SetSizeDelta walks and places again the RectTransforms below.
    if (rect->sizeDelta() != size)
        rect->SetSizeDelta(size);
    if (t.position() != position || t.rotation() != rotation)
        t.SetPositionAndRotation(position, rotation);
    Vector3 local{scale, scale, scale};
    // The scale is meant in world units, so the parent's is divided out: 1 under a parent scaled
    // by 2 gives 0.5. A zero parent axis gives 0 instead of a division by zero.
    if (const Transform* parent = t.parent()) {
        const Vector3 s = parent->worldScale();
        auto divide = [](float world, float by) { return by == 0.0f ? 0.0f : world / by; };
        local = {divide(scale, s.x), divide(scale, s.y), divide(scale, s.z)};
    }
    if (t.localScale() != local)
        t.SetLocalScale(local);
}

void Canvas::OnWake() {
    if (!sceneObject().FindComponent<RectTransform>())
        sceneObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UiState::Enlist(UiState::Current().canvases, Ref<Canvas>(this));
    RefreshPlacement();
}

void Canvas::OnDisable() {
    UiState::Delist(UiState::Current().canvases, Ref<Canvas>(this));
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::Canvas)
