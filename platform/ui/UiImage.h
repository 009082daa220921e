#pragma once
// UiImage: a sprite (or a plain colour without one) drawn over its RectTransform, optionally
// filled only in part (a progress bar or dial).

#include "platform/reflect/Reflection.h"
#include "platform/reflect/ValueType.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiSprite.h"

namespace platform {

enum class UiFillMethod {
    /// The whole image.
    None = 0,
    /// From the left edge.
    Horizontal = 1,
    /// From the bottom edge.
    Vertical = 2,
    /// Clockwise from the top, around the centre.
    Radial = 3,
};

}  // namespace platform

KELMO_ENUM(platform::UiFillMethod, "platform.UiFillMethod",
           {{platform::UiFillMethod::None, "None"},
            {platform::UiFillMethod::Horizontal, "Horizontal"},
            {platform::UiFillMethod::Vertical, "Vertical"},
            {platform::UiFillMethod::Radial, "Radial"}})

namespace platform {

class UiImage : public UiGraphic {
    KELMO_OBJECT(UiImage, UiGraphic, "platform.UiImage")
public:
    UiImage() = default;

    const Ref<UiSprite>& sprite() const { return sprite_; }
    void SetSprite(Ref<UiSprite> sprite) { sprite_ = std::move(sprite); }
    UiFillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(UiFillMethod method) { fillMethod_ = method; }
    /// The filled part, 0 to 1 (kept within); 1 by default.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    static void Reflect(TypeBuilder<UiImage>& t) {
        t.Field("sprite", &UiImage::sprite_, kSerialized);
        t.Field("fillMethod", &UiImage::fillMethod_, kSerialized);
        t.Field("fillAmount", &UiImage::fillAmount_, kSerialized);
    }

private:
    Ref<UiSprite> sprite_;
    UiFillMethod fillMethod_ = UiFillMethod::None;
    float fillAmount_ = 1.0f;
};

}  // namespace platform
