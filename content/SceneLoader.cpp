/*
 * Turns a load attempt into a chain of routines that end in one stored callback. An attempt either
 * answers at once, starts the scene load directly, or first reads a bundle file and then enters
 * the same asynchronous load. Completed loads meet in OnPostSceneLoad, which updates the static
 * name list before it fires the callback; bundle failures leave through FailBundleLoad. The
 * callback, the frame counter and the operation handle are members, so overlapping attempts on one
 * loader share them.
 */
#include "content/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "content/DownloadRequest.h"
#include "content/GlobalDownloadQueue.h"
#include "platform/core/Log.h"
#include "platform/io/Paths.h"
#include "platform/scene/Scene.h"
#include "runtime/savedata/FileHelper.h"

KELMO_REGISTER_TYPE(SceneLoader)

namespace {

// The error_code overload does not throw: a missing path or a failed query reads as false, so
// callers treat it as no file.
bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void SceneLoader::OnWake() {
    if (_dontDestroyOnLoad)
        platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(this));
}

std::string SceneLoader::streamingFilePath() const {
    return platform::Paths::streamingAssetsPath() + "/" + "Android" + "/" + levelName + ".assetbundle";
}

std::string SceneLoader::persistantFilePath() const {
    return platform::Paths::persistentDataPath() + "/" + "Android" + "/" + levelName + ".assetbundle";
}

bool SceneLoader::IsBundleNameSafe() const {
    // The explicit length 3 keeps the NUL in the set, which would otherwise end after the
    // backslash. ".." is refused anywhere in the name, so "a..b" fails too.
    return !levelName.empty() && levelName.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
           levelName.find("..") == std::string::npos;
}

// The callback can run inside this call, before the result is returned. False therefore does not
// mean failure: an already loaded scene reports true to the callback and returns false here.
bool SceneLoader::AttemptLoadLevel(DOnLoadComplete onLoadComplete) {
    _delayFrames = DELAY_FRAMES;
    // Has to come before the new callback is stored: the other way round, the old one would be
    // lost and the new one answered with false.
    SafeCallOnLoadCompleteAction(false);
    _onLoadCompleteAction = std::move(onLoadComplete);
    if (IsSceneLoaded(levelName) && !forceLoadIfAlreadyLoaded) {
        SafeCallOnLoadCompleteAction(true);
        return false;
    }
    if (assetbundle) {
        // The name is checked first, so no path is probed for a refused name.
        if (IsBundleNameSafe() &&
            (IsRegularFile(streamingFilePath()) || IsRegularFile(persistantFilePath()))) {
            StartRoutine(LoadSceneBundleAsync());
            return true;
        }
        FailBundleLoad("has no bundle file at [" + streamingFilePath() + "] or [" + persistantFilePath() +
                       "]");
        return false;
    }
    LoadLevel({});
    return true;
}

void SceneLoader::SafeCallOnLoadCompleteAction(bool success) {
    if (!_onLoadCompleteAction)
        return;
    // The member is emptied before the call, so a callback fires at most once and may start a new
    // attempt whose own callback is not wiped afterwards.
    const DOnLoadComplete callback = std::move(_onLoadCompleteAction);
    _onLoadCompleteAction = {};
    if (callback.IsCallable())
        callback(success);
}

void SceneLoader::FailBundleLoad(const std::string& why) {
    platform::Log::Error(std::string(LOG_TAG) + "Scene \"" + levelName + "\" " + why, this);
    SafeCallOnLoadCompleteAction(false);
}

void SceneLoader::LoadLevel(platform::Ref<platform::AssetBundle> bundle) {
    if (loadAsync)
        StartRoutine(LoadLevelAsync({}));
    else
        LoadLevelBlocking(std::move(bundle));
}

// The waiting happens inside the routine, so code after this call must not assume that the scene
// exists.
void SceneLoader::LoadLevelBlocking(platform::Ref<platform::AssetBundle> bundle) {
    StartRoutine(LoadLevelBlockingRoutine(std::move(bundle)));
}

