#pragma once
// GarbageIsland: an encounter of floating debris the player can jump over to and pick up. When
// it ends its colliders go off, and it sinks, drifts back behind the boat and destroys itself.

#include <vector>

#include "game/encounters/Encounter.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflection.h"

class GarbageIsland : public Encounter {
    KELMO_OBJECT(GarbageIsland, Encounter, "GarbageIsland")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[GarbageIsland] ";

    GarbageIsland() = default;

    GameDefines::EEncounterType _pType() const override {
        return GameDefines::EEncounterType::GARBAGE_ISLAND;
    }
    void OnEndEncounter() override;

protected:
    void OnWake() override;

private:
    std::vector<platform::Ref<platform::Collider>> _colliders;
};
