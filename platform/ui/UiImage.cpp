/*
 * Keeps the fill amount within 0 to 1: 1.5 becomes 1.
 */
#include "platform/ui/UiImage.h"

#include "platform/math/Scalar.h"

namespace platform {

void UiImage::SetFillAmount(float amount) {
    fillAmount_ = Scalar::Clamp01(amount);
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::UiImage)
