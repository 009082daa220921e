/*
 * Decides once per run whether this is the first launch and caches the answer in a static
 * optional. Wake, the start-up target and the static reader all go through
 * CheckSetFirstLaunchValue, so whichever comes first decides and the others reuse its result.
 */
#include "runtime/lifecycle/FirstLaunchChecker.h"

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "runtime/startup/KeepFirstInstance.h"
#include "runtime/lifecycle/LocalPrefsValue.h"
#include "runtime/savedata/LocalPrefsUtils.h"

KELMO_REGISTER_TYPE(VeskaEngine::FirstLaunchChecker)

namespace VeskaEngine {

namespace {

LocalPrefsValue<bool>& HasDoneFirstLaunch() {
    static LocalPrefsValue<bool> value(
        FirstLaunchChecker::HAS_DONE_FIRST_LAUNCH_KEY,
        [](const std::string& key, bool defaultValue) { return LocalPrefsUtils::GetBool(key, defaultValue); },
        [](const std::string& key, bool v) { LocalPrefsUtils::SetBool(key, v); }, false, false);
    return value;
}

}  // namespace

bool FirstLaunchChecker::_pIsFirstLaunch() {
    if (!_instance) {
        // Only logs: the decision below is still made, but without the alternative key, which
        // lives on the instance.
        platform::Log::Error(std::string(LOG_TAG) +
                             "Missing singleton instance.  Please ensure placement in Main scene.");
    }
    CheckSetFirstLaunchValue();
    return *_isFirstLaunch;
}

void FirstLaunchChecker::CheckSetFirstLaunchValue() {
    if (!_isFirstLaunch)
        SetFirstLaunchValue();
}

void FirstLaunchChecker::SetFirstLaunchValue() {
    // The alternative key is looked up only when the checker's own key reads false. If it is
    // found, the run counts as a later launch and the checker's own key stays unwritten.
    const bool launchedBefore =
        HasDoneFirstLaunch()._pValue() || (_instance && !_instance->_altCheckLocalPrefsKey.empty() &&
                                           platform::Prefs::HasKey(_instance->_altCheckLocalPrefsKey));
    _isFirstLaunch = !launchedBefore;
    if (!launchedBefore)
        HasDoneFirstLaunch()._pValue(true);
}

void FirstLaunchChecker::OnStartInitialising() {
    _initState = InitialisationState::INITIALISING;
    CheckSetFirstLaunchValue();
    _initState = InitialisationState::FINISHED;
}

void FirstLaunchChecker::OnWake() {
    if (!KeepFirstInstance(_instance, *this, std::string(LOG_TAG) + "Instance already exists"))
        return;
    CheckSetFirstLaunchValue();
}

void FirstLaunchChecker::OnDestroy() {
    // A rejected duplicate must not clear the reference to the live checker.
    if (_instance != platform::Ref<FirstLaunchChecker>(this))
        return;
    _instance = nullptr;
    platform::Prefs::Save();
}

}  // namespace VeskaEngine
