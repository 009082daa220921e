#pragma once
// ScreenAnimatorStateBehaviour: placed by the designer on an animation state of a screen's
// animator; when the animator leaves that state it tells the screen (through the
// `ScreenAnimator` on the animator's scene object) that its tween-in or tween-out has ended.

#include "platform/anim/StateBehaviour.h"
#include "platform/reflect/Reflection.h"
#include "platform/reflect/ValueType.h"

class ScreenAnimatorStateBehaviour : public platform::StateBehaviour {
    KELMO_OBJECT(ScreenAnimatorStateBehaviour, platform::StateBehaviour, "ScreenAnimatorStateBehaviour")
public:
    enum class EAnimationType { NULL_ = 0, TWEEN_IN = 1, TWEEN_OUT = 2 };

    ScreenAnimatorStateBehaviour() = default;

    static void Reflect(platform::TypeBuilder<ScreenAnimatorStateBehaviour>& t);

    void OnLeaveState(platform::StateAnimator& animator, const platform::LayerStateInfo& state) override;

    EAnimationType _animationType = EAnimationType::NULL_;

private:
    static constexpr const char* LOG_TAG = "[ScreenAnimatorStateBehaviour] ";
};

KELMO_ENUM(ScreenAnimatorStateBehaviour::EAnimationType, "ScreenAnimatorStateBehaviour.EAnimationType",
           {{ScreenAnimatorStateBehaviour::EAnimationType::NULL_, "NULL"},
            {ScreenAnimatorStateBehaviour::EAnimationType::TWEEN_IN, "TWEEN_IN"},
            {ScreenAnimatorStateBehaviour::EAnimationType::TWEEN_OUT, "TWEEN_OUT"}})
