#pragma once
// FirstLaunchChecker: answers, for the whole run, whether this run is the first launch on the
// device. The decision is made once per run, at the first of the checker's wake, its start-up
// target start or the first read of `_pIsFirstLaunch`, from the preferences key "FLC_HDFL"
// (and, with a live checker, the presence of the designer's `_altCheckLocalPrefsKey`); a first
// launch writes "FLC_HDFL" as 1 without flushing (it reaches the disk with the next flush of the
// store: the next save, or the checker's destruction, which flushes).
//
// A scene component for the first scene, kept across scene loads; a second checker logs an
// error and destroys itself. It is a start-up target of an InitialisationProxy that finishes
// at its start.

#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "runtime/startup/InitialisationProxy.h"
#include "runtime/startup/InitialisationState.h"

namespace VeskaEngine {

class FirstLaunchChecker : public platform::Component, public InitialisationProxy::ITarget {
    KELMO_OBJECT(FirstLaunchChecker, platform::Component, "VeskaEngine.FirstLaunchChecker",
                 InitialisationProxy::ITarget)
public:
    static constexpr const char* LOG_TAG = "[FirstLaunchChecker] ";
    static constexpr const char* HAS_DONE_FIRST_LAUNCH_KEY = "FLC_HDFL";

    /// This run's decision, made now if not yet (logging an error first when no checker lives).
    static bool _pIsFirstLaunch();
    /// Makes the decision unless this run has made it.
    static void CheckSetFirstLaunchValue();
    /// Makes the decision (again): a launch was done before when "FLC_HDFL" reads true or a live
    /// checker's alternative key is in the store; otherwise marks the launch as done.
    static void SetFirstLaunchValue();
    static platform::Ref<FirstLaunchChecker> _pInstance() { return _instance; }

    // As a start-up target: decides and finishes at its start.
    InitialisationState _pInitialisationState() const override { return _initState; }
    void _pInitialisationState(InitialisationState state) override { _initState = state; }
    void OnStartInitialising() override;
    InitialisationState OnUpdateInitialising() override { return _initState; }

    static void Reflect(platform::TypeBuilder<FirstLaunchChecker>& t) {
        t.Field("_altCheckLocalPrefsKey", &FirstLaunchChecker::_altCheckLocalPrefsKey, platform::kSerialized);
    }

    /// A preferences key whose presence also means a launch was done before; empty: none.
    std::string _altCheckLocalPrefsKey;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<FirstLaunchChecker> _instance;
    static inline std::optional<bool> _isFirstLaunch;

    InitialisationState _initState = InitialisationState::WAITING_TO_START;
};

}  // namespace VeskaEngine
