#pragma once
// ScreenGame: the game's HUD screen. So far it carries what the boat's views need of it: the
// hint shown while the player swims too far from the boat.

#include <optional>

#include "game/hud/UIMover.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "ui/screens/ScreenBase.h"

class ScreenGame : public ScreenBase<ScreenGame> {
    KELMO_OBJECT(ScreenGame, ScreenBase<ScreenGame>, "ScreenGame")
public:
    ScreenGame() = default;

    /// Activates or deactivates `_tooFarText` when it is set.
    void ToggleTooFarText(bool isActive);
    /// Flies a coin between a world point and the coin counter, then calls `onComplete`. The
    /// flight is not built yet: `onComplete` runs at once.
    void MoveCoin(std::optional<platform::Vector3> startPos, std::optional<platform::Vector3> endPos,
                  float speed, UIMover::EMoveType moverType, platform::Delegate<void()> onComplete);
    /// Pulses the coin counter (not built yet: nothing happens).
    void PulseCoinSlot() {}

    static void Reflect(platform::TypeBuilder<ScreenGame>& t);

    // Designer fields.
    platform::Ref<platform::SceneObject> _tooFarText;
};
