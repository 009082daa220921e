#pragma once
// BoatUpgrade: a part of the boat that starts locked and is bought in instalments. While the
// player qualifies in its purchase zone, each payment step (at most one per 0.1 s of game time)
// takes one unit of every still-required resource the player owns, then one coin while the
// balance is above 0, from the inventory and the balance at once, and flies each as an icon from
// the HUD to `_resourcePoint`. The locked panel counts down as the icons land, and the upgrade
// unlocks (punch, effect, `_OnUnlocked`, once) when an icon whose own remainder is 0 lands after
// the whole price has been paid. Without a game screen an icon's landing runs at once.
//
// Saved data (global group, no digest), written by every initialised upgrade on each save event:
// "sk_bu_" + `_id` holds the remaining resources as the record serializer's JSON, e.g.
// {"_resources":[{"_type":0,"_amount":3}]} (the saved list replaces the designer's whole), and
// "sk_bu_" + `_id` + "c" the remaining coins as the text of a double. Saved resource text that
// does not read as the record keeps the designer price, with a warning; a saved coin remainder
// that is missing or not finite gives the designer coin price. An upgrade that loads with nothing
// left to pay shows its unlocked object at once, without punch, effect or `_OnUnlocked`.
//
// An upgrade with a `_dependency` is shown once the dependency is unlocked and hidden until then.
// Events are raised inside the call that causes them; main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/InventoryController.h"
#include "game/world/GameDefines.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

class LockedUI;

class BoatUpgrade : public platform::Component {
    KELMO_OBJECT(BoatUpgrade, platform::Component, "BoatUpgrade")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[BoatUpgrade] ";
    static constexpr std::string_view SAVE_KEY_PREFIX = "sk_bu_";
    /// Seconds of game time between two payment steps.
    static constexpr float SEND_RESOURCE_INTERVAL = 0.1f;
    /// Speed of a paid icon's flight.
    static constexpr float RESOURCE_MOVE_SPEED = 1.5f;

    /// A price in resources: one entry per type, in the order they are paid and shown.
    struct ResourceRequirements {
        KELMO_RECORD(ResourceRequirements, "BoatUpgrade.ResourceRequirements")
    public:
        std::vector<InventoryController::Resource> _resources;

        /// A copy with the same entries.
        ResourceRequirements Clone() const { return *this; }

        static void Reflect(platform::TypeBuilder<ResourceRequirements>& t);
    };

    BoatUpgrade() = default;

    const std::string& _pId() const { return _id; }
    bool _pIsInitialised() const { return _isInitialised; }

    /// One payment step (called on every physics step while the player qualifies); nothing once
    /// unlocked or within 0.1 s of the previous step.
    virtual void StartPurchasing();
    /// Does nothing.
    virtual void StopPurchasing() {}

    /// Nothing remains to be paid (also before the upgrade has initialised).
    bool IsUnlocked() const;
    /// Some remaining resource amount is above 0.
    bool HasAnyResourceRequirements() const;
    /// What is still to be paid in resources; empty before the upgrade has initialised.
    const std::optional<ResourceRequirements>& GetRemainingResources() const {
        return _remainingResourceRequirements;
    }
    /// Shows the unlocked object, hides the locked one, punches, plays the effect and raises
    /// `_OnUnlocked`; nothing when the unlocked object is already active, and an error without one.
    void Unlock();
    /// Activate or deactivate the upgrade's own object.
    void Show();
    void Hide();
    /// The tutorial's price: a locked upgrade's remaining resources become what the inventory
    /// holds, entry for entry (0 included); the coins stay. A price that leaves nothing to pay
    /// unlocks it at once. Nothing without a game manager with a player, or once unlocked.
    void ChangeResourcesForFtue();
    /// Lays out the locked panel (when there is one) with the remaining price.
    void InitialiseLockedUIResources();
    /// The save-event handler: writes both keys.
    void Save();

    static void Reflect(platform::TypeBuilder<BoatUpgrade>& t);

    // Designer fields.
    std::string _id;
    /// Shown while locked (the purchase zone and the locked panel live here); may be unset.
    platform::Ref<platform::SceneObject> _locked;
    /// Shown once unlocked; required.
    platform::Ref<platform::SceneObject> _unlocked;
    /// Where paid icons fly to; the upgrade's own position when unset.
    platform::Ref<platform::Transform> _resourcePoint;
    platform::Ref<BoatUpgrade> _dependency;
    platform::Ref<platform::ParticleEffect> _unlockPfx;
    double _coinRequirements = 0.0;
    ResourceRequirements _resourceRequirements;

    /// Raised once set up (after `_pIsInitialised` turns true), and at the unlock.
    platform::Event<> _OnInitialised;
    platform::Event<> _OnUnlocked;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    /// "sk_bu_" + the id: the key of the remaining resources ("c" appended for the coins).
    std::string SaveKey() const { return std::string(SAVE_KEY_PREFIX) + _id; }
    void Initialise();
    void Load();
    void HandleDependency();
    void ApplyDependencyVisibility();
    void OnResourceArrived(GameDefines::EResourceType type, int remaining);
    void OnCoinArrived(double remaining);
    void PlayImpactAtPanel();

    float _sendNextResourceTime = 0.0f;
    bool _isInitialised = false;
    std::optional<ResourceRequirements> _remainingResourceRequirements;
    double _remainingCoinRequirements = 0.0;
    platform::Ref<LockedUI> _lockedUI;
};
