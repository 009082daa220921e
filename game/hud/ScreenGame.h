#pragma once
// ScreenGame: the game's HUD screen. So far it carries what the boat's views need of it: the
// hint shown while the player swims too far from the boat.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "ui/screens/ScreenBase.h"

class ScreenGame : public ScreenBase<ScreenGame> {
    KELMO_OBJECT(ScreenGame, ScreenBase<ScreenGame>, "ScreenGame")
public:
    ScreenGame() = default;

    /// Activates or deactivates `_tooFarText` when it is set.
    void ToggleTooFarText(bool isActive);

    static void Reflect(platform::TypeBuilder<ScreenGame>& t);

    // Designer fields.
    platform::Ref<platform::SceneObject> _tooFarText;
};
