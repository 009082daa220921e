#pragma once
// ScalePopper: a scale pop of its scene object: the scale grows from the base scale (the local
// scale captured on wake) to `_popScale` times it over `_popTime`, then shrinks back over
// `_unpopTime` (scaled time, eased), and the pop's end callbacks run once. At rest it holds the
// object at its base scale every frame, so other scale changes to the object do not last.

#include <functional>
#include <vector>

#include "foundation/easing/Easing.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class ScalePopper : public platform::Component {
    KELMO_OBJECT(ScalePopper, platform::Component, "ScalePopper")
public:
    using Callback = std::function<void()>;
    static constexpr const char* LOG_TAG = "[ScalePopper] ";

    static void Reflect(platform::TypeBuilder<ScalePopper>& t);

    /// Starts a pop from its beginning (also over a running one, whose end callbacks are kept);
    /// `onEnd` is added to them.
    void TriggerPop(Callback onEnd = {});
    /// Adds a popper to `obj`, pops it once, and removes the popper when the pop ends, before
    /// `onEndPop` runs.
    static platform::Ref<ScalePopper> Pop(platform::SceneObject& obj, float popScale, float popTime,
                                          float unpopTime, Easing::EaseType popEasing,
                                          Easing::EaseType unpopEasing, Callback onEndPop = {});
    /// Advances the pop by `dt` seconds and applies the scale.
    void UpdatePop(float dt);

    bool _pIsPopping() const { return _isPopping; }
    float _pCurrentScale() const { return _currentScale; }
    const platform::Vector3& _pBaseScale() const { return _baseScale; }

    // Designer fields.
    float _popScale = 2.0f;
    float _popTime = 0.0f;
    float _unpopTime = 0.2f;
    Easing::EaseType _popEasing = Easing::EaseType::EaseInSine;
    Easing::EaseType _unpopEasing = Easing::EaseType::EaseInSine;

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    void EndPop();

    platform::Vector3 _baseScale{1.0f, 1.0f, 1.0f};
    float _currentScale = 1.0f;
    float _popClock = 0.0f;
    bool _isPopping = false;
    std::vector<Callback> _onNextPopEnd;
};
