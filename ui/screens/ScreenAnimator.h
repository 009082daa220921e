#pragma once
// ScreenAnimator: the tween widget that plays a screen's show and exit on the animator of the
// screen's own scene object, through its boolean parameter "SHOW" (true to show, false to
// hide). It gives no durations: the animation reports its ends, by animation events calling
// `ANIM_EVENT_EndTweenIn` / `ANIM_EVENT_EndTweenOut` by name, or through a
// `ScreenAnimatorStateBehaviour` on the animation state. The screen and the animator must sit
// on the same scene object as this widget; both are looked up when it wakes.

#include "platform/anim/StateAnimator.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "ui/screens/IScreenTweener.h"
#include "ui/screens/ScreenBase.h"

class ScreenAnimator : public platform::Component, public IScreenTweener {
    KELMO_OBJECT(ScreenAnimator, platform::Component, "ScreenAnimator", IScreenTweener)
public:
    ScreenAnimator() = default;

    static void Reflect(platform::TypeBuilder<ScreenAnimator>& t) {
        t.Field("_isAutoTweenIn", &ScreenAnimator::_isAutoTweenIn, platform::kSerialized);
        t.Field("_isAutoTweenOut", &ScreenAnimator::_isAutoTweenOut, platform::kSerialized);
        t.Field("_isAutoTweenOutBlocking", &ScreenAnimator::_isAutoTweenOutBlocking, platform::kSerialized);
        t.Method("ANIM_EVENT_EndTweenIn", &ScreenAnimator::ANIM_EVENT_EndTweenIn);
        t.Method("ANIM_EVENT_EndTweenOut", &ScreenAnimator::ANIM_EVENT_EndTweenOut);
    }

    bool _pIsAutoTweenIn() const override { return _isAutoTweenIn; }
    bool _pIsAutoTweenOut() const override { return _isAutoTweenOut; }
    float _pAutoTweenInDuration() const override { return -1.0f; }
    float _pAutoTweenOutDuration() const override { return -1.0f; }
    bool _pIsAutoTweenOutBlocking() const override { return _isAutoTweenOutBlocking; }
    bool _pIsTweeningIn() const override { return false; }
    bool _pIsTweeningOut() const override { return false; }
    void BeginAutoTweenIn() override;
    void BeginAutoTweenOut() override;
    void ForceEndTween() override {}

    /// Animation-event handlers: tell the screen that its tween-in / tween-out has ended.
    void ANIM_EVENT_EndTweenIn();
    void ANIM_EVENT_EndTweenOut();

    const platform::Ref<ScreenBase<>>& _pScreen() const { return _screen; }

    // Designer fields.
    bool _isAutoTweenIn = false;
    bool _isAutoTweenOut = false;
    bool _isAutoTweenOutBlocking = false;

protected:
    void OnWake() override;

private:
    [[maybe_unused]] static constexpr const char* LOG_TAG = "[ScreenAnimator] ";

    platform::Ref<ScreenBase<>> _screen;
    platform::Ref<platform::StateAnimator> _animator;
};
