/*
 * Spreads the creation of screens over frames. Starting the job only resets the counters and sets
 * _isLoading; OnFrame then does the work until FinishLoading clears that flag and reports the job
 * finished. The first loading frame opens a registration batch on the facade and the last one
 * closes it, so the depth order is applied once for all the new screens.
 */
#include "ui/screens/ScreenLoader.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/Facades.h"
#include "ui/screens/ScreenFacade.h"

KELMO_REGISTER_TYPE(ScreenLoader)

void ScreenLoaderInfo::Reflect(platform::TypeBuilder<ScreenLoaderInfo>& t) {
    t.Field("screenBase", &ScreenLoaderInfo::screenBase, platform::kSerialized);
    t.Field("immediatelyShowOnLoad", &ScreenLoaderInfo::immediatelyShowOnLoad, platform::kSerialized);
}

void ScreenLoader::Reflect(platform::TypeBuilder<ScreenLoader>& t) {
    t.Field("initialiseGameSceneAfterScreenLoad", &ScreenLoader::initialiseGameSceneAfterScreenLoad,
            platform::kSerialized);
    t.Field("dontDestroyOnLoad", &ScreenLoader::dontDestroyOnLoad, platform::kSerialized);
    t.Field("emulateLowMemInEditor", &ScreenLoader::emulateLowMemInEditor, platform::kSerialized);
    t.Field("screensToLoad", &ScreenLoader::screensToLoad, platform::kSerialized);
    t.Field("showScreens", &ScreenLoader::showScreens, platform::kSerialized);
}

void ScreenLoader::OnWake() {
    if (dontDestroyOnLoad)
        platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(&sceneObject()));
    InitialisationObject::OnWake();
}

void ScreenLoader::startInitialising() {
    _currentState = InitialisationState::INITIALISING;
    LoadScreens();
}

void ScreenLoader::LoadScreens() {
    _currentScreenLoad = 0;
    _isLoading = true;
    // The count is fixed here, so entries added during loading are not created, though the final
    // search for a screen to show does go through them.
    _numScreensToLoad = static_cast<int>(screensToLoad.size());
}

void ScreenLoader::OnFrame() {
    if (!_isLoading)
        return;
    platform::Ref<ScreenFacade> facade = Facades<ScreenFacade>::Instance();
    if (!facade) {
        // Finishing anyway keeps start-up from waiting forever on screens that cannot be made.
        platform::Log::Error(std::string(LOG_TAG) + "LoadScreens: Screen Facade not found");
        FinishLoading();
        return;
    }
    // With an empty list the batch is opened and closed in the same frame, so the two calls stay
    // paired.
    if (_currentScreenLoad == 0)
        facade->BeginRegisteringScreens();
    if (_currentScreenLoad < _numScreensToLoad) {
        // The list may have shrunk since loading started.
        const auto index = static_cast<std::size_t>(_currentScreenLoad);
        if (index < screensToLoad.size() && screensToLoad[index].screenBase)
            facade->LoadScreenTemplate(screensToLoad[index].screenBase);
        // Advances for an entry without a template too; otherwise loading would stay on that entry
        // forever.
        ++_currentScreenLoad;
        return;
    }
    // Closed before the search below, so the screens are in depth order by the time one is shown.
    facade->EndRegisteringScreens();
    for (const ScreenLoaderInfo& info : screensToLoad) {
        if (!info.screenBase || !info.immediatelyShowOnLoad)
            continue;
        // A copy carries its template's name, which is what makes this lookup work. If an earlier
        // registered screen has the same name, that one is found instead.
        if (platform::Ref<ScreenBase<>> screen = facade->FindScreen(info.screenBase->sceneObject().name())) {
            facade->ShowScreen(screen, false, true);
            break;
        }
    }
    FinishLoading();
}

void ScreenLoader::FinishLoading() {
    _currentState = InitialisationState::FINISHED;
    _isLoading = false;
}
