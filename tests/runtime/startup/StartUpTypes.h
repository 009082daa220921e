/*
 * Supplies jobs whose length is set by a serialized count, so a test can choose in which update
 * each one finishes. StepJob is itself an initialisation object and logs its progress under its
 * scene object's name. ProxyTarget is a plain component that exposes the same start and poll cycle
 * through the proxy's target interface, and keeps counters instead of a log.
 */
#pragma once
// Start-up job types for the start-up tests; the lifecycle fixture package names them.
// Each records "name:start" and "name:done" in kelmo::test::Calls().

#include <string>

#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/InitialisationObject.h"
#include "runtime/startup/InitialisationProxy.h"
#include "tests/support/Recorder.h"

namespace kelmo::test {

/// Finishes after `_updatesToFinish` updates (0: at once, inside its start).
class StepJob : public InitialisationObject {
    KELMO_OBJECT(StepJob, InitialisationObject, "Tests.StepJob")
public:
    int _updatesToFinish = 1;
    int updates = 0;
    static void Reflect(platform::TypeBuilder<StepJob>& t) {
        t.Field("_updatesToFinish", &StepJob::_updatesToFinish, platform::kSerialized);
    }

    // The start entry and the INITIALISING state come before Finish, which overwrites the state. A
    // zero-length job therefore still logs start before done.
    void startInitialising() override {
        Calls().push_back(sceneObject().name() + ":start");
        _currentState = InitialisationState::INITIALISING;
        if (_updatesToFinish == 0) Finish();
    }
    InitialisationState updateInitialisation() override {
        // Updates count only while initialising, so a finished job never logs done twice. With
        // `_updatesToFinish` 2, the first call makes `updates` 1 and the second makes it 2 and
        // finishes.
        if (_currentState == InitialisationState::INITIALISING && ++updates >= _updatesToFinish) Finish();
        return _currentState;
    }

private:
    void Finish() {
        _currentState = InitialisationState::FINISHED;
        Calls().push_back(sceneObject().name() + ":done");
    }
};

/// A component of another base that a proxy drives; finishes after `_updatesToFinish` polls.
class ProxyTarget : public platform::Component, public InitialisationProxy::ITarget {
    KELMO_OBJECT(ProxyTarget, platform::Component, "Tests.ProxyTarget", InitialisationProxy::ITarget)
public:
    int _updatesToFinish = 1;
    InitialisationState state = InitialisationState::INITIALISING;
    int starts = 0, polls = 0;
    static void Reflect(platform::TypeBuilder<ProxyTarget>& t) {
        t.Field("_updatesToFinish", &ProxyTarget::_updatesToFinish, platform::kSerialized);
    }

    InitialisationState _pInitialisationState() const override { return state; }
    void _pInitialisationState(InitialisationState s) override { state = s; }
    void OnStartInitialising() override {
        ++starts;
        state = _updatesToFinish == 0 ? InitialisationState::FINISHED : InitialisationState::INITIALISING;
    }
    InitialisationState OnUpdateInitialising() override {
        // `polls` rises on each call, even once finished, so a test can detect extra polling.
        if (++polls >= _updatesToFinish) state = InitialisationState::FINISHED;
        return state;
    }
};

}  // namespace kelmo::test
