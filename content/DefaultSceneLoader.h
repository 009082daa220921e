#pragma once
// DefaultSceneLoader: a static front over one SceneLoader ("DefaultSceneLoader", created on
// demand and kept across scene loads). It checks the name against the build's scene list (case
// sensitive), loads, reloads and clears scenes, can suppress the screen flow-init jobs while a
// load runs (withdrawn when the load completes) and can hold its completion back until the
// start-up jobs have finished.
//
// A rejected name (empty, or not in the build list) logs an error, returns false, calls nothing
// and touches no flow-init request. `ClearScene` loads the build list's "Empty" scene.

#include <optional>
#include <string>
#include <vector>

#include "content/SceneLoader.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"

class DefaultSceneLoader {
public:
    using DOnComplete = platform::Delegate<void()>;

    static constexpr const char* LOG_TAG = "[DefaultSceneLoader]";

    static bool LoadLevel(const std::optional<std::string>& sceneName, bool isAsync = true,
                          bool isAdditive = false, bool isReload = false, DOnComplete onComplete = {},
                          bool isWaitForSceneInit = false, bool isIgnoreScreenFlowInit = false);
    static bool ClearScene(bool isAsync = true, DOnComplete onComplete = {});
    static bool ReloadLevel(DOnComplete onComplete = {}, bool isWaitForSceneInit = false,
                            bool isIgnoreScreenFlowInit = false);
    static void CheckCreateInstance();
    static bool IsInBuildSettings(const std::string& sceneName);

    /// The loader, once created.
    static const platform::Ref<SceneLoader>& _pInstance() { return _instance; }

private:
    static inline platform::Ref<SceneLoader> _instance;
    static inline std::optional<std::vector<std::string>> _scenesInBuildSettings;
};
