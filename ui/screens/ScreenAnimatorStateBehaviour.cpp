/*
 * Ends a screen's tween when the animator leaves a state, going from the animator's scene object
 * to its ScreenAnimator and from there to the screen. The designer's animation type picks which
 * end is called, and NULL_ calls neither.
 */
#include "ui/screens/ScreenAnimatorStateBehaviour.h"

#include <string>

#include "platform/anim/StateAnimator.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "ui/screens/ScreenAnimator.h"

KELMO_REGISTER_TYPE(ScreenAnimatorStateBehaviour)

void ScreenAnimatorStateBehaviour::Reflect(platform::TypeBuilder<ScreenAnimatorStateBehaviour>& t) {
    t.Field("_animationType", &ScreenAnimatorStateBehaviour::_animationType, platform::kSerialized);
}

void ScreenAnimatorStateBehaviour::OnLeaveState(platform::StateAnimator& animator,
                                                const platform::LayerStateInfo& state) {
    StateBehaviour::OnLeaveState(animator, state);
    platform::Ref<ScreenAnimator> screenAnimator = animator.sceneObject().FindComponent<ScreenAnimator>();
    if (!screenAnimator) {
        platform::Log::Error(std::string(LOG_TAG) + "Expected ScreenAnimator component");
        return;
    }
    ScreenBase<>* screen = screenAnimator->_pScreen().Get();
    if (!screen)
        return;
    // The screen accepts an end only during the matching tween; leaving the state at another
    // moment makes it log an error and change nothing.
    switch (_animationType) {
        case EAnimationType::TWEEN_OUT:
            screen->EndTweenOut();
            break;
        case EAnimationType::TWEEN_IN:
            screen->EndTweenIn();
            break;
        case EAnimationType::NULL_:
            break;
    }
}
