#pragma once
// ResourceHudSlot: one resource counter of the game screen: the type's icon and its amount.

#include "game/world/GameDefines.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/UiImage.h"

class ResourceHudSlot : public platform::Component {
    KELMO_OBJECT(ResourceHudSlot, platform::Component, "ResourceHudSlot")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ResourceHudSlot] ";

    ResourceHudSlot() = default;

    /// The world position of the image; zero without one.
    platform::Vector3 _pPosition() const;
    GameDefines::EResourceType _pResourceType() const { return _resourceType; }

    /// Takes the type's icon when the type changes, then shows `amount`.
    void Setup(GameDefines::EResourceType resourceType, int amount);
    void Refresh(int resourceAmount);
    /// The counter's punch: any running pulse stops, the scale restarts from 1 and ends at 1.
    void Pulse();
    /// The same punch on any transform (nothing for none).
    static void PulseTransform(platform::Transform* target);

    static void Reflect(platform::TypeBuilder<ResourceHudSlot>& t);

    // Designer fields.
    platform::Ref<platform::UiImage> _resourceImg;
    platform::Ref<platform::RichTextLabel> _amountText;

private:
    GameDefines::EResourceType _resourceType = GameDefines::EResourceType::NULL_;
};
