#include "app/BotHands.h"

#include <algorithm>
#include <any>
#include <array>
#include <cmath>

#include "app/Narration.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGeometry.h"
#include "ui/input/Joystick.h"

namespace kelmo::app {

using platform::RectTransform;
using platform::Ref;
using platform::Vector2;

namespace {

// The stick's touch area and base are designer fields of the joystick; the bot reads them the way
// the inspector does, by name, so that it finds them wherever the screen's content puts them.
Ref<RectTransform> StickPart(Joystick& stick, const char* field) {
    const platform::TypeInfo& type = stick.GetType();
    const platform::FieldInfo* info = platform::FindField(type, field);
    if (!info)
        return {};
    const std::any value = info->GetValue(platform::InstanceAddress(type, stick));
    const auto* rect = std::any_cast<Ref<RectTransform>>(&value);
    return rect ? *rect : Ref<RectTransform>();
}

struct Stick {
    ScreenRect area;
    ScreenRect base;
};

std::optional<Stick> FindStick() {
    const Ref<Joystick> stick = Joystick::instance();
    if (!stick || !stick->sceneObject().activeInHierarchy() || !stick->enabled())
        return std::nullopt;
    Ref<RectTransform> area = StickPart(*stick, "_rect");
    if (!area)
        area = stick->sceneObject().FindComponent<RectTransform>();
    const Ref<RectTransform> base = StickPart(*stick, "_base");
    if (!area || !base || !base->sceneObject().activeInHierarchy())
        return std::nullopt;
    const auto areaRect = ScreenRectOf(*area);
    const auto baseRect = ScreenRectOf(*base);
    if (!areaRect || !baseRect)
        return std::nullopt;
    return Stick{*areaRect, *baseRect};
}

}  // namespace

std::optional<ScreenRect> ScreenRectOf(const RectTransform& rect) {
    if (!rect.sceneObject().activeInHierarchy())
        return std::nullopt;
    const Ref<platform::Canvas> canvas = rect.sceneObject().FindComponentInParents<platform::Canvas>();
    if (!canvas)
        return std::nullopt;
    const Ref<platform::Camera> camera = canvas->rootCanvas().eventCamera();
    std::array<platform::Vector3, 4> corners;
    rect.GetWorldCorners(corners);
    ScreenRect out{Vector2::positiveInfinity(), Vector2::negativeInfinity()};
    for (const platform::Vector3& corner : corners) {
        const Vector2 p = platform::UiGeometry::WorldToScreenPoint(camera, corner);
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
    }
    if (!std::isfinite(out.min.x) || !std::isfinite(out.max.y))
        return std::nullopt;
    return out;
}

bool BotHands::StickAvailable() {
    return FindStick().has_value();
}

void BotHands::Push(Vector2 direction) {
    if (direction.magnitudeSquared() == 0.0f) {
        Release();
        return;
    }
    const std::optional<Stick> stick = FindStick();
    if (!stick) {
        // Hidden (diving, boarding, jumping) or not on screen: a held finger stays.
        // The game screen may still be on its way: a stick missing for two seconds is reported.
        if (!down_ && !Joystick::instance() && ++framesWithoutStick_ == 120)
            WriteBotLine("no joystick on screen to press");
        return;
    }
    framesWithoutStick_ = 0;
    if (direction.magnitudeSquared() > 1.0f)
        direction = direction.normalized();
    if (!down_) {
        pressAt_ = stick->area.center();
        driver_.TouchDown(kStickFinger, pressAt_);
        down_ = true;
        target_ = {};
        framesSinceMove_ = 0;
        missedFrames_ = 0;
        return;
    }
    ++framesSinceMove_;
    // The stick measures the tip against the base's half size: a full push goes past the base's
    // edge (the stick clamps it to length 1), a partial one stops inside it.
    const Vector2 half{stick->base.size().x * 0.5f, stick->base.size().y * 0.5f};
    const float reach = direction.magnitude() >= 0.999f ? 1.25f : 1.0f;
    const Vector2 offset{direction.x * half.x * reach, direction.y * half.y * reach};
    const Vector2 input = Joystick::inputVector();
    const bool taken = (input - direction).magnitudeSquared() < 1e-3f;
    const bool newTarget = (offset - target_).magnitudeSquared() > 0.25f;
    missedFrames_ = taken ? 0 : missedFrames_ + 1;
    if (missedFrames_ > 12) {
        // A press made while the stick was hidden never moved the base under the finger: lift
        // it and press anew.
        Release();
        return;
    }
    // The game sees a move one or two frames after it is posted; a move it has not taken after
    // that (the press landed while the stick was hidden) is posted again, one pixel aside so that
    // it counts as a move.
    if (newTarget || (!taken && framesSinceMove_ > 3)) {
        jitter_ = !jitter_;
        const Vector2 at{pressAt_.x + offset.x + (jitter_ ? 1.0f : 0.0f), pressAt_.y + offset.y};
        driver_.TouchMove(kStickFinger, at);
        target_ = offset;
        framesSinceMove_ = 0;
    }
}

void BotHands::Release() {
    if (!down_)
        return;
    driver_.TouchUp(kStickFinger);
    down_ = false;
}

bool BotHands::Click(const platform::UiButton& button) {
    const Ref<RectTransform> rect = button.sceneObject().FindComponent<RectTransform>();
    if (!rect)
        return false;
    const std::optional<ScreenRect> onScreen = ScreenRectOf(*rect);
    if (!onScreen)
        return false;
    driver_.Tap(kButtonFinger, onScreen->center());
    return true;
}

}  // namespace kelmo::app
