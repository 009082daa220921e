#pragma once
// CharacterBase: the base of the components on the roots of the character templates (the
// player and the crew), which the level data names. So far only the type exists, so that
// templates and the level data can refer to it.

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class CharacterBase : public platform::Component {
    KELMO_OBJECT(CharacterBase, platform::Component, "CharacterBase")
public:
    CharacterBase() = default;
};
