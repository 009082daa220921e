#pragma once
// ScreenHelper: the static entry through which game code shows screens (in the main flow or as
// a popup overlay in a flow of its own), ends a screen's flow and asks whether a screen is
// showing or on top. Every call goes to the screen facade registered in `Facades<ScreenFacade>`.
// A screen that is already showing is left alone; a name that no screen has is ignored silently.

#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "ui/screens/ScreenBase.h"

class ScreenHelper {
public:
    using Callback = std::function<void()>;
    using ScreenRef = platform::Ref<ScreenBase<>>;
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenHelper] ";

    ScreenHelper() = delete;

    /// Shows `screen` as an overlay (`onFlowEnd` runs when its flow ends) or in the main flow
    /// (`onFlowEnd` unused). Raises `_OnShowAnyScreen` only when a show started. Without a
    /// registered facade: an error, nothing else.
    static void ShowScreen(const ScreenRef& screen, bool isOverlay, Callback onFlowEnd = {});
    static void ShowScreen(const std::string& screenName, bool isOverlay, Callback onFlowEnd = {});
    /// Ends the flow of a showing screen; nothing for a screen that is not showing.
    static void EndScreenFlow(const ScreenRef& screen);
    static void EndScreenFlow(const std::string& screenName);
    static bool IsScreenShowing(const ScreenRef& screen);
    static bool IsScreenOnTop(const ScreenRef& screen);

    /// The registered facade's UI camera, or empty.
    static platform::Ref<platform::Camera> _pUiCamera();
    static platform::Event<>& _OnShowAnyScreen();
};
