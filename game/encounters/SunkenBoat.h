#pragma once
// SunkenBoat: the encounter of a wreck with a survivor on it and a shark circling it. A full crew
// meets an empty wreck: the survivor is hidden on wake. When the encounter ends the wreck sinks
// and drifts back like a garbage island, shows its bubbles, and hands a survivor still waiting to
// the shark, which chases and eats it; with nobody waiting the shark sinks.

#include <vector>

#include "game/encounters/Encounter.h"
#include "game/encounters/Shark.h"
#include "game/world/CharacterBase.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

class SunkenBoat : public Encounter {
    KELMO_OBJECT(SunkenBoat, Encounter, "SunkenBoat")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[SunkenBoat] ";

    SunkenBoat() = default;

    GameDefines::EEncounterType _pType() const override { return GameDefines::EEncounterType::SUNKEN_BOAT; }

    /// The character waiting on the wreck; empty when there is none.
    platform::Ref<CharacterBase> _pSurvivor() const { return _survivor; }

    void OnEndEncounter() override;
    /// Hands a survivor still waiting on the wreck to the shark; true when it did.
    bool SharkKillSurvivor();

    static void Reflect(platform::TypeBuilder<SunkenBoat>& t);

    // Designer fields.
    platform::Ref<platform::Transform> _visual;
    platform::Ref<Shark> _shark;
    /// Degrees.
    float _bobIntensity = 0.0f;
    /// Radians per second.
    float _bobSpeed = 0.0f;
    platform::Ref<platform::SceneObject> _bubbles;

    // Run-time field.
    platform::Ref<CharacterBase> _survivor;

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    platform::Vector2 _bobing;
    std::vector<platform::Ref<platform::Collider>> _colliders;
};
