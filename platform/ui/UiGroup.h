#pragma once
// UiGroup: settings for a whole UI subtree: alpha, whether its controls are interactable and
// whether its graphics take pointer hits. Enabled groups combine down the tree: the alphas
// multiply, and the flags hold only where every group above says so.

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class SceneObject;

class UiGroup : public Component {
    KELMO_OBJECT(UiGroup, Component, "platform.UiGroup")
public:
    UiGroup() = default;

    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksPointer() const { return blocksPointer_; }
    void SetBlocksPointer(bool value) { blocksPointer_ = value; }

    struct Combined {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksPointer = true;
    };
    /// What the enabled groups on `object` and its parents (inactive ones included) say.
    static Combined CombinedFor(const SceneObject& object);

    static void Reflect(TypeBuilder<UiGroup>& t) {
        t.Field("alpha", &UiGroup::alpha_, kSerialized);
        t.Field("interactable", &UiGroup::interactable_, kSerialized);
        t.Field("blocksPointer", &UiGroup::blocksPointer_, kSerialized);
    }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksPointer_ = true;
};

}  // namespace platform
