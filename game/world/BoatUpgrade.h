#pragma once
// BoatUpgrade: a part of the boat that starts locked and is bought in instalments while the
// player pushes towards it inside its purchase zone. So far it carries what the purchase zone
// calls: the payment step and its stop.

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class BoatUpgrade : public platform::Component {
    KELMO_OBJECT(BoatUpgrade, platform::Component, "BoatUpgrade")
public:
    BoatUpgrade() = default;

    /// One payment step (called on every physics step while the player qualifies).
    virtual void StartPurchasing() {}
    /// Does nothing.
    virtual void StopPurchasing() {}
};
