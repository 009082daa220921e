#pragma once
// What the tests of the shipped content share: a stick to steer the player with (the scene's own
// joystick, when there is one, reads the same shared input), and the world box of a box shape.

#include <string>

#include "platform/device/Screen.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "ui/input/Joystick.h"

namespace kelmo::test {

/// A joystick of its own on a canvas of its own; Push holds an input, Release lets go. Joystick
/// directions follow the main camera's yaw, so with the shipped camera +y pushes along +z.
class TestStick {
public:
    TestStick() {
        platform::Screen::SetResolution(1080, 1920);
        auto canvas = platform::SceneObject::Create("Test Stick Canvas");
        canvas->AddComponent<platform::RectTransform>();
        canvas->AddComponent<platform::Canvas>();
        auto area = AddRect("Test Stick", canvas->transform(), {600, 600});
        area->sceneObject().AddComponent<platform::UiImage>();
        auto base = AddRect("Test Stick Base", area->transform(), {2 * kHalfBase.x, 2 * kHalfBase.y});
        auto tip = AddRect("Test Stick Tip", base->transform(), {40, 40});
        stick_ = area->sceneObject().AddComponent<Joystick>([&](Joystick& j) {
            j.SetRect(area);
            j.SetBase(base);
            j.SetTip(tip);
        });
    }

    /// Holds the stick at `input` (each axis −1 to 1).
    void Push(platform::Vector2 input) {
        Release();
        platform::PointerEvent press;
        press.position = kCentre;
        press.pressPosition = kCentre;
        stick_->OnPointerPress(press);
        platform::PointerEvent drag = press;
        drag.position = {kCentre.x + kHalfBase.x * input.x, kCentre.y + kHalfBase.y * input.y};
        stick_->OnDrag(drag);
    }
    void Release() {
        platform::PointerEvent release;
        release.position = kCentre;
        stick_->OnPointerRelease(release);
    }

private:
    static constexpr platform::Vector2 kCentre{540, 960};
    static constexpr platform::Vector2 kHalfBase{100, 50};

    static platform::Ref<platform::RectTransform> AddRect(const std::string& name,
                                                          platform::Transform& parent,
                                                          platform::Vector2 size) {
        auto object = platform::SceneObject::Create(name, platform::Ref<platform::Transform>(&parent));
        auto rect = object->AddComponent<platform::RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }

    platform::Ref<Joystick> stick_;
};

/// An axis-aligned box in world space.
struct WorldBox {
    platform::Vector3 min;
    platform::Vector3 max;

    bool Contains(platform::Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    bool Overlaps(const WorldBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
               o.min.z < max.z;
    }
    platform::Vector3 Centre() const { return (min + max) * 0.5f; }
};

/// The world box of an unrotated, unscaled box shape (the shipped content's are).
inline WorldBox BoxOf(const platform::BoxShape& box) {
    const platform::Vector3 centre = box.transform().position() + box.center();
    const platform::Vector3 half = box.size() * 0.5f;
    return {centre - half, centre + half};
}

}  // namespace kelmo::test
