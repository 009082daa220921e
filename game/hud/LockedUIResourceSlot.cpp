/*
 * Fills and hides one slot through its own scene object. UpdateAmount changes the text alone, so
 * after Hide it takes Setup to make the slot visible again.
 */
#include "game/hud/LockedUIResourceSlot.h"

#include "game/world/ResourceData.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/NumberText.h"
#include "runtime/startup/VeskaDataAssetReference.h"

KELMO_REGISTER_TYPE(LockedUIResourceSlot)

void LockedUIResourceSlot::Reflect(platform::TypeBuilder<LockedUIResourceSlot>& t) {
    t.Field("_resourceImg", &LockedUIResourceSlot::_resourceImg, platform::kSerialized);
    t.Field("_amountText", &LockedUIResourceSlot::_amountText, platform::kSerialized);
}

void LockedUIResourceSlot::Setup(const InventoryController::Resource& resource) {
    sceneObject().SetActive(true);
    if (_resourceImg) {
        const platform::Ref<ResourceData> data = VeskaDataAssetReference::GetDataAsset<ResourceData>();
        // Without the data asset the sprite is set to an empty reference, so a reused slot doesn't
        // keep the icon of the resource it showed before.
        _resourceImg->SetSprite(data ? data->GetIcon(resource._type) : platform::Ref<platform::UiSprite>());
    }
    UpdateAmount(resource._amount);
}

void LockedUIResourceSlot::UpdateAmount(int amount) {
    if (_amountText)
        _amountText->SetText(platform::ToText(amount));
}

void LockedUIResourceSlot::Hide() {
    sceneObject().SetActive(false);
}
