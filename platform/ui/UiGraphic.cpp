/*
 * Looks up a graphic's rectangle and canvas afresh on each call, so nothing cached goes stale when
 * the object is moved to another parent.
 */
#include "platform/ui/UiGraphic.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* UiGraphic::rectTransform() const {
    return sceneObject().FindComponent<RectTransform>().Get();
}

Canvas* UiGraphic::canvas() const {
    return sceneObject().FindComponentInParents<Canvas>(true).Get();
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::UiGraphic)
