/*
 * Passes show, end and on-top requests to the registered facade, which is looked up anew on each
 * call. The overloads that take a name find the screen and hand it to the overloads that take a
 * screen, where the showing checks are made. A missing facade is logged only when a show is asked
 * for by screen; the other calls return quietly.
 */
#include "ui/screens/ScreenHelper.h"

#include <utility>

#include "platform/core/Log.h"
#include "runtime/startup/Facades.h"
#include "ui/screens/ScreenFacade.h"

platform::Event<>& ScreenHelper::_OnShowAnyScreen() {
    static platform::Event<> event;
    return event;
}

platform::Ref<platform::Camera> ScreenHelper::_pUiCamera() {
    const platform::Ref<ScreenFacade>& facade = Facades<ScreenFacade>::Instance();
    return facade ? facade->_pMainUICamera() : platform::Ref<platform::Camera>();
}

void ScreenHelper::ShowScreen(const ScreenRef& screen, bool isOverlay, Callback onFlowEnd) {
    if (!screen || screen->_pIsShowing())
        return;
    platform::Ref<ScreenFacade> facade = Facades<ScreenFacade>::Instance();
    if (!facade) {
        platform::Log::Error("ScreenHelper: ShowScreen: Screen Facade not found");
        return;
    }
    bool started = false;
    if (isOverlay) {
        started = facade->ShowPopupOverlay(screen, {}, std::move(onFlowEnd));
    } else {
        // The main flow refuses a screen that another flow shows; otherwise the show starts.
        const std::shared_ptr<ScreenFlow>& mainFlow = facade->_pMainScreenFlow();
        // Worked out beforehand because the facade's ShowScreen returns nothing. A screen without
        // a flow counts as started, one held by a popup's flow does not.
        const std::shared_ptr<ScreenFlow> current = screen->_pScreenFlow();
        started = mainFlow && (!current || current == mainFlow);
        // Called even when no start is expected, so that the refusal is still reported as an
        // error.
        facade->ShowScreen(screen, false, true);
    }
    // Tells listeners that a show was started, not that its transition has finished.
    if (started)
        _OnShowAnyScreen().Raise();
}

void ScreenHelper::ShowScreen(const std::string& screenName, bool isOverlay, Callback onFlowEnd) {
    if (screenName.empty())
        return;
    platform::Ref<ScreenFacade> facade = Facades<ScreenFacade>::Instance();
    if (!facade)
        return;
    if (ScreenRef screen = facade->FindScreen(screenName))
        ShowScreen(screen, isOverlay, std::move(onFlowEnd));
}

void ScreenHelper::EndScreenFlow(const ScreenRef& screen) {
    if (screen && screen->_pIsShowing())
        screen->EndFlow();
}

void ScreenHelper::EndScreenFlow(const std::string& screenName) {
    if (screenName.empty())
        return;
    platform::Ref<ScreenFacade> facade = Facades<ScreenFacade>::Instance();
    if (!facade)
        return;
    // An unknown name gives a null screen, which the other overload ignores.
    EndScreenFlow(facade->FindScreen(screenName));
}

bool ScreenHelper::IsScreenShowing(const ScreenRef& screen) {
    return screen && screen->_pIsShowing();
}

bool ScreenHelper::IsScreenOnTop(const ScreenRef& screen) {
    platform::Ref<ScreenFacade> facade = Facades<ScreenFacade>::Instance();
    if (!facade || !screen)
        return false;
    return facade->IsScreenOnTop(screen);
}
