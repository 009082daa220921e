#pragma once
// SceneLoader: loads one named scene (`levelName`) from the build's scene list, or from a bundle
// file "Android/NAME.assetbundle" in the app package or the persistent data folder, single or
// additively, asynchronously or at once. As a start-up target (through an InitialisationProxy)
// it loads at its job's start and finishes once the load has completed.
//
// - `AttemptLoadLevel` ends any callback still pending from an earlier attempt with false, then
//   stores the new one. A scene already in the loaded-scene list (and no forced reload) calls it
//   with true at once and loads nothing. A load that completes calls whichever callback is
//   pending then (a newer attempt's, when one superseded it).
// - An asynchronous load waits two frame ends, then loads; a bundle scene always loads
//   asynchronously, after its file has been read through the global download queue.
// - The blocking load completes once the engine's load has taken effect (at the end of the frame
//   in which it was asked) and any asked release of unused assets is done.
// - A bundle scene whose file is at neither path, or whose read ends FAILED or ERROR or without a
//   bundle, logs an error naming the scene and the path and calls the pending callback with
//   false, so a start-up job waiting for it finishes. These are the loader's only log lines.
// - `levelName` must be a plain file name to be looked for as a bundle ("/", "\" and ".." are
//   refused as if no file were there).
// The loaded-scene list (`_sLoadedSceneNames`) holds the scenes loaded by any loader, oldest
// first, and lives for the run.

#include <optional>
#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/LoadOperation.h"
#include "platform/scene/Routine.h"
#include "runtime/startup/InitialisationProxy.h"
#include "runtime/startup/InitialisationState.h"

class SceneLoader : public platform::Component, public InitialisationProxy::ITarget {
    KELMO_OBJECT(SceneLoader, platform::Component, "SceneLoader", InitialisationProxy::ITarget)
public:
    using DOnLoadComplete = platform::Delegate<void(bool success)>;

    static constexpr int DELAY_FRAMES = 2;
    static constexpr const char* LOG_TAG = "[SceneLoader] ";
    static inline bool DO_DEBUG = true;

    SceneLoader() = default;

    /// True when a load was started.
    bool AttemptLoadLevel(DOnLoadComplete onLoadComplete = {});
    void LoadLevel(platform::Ref<platform::AssetBundle> bundle);
    void LoadLevelBlocking(platform::Ref<platform::AssetBundle> bundle);
    platform::Routine LoadLevelAsync(platform::Ref<platform::AssetBundle> bundle);
    platform::Routine LoadSceneBundleAsync();
    void OnPostSceneLoad();
    void SafeCallOnLoadCompleteAction(bool success);

    /// An asynchronous load operation exists and is not done.
    bool isLoading() const { return levelLoader && !levelLoader->done(); }
    float _pLoadingProgress() const { return levelLoader ? levelLoader->progress() : 0.0f; }
    void UpdateLoadingFeedback() {}

    std::string streamingFilePath() const;
    std::string persistantFilePath() const;
    static std::string GetPlatformFolder() { return "Android"; }

    // The loaded-scene list.
    static bool IsSceneLoaded(const std::string& sceneName);
    static bool IsSceneLoadedLast(const std::string& sceneName);
    static std::optional<std::string> _pLastLoadedSceneName();
    static void AddLoadedScene(const std::string& sceneName);
    static void SetLoadedScene(const std::string& sceneName);
    static void CheckInitLoadedScenes() {}
    static const std::vector<std::string>& _pLoadedSceneNames() { return _sLoadedSceneNames; }

    // As a start-up target.
    InitialisationState _pInitialisationState() const override { return _initialisationState; }
    void _pInitialisationState(InitialisationState state) override { _initialisationState = state; }
    void OnStartInitialising() override;
    InitialisationState OnUpdateInitialising() override { return _initialisationState; }

    static void Reflect(platform::TypeBuilder<SceneLoader>& t) {
        t.Field("levelName", &SceneLoader::levelName, platform::kSerialized);
        t.Field("assetbundle", &SceneLoader::assetbundle, platform::kSerialized);
        t.Field("forceLoadIfAlreadyLoaded", &SceneLoader::forceLoadIfAlreadyLoaded, platform::kSerialized);
        t.Field("loadAdditively", &SceneLoader::loadAdditively, platform::kSerialized);
        t.Field("loadAsync", &SceneLoader::loadAsync, platform::kSerialized);
        t.Field("_isClearResourcesOnLoadComplete", &SceneLoader::_isClearResourcesOnLoadComplete,
                platform::kSerialized);
        t.Field("_dontDestroyOnLoad", &SceneLoader::_dontDestroyOnLoad, platform::kSerialized);
        t.Field("_delayFrames", &SceneLoader::_delayFrames, platform::kSerialized);
    }

    // Designer fields.
    std::string levelName;
    bool assetbundle = false;
    bool forceLoadIfAlreadyLoaded = false;
    bool loadAdditively = false;
    bool loadAsync = true;
    bool _isClearResourcesOnLoadComplete = false;
    bool _dontDestroyOnLoad = true;
    /// Frame ends still to wait; every attempt resets it to DELAY_FRAMES.
    int _delayFrames = DELAY_FRAMES;

    /// The asynchronous load operation while one runs.
    platform::LoadOperationPtr levelLoader;

protected:
    void OnWake() override;

private:
    platform::Routine LoadLevelBlockingRoutine(platform::Ref<platform::AssetBundle> bundle);
    void FailBundleLoad(const std::string& why);
    bool IsBundleNameSafe() const;

    InitialisationState _initialisationState = InitialisationState::WAITING_TO_START;
    DOnLoadComplete _onLoadCompleteAction;
    std::uint64_t _callbackKey = 0;

    static inline std::vector<std::string> _sLoadedSceneNames;
};
