#pragma once
// CrewCharacter: a member of the crew, created by the game manager from the level's crew
// template or saved from a sunken boat. Its behaviours are not built yet: it has the character
// base's only.

#include "game/world/CharacterBase.h"
#include "platform/reflect/Reflection.h"

class CrewCharacter : public CharacterBase {
    KELMO_OBJECT(CrewCharacter, CharacterBase, "CrewCharacter")
public:
    CrewCharacter() = default;
};
