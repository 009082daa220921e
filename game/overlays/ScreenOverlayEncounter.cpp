/*
 * Shows the panel that fits the current encounter and carries its buttons' choices to the game
 * manager. The panels hold no reference to the overlay: their handlers pass a small lambda to
 * Choose, which finds the manager and the overlay through their static accessors. The panel has to
 * be picked on show, before a button can be pressed, and the choice itself closes the overlay.
 */
#include "game/overlays/ScreenOverlayEncounter.h"

#include "game/world/GameManager.h"

KELMO_REGISTER_TYPE(ScreenOverlayEncounter)
KELMO_REGISTER_TYPE(ScreenLoading)
KELMO_REGISTER_TYPE(UIMerchant)
KELMO_REGISTER_TYPE(UIGarbageIsland)
KELMO_REGISTER_TYPE(UISunkenBoat)

using EEncounterType = GameDefines::EEncounterType;
using platform::Ref;

namespace {

// Takes the base component pointer so that the three unrelated panel types can share it. A panel
// left unassigned is skipped.
void SetPanelActive(platform::Component* panel, bool active) {
    if (panel)
        panel->sceneObject().SetActive(active);
}

/// Runs `choice` on the game manager, then ends the encounter overlay's flow.
template <class Choice>
void Choose(Choice choice) {
    // The choice runs while the overlay is still open, and the flow ends afterwards. A missing
    // manager skips only the choice, so the click still closes the overlay.
    if (const Ref<GameManager> manager = GameManager::Existing())
        choice(*manager);
    if (const Ref<ScreenOverlayEncounter> overlay = ScreenOverlayEncounter::_pInstance())
        overlay->EndFlow();
}

}  // namespace

void ScreenOverlayEncounter::Reflect(platform::TypeBuilder<ScreenOverlayEncounter>& t) {
    t.Field("_merchant", &ScreenOverlayEncounter::_merchant, platform::kSerialized);
    t.Field("_sunkenBoat", &ScreenOverlayEncounter::_sunkenBoat, platform::kSerialized);
    t.Field("_garbageIsland", &ScreenOverlayEncounter::_garbageIsland, platform::kSerialized);
}

void ScreenOverlayEncounter::OnShowScreen() {
    ScreenBase<ScreenOverlayEncounter>::OnShowScreen();
    const Ref<GameManager> manager = GameManager::Existing();
    const Ref<Encounter> encounter = manager ? manager->_pCurrentEncounter() : Ref<Encounter>();
    if (!encounter)
        return;
    const EEncounterType type = encounter->_pType();
    // The three comparisons exclude each other, so at most one panel ends up active: MERCHANT
    // gives on, off, off. A type without a panel here turns all three off.
    SetPanelActive(_merchant.Get(), type == EEncounterType::MERCHANT);
    SetPanelActive(_sunkenBoat.Get(), type == EEncounterType::SUNKEN_BOAT);
    SetPanelActive(_garbageIsland.Get(), type == EEncounterType::GARBAGE_ISLAND);
}

void UIMerchant::Reflect(platform::TypeBuilder<UIMerchant>& t) {
    t.Method("OnBtnSell", &UIMerchant::OnBtnSell);
    t.Method("OnBtnIgnore", &UIMerchant::OnBtnIgnore);
}

void UIMerchant::OnBtnSell() {
    Choose([](GameManager& m) { m.SellFish(); });
}

void UIMerchant::OnBtnIgnore() {
    Choose([](GameManager& m) { m.OnIgnoreEncounter(); });
}

void UIGarbageIsland::Reflect(platform::TypeBuilder<UIGarbageIsland>& t) {
    t.Method("OnBtnTake", &UIGarbageIsland::OnBtnTake);
    t.Method("OnBtnIgnore", &UIGarbageIsland::OnBtnIgnore);
}

// Taking the garbage makes the same manager call as robbing the sunken boat; the handler passes no
// encounter type along.
void UIGarbageIsland::OnBtnTake() {
    Choose([](GameManager& m) { m.JumpToEncounter(); });
}

void UIGarbageIsland::OnBtnIgnore() {
    Choose([](GameManager& m) { m.OnIgnoreEncounter(); });
}

void UISunkenBoat::Reflect(platform::TypeBuilder<UISunkenBoat>& t) {
    t.Field("_saveBtn", &UISunkenBoat::_saveBtn, platform::kSerialized);
    t.Field("_ignoreBtn", &UISunkenBoat::_ignoreBtn, platform::kSerialized);
    t.Method("OnBtnSave", &UISunkenBoat::OnBtnSave);
    t.Method("OnBtnRob", &UISunkenBoat::OnBtnRob);
    t.Method("OnBtnIgnore", &UISunkenBoat::OnBtnIgnore);
}

// Crew room is read when the panel becomes active and is not followed while it stays open. Exactly
// one of the two buttons is switched on, while robbing is left untouched and so does not depend on
// crew room.
void UISunkenBoat::OnEnable() {
    const Ref<GameManager> manager = GameManager::Existing();
    // A missing manager counts as a crew with room, so the save button is the one shown.
    const bool isCrewFull = manager && manager->IsCrewCapacityReached();
    if (_saveBtn)
        _saveBtn->SetActive(!isCrewFull);
    if (_ignoreBtn)
        _ignoreBtn->SetActive(isCrewFull);
}

// The room test is made in OnEnable, which deactivates this button for a full crew; the handler
// itself does not repeat it.
void UISunkenBoat::OnBtnSave() {
    Choose([](GameManager& m) { m.SaveSurvivor(); });
}

void UISunkenBoat::OnBtnRob() {
    Choose([](GameManager& m) { m.JumpToEncounter(); });
}

void UISunkenBoat::OnBtnIgnore() {
    Choose([](GameManager& m) { m.OnIgnoreEncounter(); });
}
