#pragma once
// SunkenBoat: the encounter of a wreck with a survivor on it. So far it carries what the game
// manager needs of it: the survivor, whom the player may save into the crew.

#include "game/encounters/Encounter.h"
#include "game/world/CharacterBase.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"

class SunkenBoat : public Encounter {
    KELMO_OBJECT(SunkenBoat, Encounter, "SunkenBoat")
public:
    SunkenBoat() = default;

    /// The character waiting on the wreck; empty when there is none.
    platform::Ref<CharacterBase> _pSurvivor() const { return _survivor; }

    // Run-time field.
    platform::Ref<CharacterBase> _survivor;
};
