#pragma once
// RectTransform: the rectangle a UI element covers, in the plane z = 0 of its object's
// transform. For now the rectangle is its size (`sizeDelta`) placed around the pivot; the
// object's transform places it in the world.

#include <array>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class RectTransform : public Component {
    KELMO_OBJECT(RectTransform, Component, "platform.RectTransform")
public:
    RectTransform() = default;

    /// Width and height in local units; (100, 100) by default.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size) { sizeDelta_ = size; }
    /// The point of the rectangle at the local origin, as a fraction of its size; (0.5, 0.5)
    /// (the centre) by default.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }

    /// The rectangle in local space.
    Rect rect() const;
    /// The corners in local space: bottom left, top left, top right, bottom right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    /// The same corners placed by the object's transform.
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;

    static void Reflect(TypeBuilder<RectTransform>& t) {
        t.Field("sizeDelta", &RectTransform::sizeDelta_, kSerialized);
        t.Field("pivot", &RectTransform::pivot_, kSerialized);
    }

private:
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace platform
