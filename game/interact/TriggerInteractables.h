#pragma once
// The trigger zones that turn the player's presence into one action each. Every decision is made
// anew on each physics step the player stays inside (from its position, facing, behaviour and
// the stick); only the cabin's allowance time and the jump zone's cooldown persist.
// - CabinInteractable: opens the cabin's overlay, never while the tutorial runs nor within
//   BOARD_INTERACTION_DELAY seconds after boarding begins.
// - BoardBoatInteractable: lets the swimming player board while it is inside.
// - EncounterInteractable: keeps the player's dial empty and opens the encounter's overlay once
//   the encounter has been reached; disabling the zone ends the interaction.
// - JumpInteractable: a player walking the boat, pushing the stick (0.1 or more) and facing the
//   zone (dot 0.5 or more) jumps to the point on the far side; 0.25 s cooldown.
// - PurchaseInteractable: pays for the upgrade above it while the player walks the boat inside,
//   faces it within 90 degrees and pushes the stick past 0.1.
// - ReturnToBoatInteractable: on an encounter, facing the boat (dot above 0.25) and pushing past
//   0.1 fills the dial towards the jump back; anything else walks the encounter.

#include "game/interact/InteractableBase.h"
#include "game/world/BoatUpgrade.h"
#include "platform/core/Ref.h"
#include "platform/navigation/NavLink.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Transform.h"

class CabinInteractable : public InteractableBase {
    KELMO_OBJECT(CabinInteractable, InteractableBase, "CabinInteractable")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[Cabin] ";
    /// Seconds after boarding begins before the cabin opens.
    static constexpr float BOARD_INTERACTION_DELAY = 3.0f;

    CabinInteractable() = default;

    GameDefines::EInteractableType _pInteractableType() const override {
        return GameDefines::EInteractableType::CABIN;
    }
    void OnInteractionStart(platform::Collider& other) override;
    void OnPlayerBoardBoat();

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    float _allowInteractionTime = 0.0f;
};

class BoardBoatInteractable : public InteractableBase {
    KELMO_OBJECT(BoardBoatInteractable, InteractableBase, "BoardBoatInteractable")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[BoardBoatInteractable] ";

    BoardBoatInteractable() = default;

    GameDefines::EInteractableType _pInteractableType() const override {
        return GameDefines::EInteractableType::BOARD_BOAT;
    }

protected:
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

class EncounterInteractable : public InteractableBase {
    KELMO_OBJECT(EncounterInteractable, InteractableBase, "EncounterInteractable")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[EncounterInteractable] ";

    EncounterInteractable() = default;

    GameDefines::EInteractableType _pInteractableType() const override {
        return GameDefines::EInteractableType::ENCOUNTER;
    }
    void OnInteractionStart(platform::Collider& other) override;

protected:
    void OnDisable() override;
};

class JumpInteractable : public InteractableBase {
    KELMO_OBJECT(JumpInteractable, InteractableBase, "JumpInteractable")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[JumpInteractable] ";

    JumpInteractable() = default;

    GameDefines::EInteractableType _pInteractableType() const override {
        return GameDefines::EInteractableType::JUMP;
    }

    static void Reflect(platform::TypeBuilder<JumpInteractable>& t);

    // Designer fields: the two landing points and the crew's link across the same gap.
    platform::Ref<platform::Transform> _pointRight;
    platform::Ref<platform::Transform> _pointLeft;
    platform::Ref<platform::NavLink> _navLink;

protected:
    void OnWake() override;
    void OnTriggerStay(platform::Collider& other) override;

private:
    float _cooldown = 0.0f;
};

class PurchaseInteractable : public InteractableBase {
    KELMO_OBJECT(PurchaseInteractable, InteractableBase, "PurchaseInteractable")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[PurchaseInteractable] ";

    PurchaseInteractable() = default;

    GameDefines::EInteractableType _pInteractableType() const override {
        return GameDefines::EInteractableType::PURCHASE;
    }

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    platform::Ref<BoatUpgrade> _upgrade;
};

class ReturnToBoatInteractable : public InteractableBase {
    KELMO_OBJECT(ReturnToBoatInteractable, InteractableBase, "ReturnToBoatInteractable")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ReturnToBoatInteractable] ";

    ReturnToBoatInteractable() = default;

    /// No boat, or the player is jumping.
    bool IsBlocked() const;

protected:
    void OnTriggerStay(platform::Collider& other) override;
};
