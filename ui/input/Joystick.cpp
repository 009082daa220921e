/*
 * Turns pointer events into one shared stick vector, and that vector into a ground direction. A
 * press moves the base and then runs the drag code, the one place where a non-zero input is
 * computed; release and enabling both go through Reset. The camera transform is captured on
 * enabling, so a main camera that changes later is not followed until a joystick is enabled again.
 */
#include "ui/input/Joystick.h"

#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiGeometry.h"

KELMO_REGISTER_TYPE(Joystick)

using platform::Vector2;
using platform::Vector3;

platform::Ref<Joystick> Joystick::_instance;
Vector2 Joystick::_inputVector;
platform::Ref<platform::Transform> Joystick::_cameraTrans;

void Joystick::OnWake() {
    if (!_instance)
        _instance = this;
    // Reset sends the base back to this position, so the base has to be assigned before waking for
    // its own place to be remembered.
    if (_base)
        _containerOriginalPos = _base->anchoredPosition();
}

void Joystick::OnEnable() {
    platform::Ref<platform::Camera> camera = platform::Camera::main();
    _cameraTrans = camera ? platform::Ref<platform::Transform>(&camera->transform()) : nullptr;
    Reset();
}

void Joystick::OnDestroy() {
    if (_instance == platform::Ref<Joystick>(this))
        _instance = nullptr;
}

void Joystick::Reset() {
    if (!_tip || !_base)
        return;
    _inputVector = {};
    _tip->SetAnchoredPosition({});
    _base->SetAnchoredPosition(_containerOriginalPos);
}

bool Joystick::BaseVisible() const {
    return _base && _base->sceneObject().activeInHierarchy();
}

void Joystick::OnPointerPress(const platform::PointerEvent& event) {
    if (!BaseVisible())
        return;
    Vector2 local;
    // Without a touch-area rect, or when the point can't be projected, the base stays put and the
    // drag below measures from where it stands.
    if (_rect &&
        platform::UiGeometry::ScreenToLocalPointInRect(*_rect, event.position, event.pressCamera, local))
        _base->SetAnchoredPosition(local);
    OnDrag(event);
}

void Joystick::OnDrag(const platform::PointerEvent& event) {
    if (!BaseVisible() || !_tip)
        return;
    Vector2 p;
    if (!platform::UiGeometry::ScreenToLocalPointInRect(*_base, event.position, event.pressCamera, p))
        return;
    const Vector2 s = _base->sizeDelta();
    // Written as a negated comparison so that a NaN size also ends here instead of reaching the
    // division.
    if (!(s.x > 0.0f) || !(s.y > 0.0f)) {
        // A base without area measures nothing: no input, the tip stays at the pivot.
        _inputVector = {};
        _tip->SetAnchoredPosition({});
        return;
    }
    // With a base 200 wide, a finger 50 right of the pivot gives 2 * 50 / 200 = 0.5 and the tip
    // lands at 0.5 * 200 * 0.5 = 50, under the finger. At 150 the 1.5 is cut to 1 and the tip
    // stops at 100.
    Vector2 input{2.0f * p.x / s.x, 2.0f * p.y / s.y};
    if (input.magnitudeSquared() > 1.0f)
        input = input.normalized();
    _inputVector = input;
    _tip->SetAnchoredPosition({input.x * s.x * 0.5f, input.y * s.y * 0.5f});
}

void Joystick::OnPointerRelease(const platform::PointerEvent& event) {
    (void)event;
    Reset();
}

Vector3 Joystick::GetDirection() {
    if (!_cameraTrans)
        return {};
    const Vector3 r = _cameraTrans->right();
    // On the ground plane: the camera's right axis without its height, and the forward axis a
    // quarter turn from it, so a level, yawed or straight-down camera moves the same way.
    const Vector3 flatRight = Vector3{r.x, 0.0f, r.z}.normalized();
    if (flatRight.magnitudeSquared() == 0.0f)
        return {};
    // A right axis of (1, 0, 0) gives forward (0, 0, 1), so a stick pushed straight up returns (0,
    // 1, 0): world z travels in y.
    const Vector3 flatForward{-flatRight.z, 0.0f, flatRight.x};
    const float ix = _inputVector.x;
    const float iy = _inputVector.y;
    return {flatRight.x * ix + flatForward.x * iy, flatRight.z * ix + flatForward.z * iy, 0.0f};
}

void Joystick::ToggleVisibility(bool isVisible) {
    if (!_instance || !_instance->_base)
        return;
    _instance->_base->sceneObject().SetActive(isVisible);
}
