/*
 * Checks scene requests, passes them to one shared SceneLoader and decides when the caller's
 * completion runs. ClearScene and ReloadLevel are fixed argument sets for LoadLevel, which writes
 * the request into the loader's fields and then starts the attempt. The loader's callback either
 * completes at once or subscribes the completion to the start-up facade. Since the loader is
 * shared, each accepted request overwrites the fields of the one before.
 */
#include "content/DefaultSceneLoader.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/InitialisationFacade.h"
#include "ui/screens/ScreenFlowInit.h"

namespace {

// Counts up from 1, so each delegate made in LoadLevel carries a key of its own.
std::uint64_t NextKey() {
    static std::uint64_t key = 0;
    return ++key;
}

}  // namespace

bool DefaultSceneLoader::IsInBuildSettings(const std::string& sceneName) {
    // Filled on the first call and kept, even when the list is empty. Names are file stems:
    // "Scenes/Main.unity" is found as "Main".
    if (!_scenesInBuildSettings) {
        std::vector<std::string> names;
        for (int i = 0; i < platform::Scenes::sceneCountInBuildSettings(); ++i)
            names.push_back(
                std::filesystem::path(platform::Scenes::GetScenePathByBuildIndex(i)).stem().string());
        _scenesInBuildSettings = std::move(names);
    }
    return std::find(_scenesInBuildSettings->begin(), _scenesInBuildSettings->end(), sceneName) !=
           _scenesInBuildSettings->end();
}

void DefaultSceneLoader::CheckCreateInstance() {
    if (_instance)
        return;
    const platform::Ref<platform::SceneObject> object = platform::SceneObject::Create("DefaultSceneLoader");
    platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(object));
    _instance = object->AddComponent<SceneLoader>();
}

bool DefaultSceneLoader::LoadLevel(const std::optional<std::string>& sceneName, bool isAsync, bool isAdditive,
                                   bool isReload, DOnComplete onComplete, bool isWaitForSceneInit,
                                   bool isIgnoreScreenFlowInit) {
    // Both refusals come before CheckCreateInstance, so a bad name neither creates the loader nor
    // changes its fields.
    if (!sceneName || sceneName->empty()) {
        platform::Log::Error(std::string(LOG_TAG) + " LoadLevel() - sceneName is null or empty");
        return false;
    }
    if (!IsInBuildSettings(*sceneName)) {
        platform::Log::Error(std::string(LOG_TAG) + " LoadLevel() - Scene \"" + *sceneName +
                             "\" is not in build settings");
        return false;
    }
    CheckCreateInstance();
    const platform::Ref<SceneLoader> loader = _instance;
    loader->levelName = *sceneName;
    loader->assetbundle = false;
    loader->forceLoadIfAlreadyLoaded = isReload;
    loader->loadAdditively = isAdditive;
    loader->loadAsync = isAsync;
    if (isIgnoreScreenFlowInit)
        ScreenFlowInit::DisableAll(loader);

    // Captures by copy, since it can run after LoadLevel has returned. Suppression is withdrawn
    // with the same loader that requested it, and before the caller's callback, which therefore
    // runs with the jobs enabled again.
    auto complete = [loader, onComplete, isIgnoreScreenFlowInit] {
        if (isIgnoreScreenFlowInit)
            ScreenFlowInit::ReenableAll(loader);
        if (onComplete.IsCallable())
            onComplete();
    };
    return loader->AttemptLoadLevel(
        SceneLoader::DOnLoadComplete::Keyed(NextKey(), [complete, isWaitForSceneInit](bool isSuccess) {
            // Evaluated when the load ends, not when it is requested. A failed load never waits,
            // and the existence test must precede the use of the instance.
            if (!isWaitForSceneInit || !isSuccess || !InitialisationFacade::_pExists() ||
                InitialisationFacade::_pInstance()->_pHasFinished()) {
                complete();
                return;
            }
            // Waiting delays the whole of `complete`, so flow-init suppression also lasts until
            // the start-up jobs finish.
            InitialisationFacade::_pInstance()->_pOnFinished() +=
                platform::Delegate<void()>::Keyed(NextKey(), complete);
        }));
}

bool DefaultSceneLoader::ClearScene(bool isAsync, DOnComplete onComplete) {
    return LoadLevel(std::string("Empty"), isAsync, false, false, std::move(onComplete), false, false);
}

bool DefaultSceneLoader::ReloadLevel(DOnComplete onComplete, bool isWaitForSceneInit,
                                     bool isIgnoreScreenFlowInit) {
    // Always asynchronous and not additive; the reload flag makes the loader accept a scene that
    // is already loaded. An empty last name is refused by LoadLevel.
    return LoadLevel(SceneLoader::_pLastLoadedSceneName(), true, false, true, std::move(onComplete),
                     isWaitForSceneInit, isIgnoreScreenFlowInit);
}
