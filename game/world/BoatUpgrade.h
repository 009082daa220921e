#pragma once
// BoatUpgrade: a part of the boat that starts locked and is bought in instalments while the
// player pushes towards it inside its purchase zone. So far it carries what the purchase zone
// and the tutorial call: the payment step and its stop, the id, what remains to be paid (the
// designer price from its wake on), the tutorial's re-price, showing and hiding, and the unlock
// event.

#include <string>
#include <vector>

#include "game/economy/InventoryController.h"
#include "platform/core/Event.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class BoatUpgrade : public platform::Component {
    KELMO_OBJECT(BoatUpgrade, platform::Component, "BoatUpgrade")
public:
    /// A price in resources: one entry per type.
    struct ResourceRequirements {
        KELMO_RECORD(ResourceRequirements, "BoatUpgrade.ResourceRequirements")
    public:
        std::vector<InventoryController::Resource> _resources;
        static void Reflect(platform::TypeBuilder<ResourceRequirements>& t);
    };

    BoatUpgrade() = default;

    /// One payment step (called on every physics step while the player qualifies).
    virtual void StartPurchasing() {}
    /// Does nothing.
    virtual void StopPurchasing() {}

    const std::string& _pId() const { return _id; }
    bool _pIsInitialised() const { return _isInitialised; }
    /// Nothing remains to be paid: no coins above 0 and no resource amount above 0.
    bool IsUnlocked() const;
    const ResourceRequirements& GetRemainingResources() const { return _remainingResourceRequirements; }
    /// The tutorial's price: the remaining resources become exactly what the inventory holds,
    /// entry by entry in its order (amounts of 0 included); the coin price stays. Nothing
    /// without a game manager with a player.
    void ChangeResourcesForFtue();
    /// Activate or deactivate the upgrade's own object.
    void Show();
    void Hide();

    static void Reflect(platform::TypeBuilder<BoatUpgrade>& t);

    // Designer fields.
    std::string _id;
    double _coinRequirements = 0.0;
    ResourceRequirements _resourceRequirements;

    /// Raised once when the upgrade unlocks in play (never for one that loads paid).
    platform::Event<> _OnUnlocked;

protected:
    void OnWake() override;

private:
    bool _isInitialised = false;
    ResourceRequirements _remainingResourceRequirements;
    double _remainingCoinRequirements = 0.0;
};
