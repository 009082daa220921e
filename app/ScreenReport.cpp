#include "app/ScreenReport.h"

#include <string>

#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/Facades.h"
#include "ui/screens/BackButtonHandler.h"
#include "ui/screens/ScreenFacade.h"

namespace kelmo::app {

namespace {

void Write(const std::string& what) {
    platform::Log::Info("screens [frame " + std::to_string(platform::Time::frameCount()) + "]: " + what);
}

void LocationChanged() {
    const platform::Ref<ScreenFacade>& facade = Facades<ScreenFacade>::Instance();
    if (!facade)
        return;
    Write("location '" + facade->_pCurrentLocation().value_or("") + "' (was '" +
          facade->_pPreviousLocation().value_or("") + "')");
}

// Subscribed after the screen facade's own handler, so the flag is the one it left.
void BackKeyPressed(bool& isHandled) {
    Write(std::string("back key pressed, handled: ") + (isHandled ? "True" : "False"));
}

bool g_backKeyWatched = false;

void ScreenRegistered(ScreenBase<>& screen) {
    const std::string name = screen.sceneObject().name();
    Write("registered '" + name + "'");
    const platform::Ref<platform::Object> owner(&screen);
    // Identified by (key, screen), so a screen registered again is reported once.
    const auto shown = platform::Delegate<void()>::Keyed(
        1, [name] { Write("'" + name + "' shown"); }, owner);
    const auto exited = platform::Delegate<void()>::Keyed(
        2, [name] { Write("'" + name + "' exited"); }, owner);
    screen._pOnShowComplete().Unsubscribe(shown);
    screen._pOnShowComplete().Subscribe(shown);
    screen._pOnExitComplete().Unsubscribe(exited);
    screen._pOnExitComplete().Subscribe(exited);
    if (!g_backKeyWatched) {
        g_backKeyWatched = true;
        BackButtonHandler::_pOnDeviceBackButtonPressed().Subscribe(&BackKeyPressed);
    }
}

}  // namespace

void ReportScreens() {
    ScreenFacade::_pOnRegisterScreen().Subscribe(&ScreenRegistered);
    ScreenFacade::_pOnCurrentLocationChanged().Subscribe(&LocationChanged);
}

}  // namespace kelmo::app
