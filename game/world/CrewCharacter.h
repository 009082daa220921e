#pragma once
// CrewCharacter: a crew member or a survivor, walking the boat's navigation mesh with the
// navigation agent on its object. A crew member roams (a random destination within 10 units, then
// a wait of 1 to 3 s at each), walks to the stand point of the device it is assigned to and works
// it. A survivor waves on its wreck; saved, it jumps onto the boat's player spawn point in 0.75 s
// and roams; chased by the shark it dives off, swims away, drowns and is destroyed 5.5 s after
// its dive ends.

#include "game/world/CharacterBase.h"
#include "platform/core/Ref.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Routine.h"

class CrewCharacter : public CharacterBase {
    KELMO_OBJECT(CrewCharacter, CharacterBase, "CrewCharacter")
public:
    /// How far a random destination may lie, and how far from it the mesh is searched.
    static constexpr float ROAM_RADIUS = 10.0f;

    CrewCharacter() = default;

    void SwitchBehaviour(GameDefines::EBehaviour behaviour, BehaviourParameters parameters = {}) override;
    void StartWorkInteractable() override;
    /// Seeks a new random destination after a wait.
    void SetRandomDestination();

    const platform::Ref<platform::NavAgent>& _pAgent() const { return _agent; }
    bool _pIsCalculatingPath() const { return _isCalculatingPath; }

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    platform::Routine RandomDestination();
    platform::Routine Escape();
    void SetAgentEnabled(bool enabled);
    void SetAnimatorBool(int hash, bool value);

    platform::Ref<platform::NavAgent> _agent;
    platform::NavPath _path;
    bool _isCalculatingPath = false;
};
