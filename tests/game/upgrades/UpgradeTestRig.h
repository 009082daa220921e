#pragma once
// Boat upgrades in a small play scene: the gathering rig's manager, inventory and game screen (so
// paid icons really fly), an impact-effect pool, and upgrades built the way the boat holds them:
// a locked part carrying the panel (three resource slots and a coin slot), an unlocked part, a
// resource point and an unlock effect.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/hud/LockedUI.h"
#include "game/hud/LockedUIResourceSlot.h"
#include "game/world/BoatUpgrade.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/UiImage.h"
#include "tests/game/gathering/GatheringTestTypes.h"

namespace kelmo::test {

using Price = std::vector<InventoryController::Resource>;

/// A panel slot: an icon and an amount text.
inline platform::Ref<LockedUIResourceSlot> MakeLockedSlot(const std::string& name,
                                                          const platform::Ref<platform::Transform>& parent) {
    auto object = platform::SceneObject::Create(name, parent);
    object->AddComponent<platform::RectTransform>();
    auto icon =
        platform::SceneObject::Create("Icon", platform::Ref<platform::Transform>(&object->transform()));
    icon->AddComponent<platform::RectTransform>();
    return object->AddComponent<LockedUIResourceSlot>([&](LockedUIResourceSlot& s) {
        s._resourceImg = icon->AddComponent<platform::UiImage>();
        s._amountText = object->AddComponent<platform::RichTextLabel>();
    });
}

/// A panel with `slots` resource slots and a coin slot under `parent`.
inline platform::Ref<LockedUI> MakeLockedPanel(int slots,
                                               const platform::Ref<platform::Transform>& parent = {}) {
    auto object = platform::SceneObject::Create("Locked Panel", parent);
    object->AddComponent<platform::RectTransform>();
    const platform::Ref<platform::Transform> root(&object->transform());
    std::vector<platform::Ref<LockedUIResourceSlot>> resourceSlots;
    for (int i = 0; i < slots; ++i)
        resourceSlots.push_back(MakeLockedSlot("Slot " + std::to_string(i), root));
    auto coinSlot = MakeLockedSlot("Coin Slot", root);
    return object->AddComponent<LockedUI>([&](LockedUI& ui) {
        ui._resourceSlots = resourceSlots;
        ui._coinSlot = coinSlot;
    });
}

/// What a slot shows: its amount while active, "-" while hidden.
inline std::string Shown(const platform::Ref<LockedUIResourceSlot>& slot) {
    return slot->sceneObject().activeSelf() ? slot->_amountText->text() : "-";
}

class UpgradeTest : public GatheringTest {
protected:
    struct Upgrade {
        platform::Ref<BoatUpgrade> upgrade;
        platform::Ref<platform::SceneObject> locked;
        platform::Ref<platform::SceneObject> unlocked;
        platform::Ref<LockedUI> panel;
        platform::Ref<platform::ParticleEffect> effect;
        int unlockEvents = 0;
        int initialisedEvents = 0;

        /// The panel's slots as shown: resource slots in order, then the coin slot.
        std::vector<std::string> PanelText() const {
            std::vector<std::string> shown;
            for (const auto& slot : panel->_resourceSlots)
                shown.push_back(Shown(slot));
            shown.push_back(Shown(panel->_coinSlot));
            return shown;
        }
        bool IsShowingUnlocked() const { return unlocked->activeSelf() && !locked->activeSelf(); }
    };

    /// The game with its screen up, an impact pool, and the player holding `wood` and `plastic`
    /// (both entries made, so both HUD slots exist) and `coins`.
    void StartWithHoldings(int wood, int plastic, double coins) {
        StartGame();
        registry->_impactPfxPool = MakePieces("Impact", 16);
        MakeScreen(16);
        ShowScreen();
        InventoryController::AddInventory(EResourceType::WOOD, wood);
        InventoryController::AddInventory(EResourceType::PLASTIC, plastic);
        CurrencyController::AddCoins(coins - CurrencyController::_pCoins());
    }

    /// An upgrade priced `price` and `coins`; the handlers count its events from the start.
    /// Kept in `upgrades`, whose addresses stay put.
    Upgrade& MakeUpgrade(const std::string& id, const Price& price, double coins,
                         platform::Ref<BoatUpgrade> dependency = {}) {
        Upgrade& u = upgrades.emplace_back();
        auto root = platform::SceneObject::Create("Upgrade " + id);
        root->SetActive(false);
        const platform::Ref<platform::Transform> rootTrans(&root->transform());
        u.locked = platform::SceneObject::Create("Locked", rootTrans);
        u.panel = MakeLockedPanel(3, platform::Ref<platform::Transform>(&u.locked->transform()));
        u.panel->transform().SetLocalPosition({0, 3, 0});
        u.unlocked = platform::SceneObject::Create("Unlocked", rootTrans);
        auto point = platform::SceneObject::Create("Resource Point", rootTrans);
        u.effect = platform::SceneObject::Create("Unlock Effect", rootTrans)
                       ->AddComponent<platform::ParticleEffect>();
        u.upgrade = root->AddComponent<BoatUpgrade>([&](BoatUpgrade& b) {
            b._id = id;
            b._locked = u.locked;
            b._unlocked = u.unlocked;
            b._resourcePoint = platform::Ref<platform::Transform>(&point->transform());
            b._dependency = dependency;
            b._unlockPfx = u.effect;
            b._coinRequirements = coins;
            b._resourceRequirements._resources = price;
        });
        Upgrade* counted = &u;
        u.upgrade->_OnUnlocked.Subscribe(
            platform::Delegate<void()>::Keyed(1, [counted] { ++counted->unlockEvents; }));
        u.upgrade->_OnInitialised.Subscribe(
            platform::Delegate<void()>::Keyed(1, [counted] { ++counted->initialisedEvents; }));
        root->SetActive(true);
        return u;
    }

    /// Flies every icon in the air home (a flight takes about 1 / 1.5 s).
    void LandIcons() { h.Step(60); }

    std::deque<Upgrade> upgrades;
};

}  // namespace kelmo::test
