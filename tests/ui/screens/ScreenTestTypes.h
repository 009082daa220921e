#pragma once
// Screens and tween widgets for the screen tests, and a fixture that builds them.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "ui/screens/IScreenTweener.h"
#include "ui/screens/ScreenBase.h"
#include "ui/screens/ScreenFlow.h"

namespace kelmo::test {

/// A tween widget with set durations and flags; counts what the screen asks of it.
class FakeTweener : public platform::Component, public IScreenTweener {
    KELMO_OBJECT(FakeTweener, platform::Component, "Tests.FakeTweener", IScreenTweener)
public:
    bool autoIn = false;
    bool autoOut = false;
    float inDuration = -1.0f;
    float outDuration = -1.0f;
    bool blocking = false;
    bool reportsTweening = false;
    int beganIn = 0;
    int beganOut = 0;
    int forcedEnds = 0;

    bool _pIsAutoTweenIn() const override { return autoIn; }
    bool _pIsAutoTweenOut() const override { return autoOut; }
    float _pAutoTweenInDuration() const override { return inDuration; }
    float _pAutoTweenOutDuration() const override { return outDuration; }
    bool _pIsAutoTweenOutBlocking() const override { return blocking; }
    bool _pIsTweeningIn() const override { return reportsTweening; }
    bool _pIsTweeningOut() const override { return reportsTweening; }
    void BeginAutoTweenIn() override { ++beganIn; }
    void BeginAutoTweenOut() override { ++beganOut; }
    void ForceEndTween() override { ++forcedEnds; }
};

/// A typed screen that answers the back key when told to and records that it was asked.
class BackScreen : public ScreenBase<BackScreen> {
    KELMO_OBJECT(BackScreen, ScreenBase<BackScreen>, "Tests.BackScreen")
public:
    bool handles = false;
    int asked = 0;

protected:
    void OnDeviceBackButtonPressed(bool& isHandled) override {
        ++asked;
        if (handles)
            isHandled = true;
    }
};

struct ScreenFixture {
    EngineHarness h;

    /// A screen on a fresh, active object.
    platform::Ref<ScreenBase<>> Screen(const std::string& name) {
        return platform::SceneObject::Create(name)->AddComponent<ScreenBase<>>();
    }
    /// A tween widget on a child object of `screen`.
    platform::Ref<FakeTweener> Tweener(const platform::Ref<ScreenBase<>>& screen,
                                       const std::function<void(FakeTweener&)>& init) {
        return platform::SceneObject::Create("Tween", platform::Ref<platform::Transform>(screen->transform()))
            ->AddComponent<FakeTweener>(init);
    }
    /// A widget tweening in over `seconds`.
    platform::Ref<FakeTweener> TweenIn(const platform::Ref<ScreenBase<>>& screen, float seconds) {
        return Tweener(screen, [&](FakeTweener& t) {
            t.autoIn = true;
            t.inDuration = seconds;
        });
    }
    /// A widget tweening out over `seconds`.
    platform::Ref<FakeTweener> TweenOut(const platform::Ref<ScreenBase<>>& screen, float seconds,
                                        bool blocking) {
        return Tweener(screen, [&](FakeTweener& t) {
            t.autoOut = true;
            t.outDuration = seconds;
            t.blocking = blocking;
        });
    }
    /// Steps frames until `done` holds (at most `maxSeconds` of frames); false when it never did.
    template <class F>
    bool StepUntil(F done, float maxSeconds = 5.0f) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f) && !done(); ++i)
            h.Step();
        return done();
    }
    static float Now() { return platform::Time::unscaledTime(); }
};

}  // namespace kelmo::test
