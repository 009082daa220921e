#pragma once
// Boat: the component on the root of the boat's template. The boat stays in place near the world
// origin while the world scrolls past it; only its main body rocks, and the player and the crew
// are parented to that body. It holds the spawn points of the player and of restored crew
// members and the encounter zone that is on only while an encounter has been reached.

#include "game/interact/InteractableBase.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class Boat : public platform::Component {
    KELMO_OBJECT(Boat, platform::Component, "Boat")
public:
    Boat() = default;

    const platform::Ref<platform::Transform>& _pBoatMainTrans() const { return _boatMainTrans; }
    const platform::Ref<platform::Transform>& _pPlayerSpawnPoint() const { return _playerSpawnPoint; }
    const platform::Ref<platform::Transform>& _pCrewSpawnPoint() const { return _crewSpawnPoint; }

    /// Activates or deactivates the encounter zone's object, when the zone is set.
    void ToggleObstructionInteractableActive(bool isActive);

    static void Reflect(platform::TypeBuilder<Boat>& t);

    // Designer fields.
    /// The body that rocks; the characters are its children.
    platform::Ref<platform::Transform> _boatMainTrans;
    platform::Ref<platform::Transform> _playerSpawnPoint;
    platform::Ref<platform::Transform> _crewSpawnPoint;
    platform::Ref<InteractableBase> _obstructionInteractable;
    /// Degrees.
    float _bobIntensity = 0.0f;
    /// Radians per second.
    float _bobSpeed = 0.0f;

protected:
    /// Rocks the main body, except while the player boards.
    void OnFrame() override;

private:
    /// The two rocking phases.
    platform::Vector2 _bobing;
};
