#pragma once
// ScreenLoader: a start-up job that creates screens from templates through the screen facade,
// one entry of `screensToLoad` per frame inside one registration batch, then closes the batch and
// shows the first marked entry whose screen the facade finds by the template's name. Entries
// without a template are passed over (each still takes its frame). With n entries the job
// finishes on its (n + 1)-th loading frame. Without a registered screen facade it logs an error
// and finishes, so start-up never waits on it.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "runtime/startup/InitialisationObject.h"
#include "ui/screens/ScreenBase.h"

/// One template to create, and whether to show it once loading ends.
class ScreenLoaderInfo {
    KELMO_RECORD(ScreenLoaderInfo, "ScreenLoaderInfo")
public:
    ScreenLoaderInfo() = default;
    explicit ScreenLoaderInfo(platform::Ref<ScreenBase<>> screen) : screenBase(std::move(screen)) {}

    platform::Ref<ScreenBase<>> screenBase;
    bool immediatelyShowOnLoad = false;

    static void Reflect(platform::TypeBuilder<ScreenLoaderInfo>& t);
};

class ScreenLoader : public InitialisationObject {
    KELMO_OBJECT(ScreenLoader, InitialisationObject, "ScreenLoader")
public:
    static constexpr const char* LOG_TAG = "[ScreenLoader] ";

    static void Reflect(platform::TypeBuilder<ScreenLoader>& t);

    void startInitialising() override;
    /// Starts loading from the first entry; the entries are counted now.
    void LoadScreens();
    bool _pIsLoading() const { return _isLoading; }

    // Designer fields.
    bool initialiseGameSceneAfterScreenLoad = true;
    /// Keep the loader's object across scene loads.
    bool dontDestroyOnLoad = true;
    bool emulateLowMemInEditor = false;
    std::vector<ScreenLoaderInfo> screensToLoad;
    bool showScreens = false;

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    void FinishLoading();

    int _currentScreenLoad = 0;
    int _numScreensToLoad = 0;
    bool _isLoading = false;
};
