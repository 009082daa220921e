/*
 * Sells two capacity levels against the coin balance. Prices are cached when the screen shows and
 * again after each purchase; the per-frame button refresh and the purchase handlers both compare
 * the balance with that cached price, so the amount charged is the amount displayed. Whether a
 * capacity is at its last level is asked of the game manager afresh each time. Without a manager
 * the texts, buttons and balance stay as they are.
 */
#include "game/overlays/ScreenOverlayCabin.h"

#include <string>

#include "game/economy/CurrencyController.h"
#include "game/world/GameManager.h"
#include "platform/math/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/NumberText.h"

KELMO_REGISTER_TYPE(ScreenOverlayCabin)

using platform::Ref;

namespace {

// With current 10 and next 15 this gives a green "+5". At the last level it returns an empty
// string before next is used, so next need not be meaningful then.
std::string GainText(int current, int next, bool isMaxLevel) {
    return isMaxLevel ? std::string() : "<color=green>+" + platform::ToText(next - current) + "</color>";
}

void ShowCapacity(const Ref<platform::RichTextLabel>& text, int current, int next, bool isMaxLevel) {
    if (text)
        text->SetText(platform::ToText(current) + " " + GainText(current, next, isMaxLevel));
}

void ShowCost(const Ref<platform::RichTextLabel>& text, double cost) {
    if (text)
        text->SetText(platform::ToText(cost));
}

/// The button offered for a price at the balance, shown below the last level only.
void RefreshOffer(const Ref<platform::UiButton>& button, const Ref<platform::RichTextLabel>& costText,
                  double cost, bool isMaxLevel) {
    if (!button)
        return;
    // A price equal to the balance counts as affordable: at 50 coins a price of 50 is white and 51
    // is red. The purchase handlers refuse on the strict opposite, coins below cost, so button and
    // handler agree.
    const bool affordable = cost <= CurrencyController::_pCoins();
    button->SetInteractable(affordable);
    button->sceneObject().SetActive(!isMaxLevel);
    if (costText)
        costText->SetColor(affordable ? platform::Color::white() : platform::Color::red());
}

}  // namespace

void ScreenOverlayCabin::Reflect(platform::TypeBuilder<ScreenOverlayCabin>& t) {
    t.Field("_btnHullCapacity", &ScreenOverlayCabin::_btnHullCapacity, platform::kSerialized);
    t.Field("_btnCarryCapacity", &ScreenOverlayCabin::_btnCarryCapacity, platform::kSerialized);
    t.Field("_hullCostText", &ScreenOverlayCabin::_hullCostText, platform::kSerialized);
    t.Field("_carryCostText", &ScreenOverlayCabin::_carryCostText, platform::kSerialized);
    t.Field("_hullCapacityText", &ScreenOverlayCabin::_hullCapacityText, platform::kSerialized);
    t.Field("_carryCapacityText", &ScreenOverlayCabin::_carryCapacityText, platform::kSerialized);
    t.Method("OnBtnPurchaseHullCapacity", &ScreenOverlayCabin::OnBtnPurchaseHullCapacity);
    t.Method("OnBtnPurchaseCarryCapacity", &ScreenOverlayCabin::OnBtnPurchaseCarryCapacity);
    t.Method("OnBtnClose", &ScreenOverlayCabin::OnBtnClose);
}

void ScreenOverlayCabin::OnShowScreen() {
    ScreenBase<ScreenOverlayCabin>::OnShowScreen();
    SetCosts();
    SetCapacity();
}

// OnFrame and the purchase handlers work from these cached prices, so this must run after a level
// changes. Until it has run once with a manager, both prices are 0.
void ScreenOverlayCabin::SetCosts() {
    const Ref<GameManager> manager = GameManager::Existing();
    if (!manager)
        return;
    _hullCost = manager->GetHullCapacityUpgradeCost();
    _carryCost = manager->GetCarryCapacityUpgradeCost();
    ShowCost(_hullCostText, _hullCost);
    ShowCost(_carryCostText, _carryCost);
}

void ScreenOverlayCabin::SetCapacity() {
    const Ref<GameManager> manager = GameManager::Existing();
    if (!manager)
        return;
    ShowCapacity(_hullCapacityText, manager->_pHullCapacity(), manager->GetNextHullCapacity(),
                 manager->IsHullCapacityMaxLevel());
    ShowCapacity(_carryCapacityText, manager->_pCarryCapacity(), manager->GetNextCarryCapacity(),
                 manager->IsCarryCapacityMaxLevel());
}

// Runs each frame because the balance can change while the popup is open. With 100 coins and
// prices of 60 and 50, buying the first leaves 40, and the second button is disabled with a red
// price on the next frame.
void ScreenOverlayCabin::OnFrame() {
    ScreenBase<ScreenOverlayCabin>::OnFrame();
    const Ref<GameManager> manager = GameManager::Existing();
    if (!manager)
        return;
    RefreshOffer(_btnHullCapacity, _hullCostText, _hullCost, manager->IsHullCapacityMaxLevel());
    RefreshOffer(_btnCarryCapacity, _carryCostText, _carryCost, manager->IsCarryCapacityMaxLevel());
}

void ScreenOverlayCabin::OnBtnPurchaseHullCapacity() {
    const Ref<GameManager> manager = GameManager::Existing();
    if (!manager || manager->IsHullCapacityMaxLevel() || CurrencyController::_pCoins() < _hullCost)
        return;
    // The deduction comes before SetCosts, which overwrites the cached price with the next
    // level's; in the other order the player would pay for the wrong level.
    CurrencyController::DeductCoins(_hullCost);
    manager->OnPurchaseHullCapacity();
    SetCosts();
    SetCapacity();
}

void ScreenOverlayCabin::OnBtnPurchaseCarryCapacity() {
    const Ref<GameManager> manager = GameManager::Existing();
    if (!manager || manager->IsCarryCapacityMaxLevel() || CurrencyController::_pCoins() < _carryCost)
        return;
    CurrencyController::DeductCoins(_carryCost);
    manager->OnPurchaseCarryCapacity();
    // Both capacities are refreshed although only one was bought, since SetCosts and SetCapacity
    // each cover the pair.
    SetCosts();
    SetCapacity();
}

void ScreenOverlayCabin::OnBtnClose() {
    EndFlow();
}