platform::Routine SceneLoader::LoadLevelBlockingRoutine(platform::Ref<platform::AssetBundle> bundle) {
    // The engine's load takes effect in the scene-load phase, after every routine pass of the
    // frame: the loaded event says when the scene exists.
    auto loaded = std::make_shared<bool>(false);
    // Copied so that the handler keeps matching the scene asked for here, even if the public field
    // changes during the wait.
    const std::string name = levelName;
    // Kept in a local because the same keyed delegate must be handed to the unsubscription below.
    const platform::Delegate<void(platform::Scene&, platform::SceneLoadMode)> onLoaded =
        platform::Delegate<void(platform::Scene&, platform::SceneLoadMode)>::Keyed(
            ++_callbackKey,
            [loaded, name](platform::Scene& scene, platform::SceneLoadMode) {
                // The event also reports scenes loaded by others, which must not end this wait.
                if (scene.name() == name)
                    *loaded = true;
            },
            platform::Ref<platform::Object>(this));
    // Subscribed before the load is asked for, so the event cannot be missed.
    platform::Scenes::sceneLoaded() += onLoaded;
    platform::Scenes::LoadScene(
        levelName, loadAdditively ? platform::SceneLoadMode::Additive : platform::SceneLoadMode::Single);
    // Conditions hold plain pointers into this frame: g++ 12 mishandles temporaries with
    // non-trivial destructors inside a co_await expression.
    const bool* loadedFlag = loaded.get();
    co_await platform::WaitUntil([loadedFlag] { return *loadedFlag; });
    platform::Scenes::sceneLoaded() -= onLoaded;
    if (bundle)
        bundle->Unload(false);
    if (_isClearResourcesOnLoadComplete) {
        // The local pointer holds the operation for the whole wait, since the condition polls it
        // through a plain pointer.
        const platform::LoadOperationPtr release = platform::Resources::UnloadUnusedAssets();
        const platform::LoadOperation* releasing = release.get();
        co_await platform::WaitUntil([releasing] { return releasing->done(); });
    }
    OnPostSceneLoad();
}

platform::Routine SceneLoader::LoadLevelAsync(platform::Ref<platform::AssetBundle> bundle) {
    // An attempt sets the counter to 2, giving 2 to 1, wait, 1 to 0, wait, go. A direct call after
    // a finished load finds 0 and does not wait.
    while (_delayFrames > 0) {
        --_delayFrames;
        co_await platform::WaitFrameEnd();
    }
    levelLoader = platform::Scenes::LoadSceneAsync(
        levelName, loadAdditively ? platform::SceneLoadMode::Additive : platform::SceneLoadMode::Single);
    // A local copy, because a newer attempt may replace or reset the member while this routine
    // still polls its own operation.
    const platform::LoadOperationPtr load = levelLoader;
    const platform::LoadOperation* loading = load.get();
    co_await platform::WaitUntil([loading] { return loading->done(); });
    if (bundle) {
        co_await platform::WaitFrameEnd();
        // Tested again because the bundle may have been destroyed during the frame wait.
        if (bundle)
            bundle->Unload(false);
    }
    if (_isClearResourcesOnLoadComplete) {
        const platform::LoadOperationPtr release = platform::Resources::UnloadUnusedAssets();
        const platform::LoadOperation* releasing = release.get();
        co_await platform::WaitUntil([releasing] { return releasing->done(); });
        co_await platform::WaitSeconds(0.1f);
    }
    OnPostSceneLoad();
    levelLoader.reset();
}

