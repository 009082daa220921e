/*
 * Scales an object by a factor worked out each frame from one clock that runs through the growth
 * and then the shrink. The end of the shrink clears the popping flag and runs the stored
 * callbacks. The static Pop uses such a callback to make a popper that removes itself.
 */
#include "ui/screens/ScalePopper.h"

#include <algorithm>
#include <utility>

#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

KELMO_REGISTER_TYPE(ScalePopper)

void ScalePopper::Reflect(platform::TypeBuilder<ScalePopper>& t) {
    t.Field("_popScale", &ScalePopper::_popScale, platform::kSerialized);
    t.Field("_popTime", &ScalePopper::_popTime, platform::kSerialized);
    t.Field("_unpopTime", &ScalePopper::_unpopTime, platform::kSerialized);
}

void ScalePopper::OnWake() {
    _baseScale = transform().localScale();
}

void ScalePopper::OnFrame() {
    UpdatePop(platform::Time::deltaTime());
}

void ScalePopper::TriggerPop(Callback onEnd) {
    _popClock = 0.0f;
    _isPopping = true;
    if (onEnd)
        _onNextPopEnd.push_back(std::move(onEnd));
}

void ScalePopper::UpdatePop(float dt) {
    float factor = 1.0f;
    if (_isPopping) {
        _popClock += dt;
        // With _popTime 0.1 and _unpopTime 0.2, a clock of 0.05 is in the growth and a clock of
        // 0.2 is 0.1 into the shrink. With _popTime 0 the growth is skipped and the shrink starts
        // from the full _popScale.
        if (_popTime > _popClock) {
            factor = Easing::Ease(_popEasing, _popClock, _popTime, 1.0f, _popScale);
        } else if (_unpopTime <= 0.0f) {
            // Easing over no time gives no number: a shrink of no time ends at once.
            factor = 1.0f;
            EndPop();
        } else {
            factor = Easing::Ease(_unpopEasing, _popClock - _popTime, _unpopTime, _popScale, 1.0f);
            if (factor <= 1.0f)
                EndPop();
        }
    }
    // The upper bound is raised to at least 1 because std::clamp needs its bounds in order; a
    // _popScale of 0.5 therefore never makes the object smaller.
    factor = std::clamp(factor, 1.0f, std::max(1.0f, _popScale));
    _currentScale = factor;
    transform().SetLocalScale(_baseScale * factor);
}

void ScalePopper::EndPop() {
    _isPopping = false;
    if (_onNextPopEnd.empty())
        return;
    // Moved out before the walk, so a callback that triggers a new pop stores its callback for
    // that pop's end and leaves this list alone.
    std::vector<Callback> callbacks = std::move(_onNextPopEnd);
    _onNextPopEnd.clear();
    for (const Callback& callback : callbacks)
        callback();
}

platform::Ref<ScalePopper> ScalePopper::Pop(platform::SceneObject& obj, float popScale, float popTime,
                                            float unpopTime, Easing::EaseType popEasing,
                                            Easing::EaseType unpopEasing, Callback onEndPop) {
    platform::Ref<ScalePopper> popper = obj.AddComponent<ScalePopper>();
    // Without a popper there is no pop, and onEndPop does not run.
    if (!popper)
        return popper;
    popper->_popScale = popScale;
    popper->_popTime = popTime;
    popper->_unpopTime = unpopTime;
    popper->_popEasing = popEasing;
    popper->_unpopEasing = unpopEasing;
    popper->TriggerPop([popper, onEndPop = std::move(onEndPop)] {
        if (popper)
            platform::Destroy(platform::Ref<platform::Object>(popper));
        if (onEndPop)
            onEndPop();
    });
    return popper;
}
