#pragma once
// ScreenOverlayEncounter: the popup of the encounter the boat has reached. On show it activates
// the panel of the current encounter's type and deactivates the others; without an encounter it
// leaves them as they are.

#include "game/overlays/EncounterPanels.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "ui/screens/ScreenBase.h"

class ScreenOverlayEncounter : public ScreenBase<ScreenOverlayEncounter> {
    KELMO_OBJECT(ScreenOverlayEncounter, ScreenBase<ScreenOverlayEncounter>, "ScreenOverlayEncounter")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenOverlayEncounter] ";

    ScreenOverlayEncounter() = default;

    static void Reflect(platform::TypeBuilder<ScreenOverlayEncounter>& t);

    // Designer fields.
    platform::Ref<UIMerchant> _merchant;
    platform::Ref<UISunkenBoat> _sunkenBoat;
    platform::Ref<UIGarbageIsland> _garbageIsland;

protected:
    void OnShowScreen() override;
};

/// The loading screen of the game; it has no behaviour of its own.
class ScreenLoading : public ScreenBase<ScreenLoading> {
    KELMO_OBJECT(ScreenLoading, ScreenBase<ScreenLoading>, "ScreenLoading")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenLoading] ";
};
