/*
 * Shows a resource's icon and amount and gives the counter a short punch when asked. Setup
 * remembers the type it last showed and leaves the text to Refresh, which can also be called alone
 * when just the amount changes. Pulse hands the slot's own transform to the static PulseTransform.
 */
#include "game/hud/ResourceHudSlot.h"

#include "game/world/ResourceData.h"
#include "platform/core/Delegate.h"
#include "platform/text/NumberText.h"
#include "platform/tween/Tween.h"
#include "runtime/startup/VeskaDataAssetReference.h"

KELMO_REGISTER_TYPE(ResourceHudSlot)

using platform::Vector3;

void ResourceHudSlot::Reflect(platform::TypeBuilder<ResourceHudSlot>& t) {
    t.Field("_resourceImg", &ResourceHudSlot::_resourceImg, platform::kSerialized);
    t.Field("_amountText", &ResourceHudSlot::_amountText, platform::kSerialized);
}

Vector3 ResourceHudSlot::_pPosition() const {
    return _resourceImg ? _resourceImg->transform().position() : Vector3();
}

void ResourceHudSlot::Setup(GameDefines::EResourceType resourceType, int amount) {
    // The icon is looked up on a change of type alone. _resourceType starts as NULL_, so the first
    // Setup with a real type fetches its icon.
    if (resourceType != _resourceType) {
        if (_resourceImg) {
            const platform::Ref<ResourceData> data = VeskaDataAssetReference::GetDataAsset<ResourceData>();
            _resourceImg->SetSprite(data ? data->GetIcon(resourceType) : platform::Ref<platform::UiSprite>());
        }
        _resourceType = resourceType;
    }
    Refresh(amount);
}

void ResourceHudSlot::Refresh(int resourceAmount) {
    if (_amountText)
        _amountText->SetText(platform::ToText(resourceAmount));
}

void ResourceHudSlot::Pulse() {
    PulseTransform(&transform());
}

void ResourceHudSlot::PulseTransform(platform::Transform* target) {
    if (!target)
        return;
    platform::Tweens::Kill(*target);
    target->SetLocalScale(Vector3::one());
    // The completion callback outlives this call, so it captures a Ref instead of the raw pointer.
    const platform::Ref<platform::Transform> ref(target);
    platform::Tweens::PunchScale(*target, {0.25f, 0.25f, 0.25f}, 0.5f, 10, 1.0f)
        .OnComplete(platform::Delegate<void()>::Keyed(
            2, [ref] { ref->SetLocalScale(Vector3::one()); }, platform::Ref<platform::Object>(target)));
}
