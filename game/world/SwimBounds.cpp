/*
 * Turns the player's entry into and exit from a trigger volume into showing and hiding a hint on
 * the game screen.
 */
#include "game/world/SwimBounds.h"

#include "game/hud/ScreenGame.h"
#include "game/world/GameDefines.h"
#include "ui/screens/ScreenHelper.h"

KELMO_REGISTER_TYPE(SwimBounds)

void SwimBounds::OnTriggerEnter(platform::Collider& other) {
    ToggleHint(other, true);
}

void SwimBounds::OnTriggerExit(platform::Collider& other) {
    ToggleHint(other, false);
}

void SwimBounds::ToggleHint(platform::Collider& other, bool isActive) {
    // Tested first, so other colliders passing through never reach the screen lookup.
    if (!other.HasTag(GameDefines::TAG_PLAYER))
        return;
    const platform::Ref<ScreenGame> screen = ScreenBase<ScreenGame>::_pInstance();
    if (screen && ScreenHelper::IsScreenShowing(ScreenHelper::ScreenRef(screen)))
        screen->ToggleTooFarText(isActive);
}
