/*
 * Fills the device popup from the player's current interactable and turns each button into one
 * call: using the device goes to the player, assigning crew goes to the game manager. Both
 * handlers end the flow even when the player or manager is gone, so a click closes the popup
 * either way.
 */
#include "game/overlays/ScreenOverlayAssign.h"

#include "game/interact/InteractableBase.h"
#include "game/world/GameManager.h"

KELMO_REGISTER_TYPE(ScreenOverlayAssign)

using EInteractableType = GameDefines::EInteractableType;

ScreenOverlayAssign::ScreenOverlayAssign()
    : NAME_LOOKUP{{EInteractableType::ROD, "ROD"},
                  {EInteractableType::CLAW, "CLAW"},
                  {EInteractableType::NET, "NET"}} {}

void ScreenOverlayAssign::Reflect(platform::TypeBuilder<ScreenOverlayAssign>& t) {
    t.Field("_interactableNameText", &ScreenOverlayAssign::_interactableNameText, platform::kSerialized);
    t.Method("OnBtnUse", &ScreenOverlayAssign::OnBtnUse);
    t.Method("OnBtnAssign", &ScreenOverlayAssign::OnBtnAssign);
}

void ScreenOverlayAssign::OnShowScreen() {
    ScreenBase<ScreenOverlayAssign>::OnShowScreen();
    if (!_interactableNameText)
        return;
    const platform::Ref<CharacterBase> player = GameManager::_pPlayer();
    const platform::Ref<InteractableBase> interactable = player ? player->_pCurrentInteractable() : nullptr;
    if (!interactable)
        return;
    // The lookup uses find because the map is const and a type without a name, such as CABIN, must
    // leave the label alone instead of failing.
    const auto name = NAME_LOOKUP.find(interactable->_pInteractableType());
    if (name != NAME_LOOKUP.end())
        _interactableNameText->SetText(name->second);
}

void ScreenOverlayAssign::OnBtnUse() {
    if (const platform::Ref<CharacterBase> player = GameManager::_pPlayer())
        player->StartWorkInteractable();
    EndFlow();
}

void ScreenOverlayAssign::OnBtnAssign() {
    if (const platform::Ref<GameManager> manager = GameManager::Existing())
        manager->AssignCrew();
    EndFlow();
}
