#pragma once
// Player: the character the user steers. The game manager creates it on the boat at start-up.
// Its behaviours are not built yet: it has the character base's only.

#include "game/world/CharacterBase.h"
#include "platform/reflect/Reflection.h"

class Player : public CharacterBase {
    KELMO_OBJECT(Player, CharacterBase, "Player")
public:
    Player() = default;
};