platform::Routine SceneLoader::LoadSceneBundleAsync() {
    // The streaming folder wins when both hold the file. The second path is not tested again here,
    // so a file that has vanished shows up as a failed read.
    std::string path = streamingFilePath();
    if (!IsRegularFile(path))
        path = persistantFilePath();
    auto request = std::make_shared<DownloadRequest_LocalOnly>();
    request->requestUrl(FileHelper::AddLocalFileUrlScheme(path));
    request->SetAssetType(EDownloadAssetType::ASSET_BUNDLE);
    const platform::Ref<GlobalDownloadQueue> queue = GlobalDownloadQueue::_pInstance();
    // A refused request would not reach an end status, so waiting on it would hang the routine.
    if (!queue || queue->Download(request) < 0) {
        FailBundleLoad("could not queue the read of [" + path + "]");
        co_return;
    }
    const DownloadRequest* reading = request.get();
    co_await platform::WaitUntil([reading] {
        const DownloadStatus status = reading->_pCurrentStatus();
        return status == DownloadStatus::SUCCEEDED || status == DownloadStatus::FAILED ||
               status == DownloadStatus::ERROR;
    });
    const platform::Ref<platform::AssetBundle> bundle = request->_pAssetBundle();
    // Success alone is not enough: a read can succeed without yielding a bundle, and that case
    // gets its own message.
    if (request->_pCurrentStatus() != DownloadStatus::SUCCEEDED || !bundle) {
        FailBundleLoad("could not be read from [" + path + "]: " +
                       (request->_pCurrentStatus() == DownloadStatus::SUCCEEDED
                            ? std::string("the file is not a bundle")
                            : std::string(::ToString(request->_pCurrentStatus()))));
        co_return;
    }
    // Goes past LoadLevel, so loadAsync is not consulted for bundle scenes.
    StartRoutine(LoadLevelAsync(bundle));
}

// The list is updated first so that the callback already sees the scene as loaded. A single load
// replaces the whole list, an additive one extends it.
void SceneLoader::OnPostSceneLoad() {
    if (loadAdditively)
        AddLoadedScene(levelName);
    else
        SetLoadedScene(levelName);
    SafeCallOnLoadCompleteAction(true);
}

void SceneLoader::OnStartInitialising() {
    // Set before the attempt, because the callback may set FINISHED inside it and a later
    // assignment would undo that.
    _initialisationState = InitialisationState::INITIALISING;
    const platform::Ref<SceneLoader> self(this);
    const bool started = AttemptLoadLevel(DOnLoadComplete::Keyed(
        ++_callbackKey, [self](bool) { self->_initialisationState = InitialisationState::FINISHED; },
        platform::Ref<platform::Object>(self)));
    if (!started)
        _initialisationState = InitialisationState::FINISHED;
}

bool SceneLoader::IsSceneLoaded(const std::string& sceneName) {
    return std::find(_sLoadedSceneNames.begin(), _sLoadedSceneNames.end(), sceneName) !=
           _sLoadedSceneNames.end();
}

bool SceneLoader::IsSceneLoadedLast(const std::string& sceneName) {
    return !_sLoadedSceneNames.empty() && _sLoadedSceneNames.back() == sceneName;
}

std::optional<std::string> SceneLoader::_pLastLoadedSceneName() {
    if (_sLoadedSceneNames.empty())
        return std::nullopt;
    return _sLoadedSceneNames.back();
}

// Keeps a name from appearing twice and the newest at the back: adding A to [A, B, C] gives [B, C,
// A], while adding C changes nothing.
void SceneLoader::AddLoadedScene(const std::string& sceneName) {
    auto it = std::find(_sLoadedSceneNames.begin(), _sLoadedSceneNames.end(), sceneName);
    if (it != _sLoadedSceneNames.end()) {
        if (std::next(it) == _sLoadedSceneNames.end())
            return;
        _sLoadedSceneNames.erase(it);
    }
    _sLoadedSceneNames.push_back(sceneName);
}

void SceneLoader::SetLoadedScene(const std::string& sceneName) {
    _sLoadedSceneNames.clear();
    _sLoadedSceneNames.push_back(sceneName);
}
