/*
 * Walks from an object up to its root and folds the enabled groups it meets into one result,
 * starting from alpha 1 and both flags true.
 */
#include "platform/ui/UiGroup.h"

#include "platform/scene/SceneObject.h"

namespace platform {

UiGroup::Combined UiGroup::CombinedFor(const SceneObject& object) {
    Combined combined;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            const auto* group = dynamic_cast<const UiGroup*>(&o->GetComponentAt(i));
            if (!group || !group->IsAlive() || !group->enabled())
                continue;
            // Two nested groups of alpha 0.5 give 0.25; the product is not clamped.
            combined.alpha *= group->alpha_;
            combined.interactable = combined.interactable && group->interactable_;
            combined.blocksPointer = combined.blocksPointer && group->blocksPointer_;
        }
    }
    return combined;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::UiGroup)
