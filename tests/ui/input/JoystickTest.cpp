/*
 * Plays touches on a simulated 1080 x 1920 screen and checks what Joystick makes of them: the
 * input vector, the places of base and tip, and a ground direction relative to the main camera.
 * The fixture builds camera, event system, canvas and stick in that order, and its touch helpers
 * step the engine before a test reads results. The input vector and the instance are static, so
 * they are shared by all sticks in the scene. Expected values follow from the base's half size,
 * 100 x 50, which maps to an input of 1 on each axis.
 */
#include "ui/input/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputDriver.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInputModule.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;

namespace {

// The position is relative to the parent, so (0, 0) puts the new rect at the parent's centre in
// this rig.
Ref<RectTransform> AddRect(const std::string& name, Component& parent, Vector2 position, Vector2 size) {
    auto object = SceneObject::Create(name, Ref<Transform>(&parent.transform()));
    auto rt = object->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// A stick on an overlay canvas of a 1080 x 1920 screen, read through the device's input: a
// 600 x 600 touch area at the screen's centre (x 240 .. 840, y 660 .. 1260) and a 200 x 100
// base at the area's pivot.
struct StickRig {
    Ref<RectTransform> area;
    Ref<RectTransform> base;
    Ref<RectTransform> tip;
    Ref<Joystick> stick;

    StickRig(Component& canvas, const std::string& name, Vector2 at) {
        area = AddRect(name, canvas, at, {600, 600});
        area->sceneObject().AddComponent<UiImage>();
        base = AddRect(name + "Base", *area, {0, 0}, {200, 100});
        tip = AddRect(name + "Tip", *base, {0, 0}, {40, 40});
        // The callback captures this rig, so the three rects must be assigned before the stick is
        // added.
        stick = area->sceneObject().AddComponent<Joystick>([this](Joystick& j) {
            j.SetRect(area);
            j.SetBase(base);
            j.SetTip(tip);
        });
    }
};

class JoystickTest : public testing::Test {
public:
    kelmo::test::EngineHarness h;
    // The comma expression sets the resolution as a side effect of initialising a member. Members
    // are initialised in declaration order, so it has to stay after the harness and before the
    // canvas, whose layout depends on the screen size.
    const bool screenSet_ = (Screen::SetResolution(1080, 1920), true);
    Ref<Camera> camera = MakeCamera();
    Ref<SceneObject> eventSystem = MakeEventSystem();
    Ref<Canvas> canvas = MakeCanvas();
    StickRig rig{*canvas, "Stick", {0, 0}};

    static Ref<Camera> MakeCamera() {
        auto object = SceneObject::Create("Camera");
        // The direction tests rely on this tag: it marks the camera that the stick takes as its
        // reference.
        object->SetTag("Main");
        object->transform().SetEulerAngles({45, 0, 0});
        return object->AddComponent<Camera>();
    }
    static Ref<SceneObject> MakeEventSystem() {
        auto object = SceneObject::Create("EventSystem");
        object->AddComponent<UiEventSystem>();
        object->AddComponent<UiInputModule>();
        return Ref<SceneObject>(object);
    }
    static Ref<Canvas> MakeCanvas() {
        auto object = SceneObject::Create("Canvas");
        object->AddComponent<RectTransform>();
        return object->AddComponent<Canvas>();
    }
    InputDriver& input() { return h.engine().inputDriver(); }
    // Down, Move and Up all use finger 0 and step two frames, so the touch has been handled when
    // the caller looks at the stick. A Down needs a matching Up before the next press.
    void Down(Vector2 at) {
        input().TouchDown(0, at);
        h.Step(2);
    }
    void Move(Vector2 at) {
        input().TouchMove(0, at);
        h.Step(2);
    }
    void Up() {
        input().TouchUp(0);
        h.Step(2);
    }
};

TEST_F(JoystickTest, APressMovesTheBaseAndDragsSetTheInputAndTheTip) {
    Down({640, 1060});  // (100, 100) from the area's pivot
    EXPECT_VECTOR2_NEAR(rig.base->anchoredPosition(), Vector2(100, 100), 1e-3f);
    EXPECT_VECTOR2_NEAR(Joystick::inputVector(), Vector2(0, 0), 1e-4f);

    // The offset from the base is (100, 0). Divided by the half size (100, 50) it gives (1, 0),
    // and multiplied back it puts the tip at (100, 0).
    Move({740, 1060});  // the base's right edge
    EXPECT_VECTOR2_NEAR(Joystick::inputVector(), Vector2(1, 0), 1e-4f);
    EXPECT_VECTOR2_NEAR(rig.tip->anchoredPosition(), Vector2(100, 0), 1e-3f);
    // The offset (200, 0) would give (2, 0); the input is cut to length 1, and the tip follows the
    // cut value rather than the finger.
    Move({840, 1060});  // twice as far
    EXPECT_VECTOR2_NEAR(Joystick::inputVector(), Vector2(1, 0), 1e-4f);
    EXPECT_VECTOR2_NEAR(rig.tip->anchoredPosition(), Vector2(100, 0), 1e-3f);
    EXPECT_VECTOR2_NEAR(rig.base->anchoredPosition(), Vector2(100, 100), 1e-3f);  // the base stays

    // The offset (100, 50) gives (1, 1), whose length is about 1.414, so it is scaled to (0.707,
    // 0.707). The tip lands at about (70.7, 35.4), on an ellipse inside the base and not at its
    // corner.
    Move({740, 1110});  // the corner of the 200 x 100 base
    const float d = 1.0f / std::sqrt(2.0f);
    EXPECT_VECTOR2_NEAR(Joystick::inputVector(), Vector2(d, d), 1e-4f);
    EXPECT_VECTOR2_NEAR(rig.tip->anchoredPosition(), Vector2(100 * d, 50 * d), 1e-3f);

    Up();
    EXPECT_VECTOR2_NEAR(Joystick::inputVector(), Vector2(0, 0), 1e-6f);
    EXPECT_VECTOR2_NEAR(rig.base->anchoredPosition(), Vector2(0, 0), 1e-3f);
    EXPECT_VECTOR2_NEAR(rig.tip->anchoredPosition(), Vector2(0, 0), 1e-3f);
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

// Hiding blocks presses and drags but must not block the release, or a stick hidden under a finger
// would keep reporting its last input.
TEST_F(JoystickTest, AHiddenStickIgnoresPressesButAReleaseStillResets) {
    Joystick::ToggleVisibility(false);
    EXPECT_FALSE(rig.base->sceneObject().activeSelf());
    Down({640, 1060});
    Move({740, 1060});
    EXPECT_VECTOR2_NEAR(Joystick::inputVector(), Vector2(0, 0), 1e-6f);
    EXPECT_VECTOR2_NEAR(rig.base->anchoredPosition(), Vector2(0, 0), 1e-3f);
    Up();

    Joystick::ToggleVisibility(true);
    Down({640, 1060});
    Move({740, 1060});
    Joystick::ToggleVisibility(false);  // hiding keeps the held input
    // This is the base's own centre, so a drag that was still obeyed would bring the input back to
    // (0, 0).
    Move({640, 1060});
    EXPECT_VECTOR2_NEAR(Joystick::inputVector(), Vector2(1, 0), 1e-4f);
    Up();
    EXPECT_VECTOR2_NEAR(Joystick::inputVector(), Vector2(0, 0), 1e-6f);
    EXPECT_VECTOR2_NEAR(rig.base->anchoredPosition(), Vector2(0, 0), 1e-3f);
    EXPECT_VECTOR2_NEAR(rig.tip->anchoredPosition(), Vector2(0, 0), 1e-3f);
}

TEST_F(JoystickTest, TwoSticksShareTheInputAndTheFirstIsTheInstance) {
    // The rig's area is narrowed to the screen's left half, the second stick takes the right.
    rig.area->SetSizeDelta({500, 600});
    rig.area->SetAnchoredPosition({-270, 0});      // x 20 .. 520
    StickRig second{*canvas, "Second", {270, 0}};  // x 510 .. 1110, drawn after the first
    EXPECT_EQ(Joystick::instance(), rig.stick);

    Down({810, 960});  // at the second area's right part, its base jumps there
    Move({910, 960});
    // The second area's pivot is at x 540 + 270 = 810, exactly where the press landed, so its base
    // stays at (0, 0). The drag of 100 is half the base's width and gives (1, 0).
    EXPECT_VECTOR2_NEAR(second.base->anchoredPosition(), Vector2(0, 0), 1e-3f);
    EXPECT_VECTOR2_NEAR(Joystick::inputVector(), Vector2(1, 0), 1e-4f);
    EXPECT_VECTOR2_NEAR(rig.base->anchoredPosition(), Vector2(0, 0), 1e-3f);

    Joystick::ToggleVisibility(false);  // hides the first stick only
    EXPECT_FALSE(rig.base->sceneObject().activeSelf());
    EXPECT_TRUE(second.base->sceneObject().activeSelf());
    Up();

    h.engine().DestroyNow(Ref<Object>(rig.stick->sceneObject()));
    // The remaining stick does not take over as the instance when the first is destroyed.
    EXPECT_FALSE(Joystick::instance());
    Joystick::ToggleVisibility(false);  // no instance: nothing happens
    EXPECT_TRUE(second.base->sceneObject().activeSelf());
}

// A base that is zero or negative on one axis gives zero on both. For 0 x 100 the drag still
// covers the full half height, yet y must be 0 as well. The exact comparisons also catch a NaN or
// infinity from dividing by the size.
TEST_F(JoystickTest, ABaseWithoutAreaGivesNoInput) {
    for (Vector2 size : {Vector2(0, 100), Vector2(200, 0), Vector2(-200, 100)}) {
        rig.base->SetSizeDelta(size);
        Down({640, 1060});
        Move({740, 1110});
        const Vector2 input = Joystick::inputVector();
        EXPECT_EQ(input.x, 0.0f) << size.x << " x " << size.y;
        EXPECT_EQ(input.y, 0.0f) << size.x << " x " << size.y;
        EXPECT_VECTOR2_NEAR(rig.tip->anchoredPosition(), Vector2(0, 0), 1e-6f);
        Up();
    }
}

// One camera rotation with the directions expected for the two input axes. The results are ground
// directions, with world x in x and world z in y; z stays 0.
struct DirectionCase {
    const char* name;
    Vector3 euler;
    Vector3 right;  // the direction for input (1, 0)
    Vector3 up;     // the direction for input (0, 1)
};

// JoystickTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class JoystickDirection : public JoystickTest, public testing::WithParamInterface<DirectionCase> {};

TEST_P(JoystickDirection, FollowsTheCameraOnTheGround) {
    const DirectionCase& c = GetParam();
    // The stick was built while the camera had its old rotation, so this also shows that the
    // rotation is read at the time of the call.
    camera->transform().SetEulerAngles(c.euler);
    EXPECT_VECTOR3_NEAR(Joystick::GetDirection(), Vector3(0, 0, 0), 1e-6f);  // no input
    Down({540, 960});
    // From the pivot, 100 to the right is the base's half width, input (1, 0); the later move 50
    // up is its half height, input (0, 1).
    Move({640, 960});
    EXPECT_VECTOR3_NEAR(Joystick::GetDirection(), c.right, 1e-4f);
    Move({540, 1010});
    EXPECT_VECTOR3_NEAR(Joystick::GetDirection(), c.up, 1e-4f);
}

// With a yaw of 90 the camera looks along +x and its right is -z, hence (0, -1, 0) for right and
// (1, 0, 0) for up. Looking straight down still works although the view direction has no ground
// part. Rolled by 90, the camera's right axis is vertical, and both directions are zero even
// though the view itself is level.
INSTANTIATE_TEST_SUITE_P(Cameras, JoystickDirection,
                         testing::Values(DirectionCase{"LookingDownAlongZ", {45, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                         DirectionCase{"Level", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                         DirectionCase{"StraightDown", {90, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                         DirectionCase{"YawedRight", {45, 90, 0}, {0, -1, 0}, {1, 0, 0}},
                                         DirectionCase{"LevelYawedLeft", {0, -90, 0}, {0, 1, 0}, {-1, 0, 0}},
                                         DirectionCase{"RolledOnItsSide", {0, 0, 90}, {0, 0, 0}, {0, 0, 0}}),
                         [](const testing::TestParamInfo<DirectionCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(JoystickTest, WithoutACameraTheDirectionIsZero) {
    Down({540, 960});
    Move({640, 960});
    // Losing the camera affects the direction alone: the input vector keeps the value of the held
    // touch.
    h.engine().DestroyNow(Ref<Object>(camera->sceneObject()));
    EXPECT_VECTOR2_NEAR(Joystick::inputVector(), Vector2(1, 0), 1e-4f);
    EXPECT_VECTOR3_NEAR(Joystick::GetDirection(), Vector3(0, 0, 0), 1e-6f);
    Up();

    // A stick enabled while the scene has no main camera captures none.
    rig.stick->SetEnabled(false);
    rig.stick->SetEnabled(true);
    Down({540, 960});
    Move({640, 960});
    EXPECT_VECTOR3_NEAR(Joystick::GetDirection(), Vector3(0, 0, 0), 1e-6f);
}

}  // namespace
