/*
 * Starts a screen's show or exit by switching one animator boolean, and passes the animation's end
 * events back to the screen. The screen gets no duration from here, so it relies on those end
 * calls; without a screen or an animator the calls do nothing.
 */
#include "ui/screens/ScreenAnimator.h"

#include "platform/scene/SceneObject.h"

KELMO_REGISTER_TYPE(ScreenAnimator)

void ScreenAnimator::OnWake() {
    _screen = sceneObject().FindComponent<ScreenBase<>>();
    _animator = sceneObject().FindComponent<platform::StateAnimator>();
}

void ScreenAnimator::BeginAutoTweenIn() {
    if (platform::StateAnimator* animator = _animator.Get())
        animator->SetBool("SHOW", true);
}

void ScreenAnimator::BeginAutoTweenOut() {
    if (platform::StateAnimator* animator = _animator.Get())
        animator->SetBool("SHOW", false);
}

void ScreenAnimator::ANIM_EVENT_EndTweenIn() {
    if (ScreenBase<>* screen = _screen.Get())
        screen->EndTweenIn();
}

void ScreenAnimator::ANIM_EVENT_EndTweenOut() {
    if (ScreenBase<>* screen = _screen.Get())
        screen->EndTweenOut();
}
