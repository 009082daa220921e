#pragma once
// UiGraphic: the base of what a canvas draws (images, labels): a colour and whether it is a hit
// target for pointer input. It draws with the nearest canvas above it and covers its object's
// RectTransform.

#include "platform/math/Color.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas;
class RectTransform;

class UiGraphic : public Component {
    KELMO_OBJECT(UiGraphic, Component, "platform.UiGraphic")
public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    /// Pointer hits land on it (and so are blocked by it); true by default.
    bool hitTarget() const { return hitTarget_; }
    void SetHitTarget(bool value) { hitTarget_ = value; }

    /// The object's RectTransform, or null.
    RectTransform* rectTransform() const;
    /// The nearest canvas on this object or above it (any state), or null.
    Canvas* canvas() const;

    static void Reflect(TypeBuilder<UiGraphic>& t) {
        t.Field("color", &UiGraphic::color_, kSerialized);
        t.Field("hitTarget", &UiGraphic::hitTarget_, kSerialized);
    }

protected:
    UiGraphic() = default;

private:
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    bool hitTarget_ = true;
};

}  // namespace platform
