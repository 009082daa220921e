#pragma once
// Joystick: the floating on-screen movement stick. A press inside the touch area moves the
// base under the finger; dragging moves the tip inside the base, and the tip's offset measured
// against the base's half size is the stick input (length at most 1). Releasing puts base and
// tip back. The input is shared by all joysticks; the first to wake is the one that
// `ToggleVisibility` shows and hides.

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

class Joystick : public platform::Component,
                 public platform::IPointerPressHandler,
                 public platform::IDragHandler,
                 public platform::IPointerReleaseHandler {
    KELMO_OBJECT(Joystick, platform::Component, "Joystick", platform::IPointerPressHandler,
                 platform::IDragHandler, platform::IPointerReleaseHandler)
public:
    Joystick() = default;

    /// The movement direction on the ground for the current input, relative to the captured
    /// camera's yaw: x is world x, y is world z (z is always 0). Zero without input, without a
    /// live captured camera, or for a camera whose right axis has no horizontal part.
    static platform::Vector3 GetDirection();
    /// Shows or hides the instance's base (nothing without an instance or a base).
    static void ToggleVisibility(bool isVisible);

    /// The current stick input shared by all joysticks.
    static platform::Vector2 inputVector() { return _inputVector; }
    /// The joystick `ToggleVisibility` acts on; empty when none.
    static const platform::Ref<Joystick>& instance() { return _instance; }

    /// Clears the input and puts the tip at the base's pivot and the base at its wake position.
    void Reset();

    void SetRect(platform::Ref<platform::RectTransform> rect) { _rect = std::move(rect); }
    void SetBase(platform::Ref<platform::RectTransform> base) { _base = std::move(base); }
    void SetTip(platform::Ref<platform::RectTransform> tip) { _tip = std::move(tip); }

    void OnPointerPress(const platform::PointerEvent& event) override;
    void OnDrag(const platform::PointerEvent& event) override;
    void OnPointerRelease(const platform::PointerEvent& event) override;

    static void Reflect(platform::TypeBuilder<Joystick>& t) {
        t.Field("_rect", &Joystick::_rect, platform::kSerialized);
        t.Field("_base", &Joystick::_base, platform::kSerialized);
        t.Field("_tip", &Joystick::_tip, platform::kSerialized);
    }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool BaseVisible() const;

    platform::Ref<platform::RectTransform> _rect;
    platform::Ref<platform::RectTransform> _base;
    platform::Ref<platform::RectTransform> _tip;
    platform::Vector2 _containerOriginalPos;

    static platform::Ref<Joystick> _instance;
    static platform::Vector2 _inputVector;
    static platform::Ref<platform::Transform> _cameraTrans;
};
