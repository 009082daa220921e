#pragma once
// RectMask: clips what lies below it (itself included) to its object's RectTransform: pointer
// hits outside the rect do not reach the graphics under it. `edgeSoftness` (pixels, per axis)
// fades the drawn edges and does not change hits.

#include "platform/math/Vector2.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class RectMask : public Component {
    KELMO_OBJECT(RectMask, Component, "platform.RectMask")
public:
    RectMask() = default;

    Vector2 edgeSoftness() const { return edgeSoftness_; }
    void SetEdgeSoftness(Vector2 softness) { edgeSoftness_ = softness; }

    static void Reflect(TypeBuilder<RectMask>& t) {
        t.Field("edgeSoftness", &RectMask::edgeSoftness_, kSerialized);
    }

private:
    Vector2 edgeSoftness_;
};

}  // namespace platform
