#pragma once
// ScreenOverlayAssign: the popup at a rod, net or claw asking whether the player works the device
// or a free crew member is assigned to it. It names the player's current device on show; a type
// it has no name for leaves the text as it was.

#include <map>
#include <string>

#include "game/world/GameDefines.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/ui/RichTextLabel.h"
#include "ui/screens/ScreenBase.h"

class ScreenOverlayAssign : public ScreenBase<ScreenOverlayAssign> {
    KELMO_OBJECT(ScreenOverlayAssign, ScreenBase<ScreenOverlayAssign>, "ScreenOverlayAssign")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenOverlayAssign] ";

    ScreenOverlayAssign();

    /// The player works its current device.
    void OnBtnUse();
    /// A free crew member takes the device.
    void OnBtnAssign();

    static void Reflect(platform::TypeBuilder<ScreenOverlayAssign>& t);

    const std::map<GameDefines::EInteractableType, std::string> NAME_LOOKUP;

    // Designer field.
    platform::Ref<platform::RichTextLabel> _interactableNameText;

protected:
    void OnShowScreen() override;
};
