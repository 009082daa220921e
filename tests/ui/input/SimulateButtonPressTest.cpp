/*
 * Checks the two ways of pressing a button from code. An attempt feeds a touch at the button's
 * position through OverridableInput, so the UI decides what is hit and the click takes frames to
 * arrive; a success clicks the button at once, whatever its state. The fixture leaves out the
 * event system, and tests that need the touch path create it themselves before their first
 * attempt.
 */
#include "ui/input/SimulateButtonPress.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputDriver.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "tests/support/EngineHarness.h"
#include "ui/input/OverridableInput.h"

using namespace platform;
using VeskaEngine::OverridableInput;
using VeskaEngine::OverridableInputModule;
using VeskaEngine::SimulateButtonPress;

namespace {

class SimulateButtonPressTest : public testing::Test {
public:
    kelmo::test::EngineHarness h;
    const bool screenSet_ = (Screen::SetResolution(1080, 1920), true);
    // Has to come after the screen size and before the button, because MakeButton reads this
    // member to find the parent.
    Ref<Canvas> canvas = MakeCanvas();
    // 200 x 100 at the screen's centre (540, 960).
    Ref<UiButton> button = MakeButton("Button", {0, 0}, {200, 100});
    int clicks = 0;

    void SetUp() override { CountClicks(button, clicks); }

    static Ref<Canvas> MakeCanvas() {
        auto object = SceneObject::Create("Canvas");
        object->AddComponent<RectTransform>();
        return object->AddComponent<Canvas>();
    }
    Ref<UiButton> MakeButton(const std::string& name, Vector2 at, Vector2 size) {
        auto object = SceneObject::Create(name, Ref<Transform>(&canvas->transform()));
        auto rt = object->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        object->AddComponent<UiImage>();
        return object->AddComponent<UiButton>();
    }
    // The counter is captured by reference, so it must live as long as the button can still be
    // clicked.
    static void CountClicks(const Ref<UiButton>& b, int& count) {
        b->onClick().Subscribe(Delegate<void()>::Keyed(1, [&count] { ++count; }));
    }
    // Adding the module is enough to get an OverridableInput on the same object; the attempt test
    // checks this by comparing instance ids.
    static Ref<SceneObject> MakeEventSystem() {
        auto object = SceneObject::Create("EventSystem");
        object->AddComponent<UiEventSystem>();
        object->AddComponent<OverridableInputModule>();
        return Ref<SceneObject>(object);
    }
};

TEST_F(SimulateButtonPressTest, WithoutTheModuleAnAttemptFailsButSuccessClicks) {
    SimulateButtonPress::SimulateButtonPressAttempt(*button);
    EXPECT_TRUE(h.log().Contains(
        LogType::Error, "[SimulateButtonPress] Cannot simulate button press without OverridableInput"))
        << h.log().Dump();
    h.Step(3);
    EXPECT_EQ(clicks, 0);
    // A button that is not interactable would refuse a tap, so the click counted below shows that
    // success bypasses that check.
    button->SetInteractable(false);
    SimulateButtonPress::SimulateButtonPressSuccess(*button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SimulateButtonPressTest, AnAttemptTapsThroughTheUiThenRealTouchesFollow) {
    auto eventSystem = MakeEventSystem();
    ASSERT_TRUE(OverridableInput::_pInstance());
    EXPECT_EQ(OverridableInput::_pInstance()->sceneObject().InstanceId(), eventSystem->InstanceId());
    h.Step();
    SimulateButtonPress::SimulateButtonPressAttempt(*button);
    // The simulated touch lasts two frames, one for its start and one for its end, and the click
    // comes with the end.
    h.Step();  // began
    EXPECT_EQ(clicks, 0);
    h.Step();  // ended
    EXPECT_EQ(clicks, 1);
    // The override has to be gone once the tap ends, or it would hide the device's own touches,
    // such as the real tap that follows.
    EXPECT_FALSE(OverridableInput::_pInstance()->_pGetTouchOverride());
    h.engine().inputDriver().Tap(0, {540, 960});
    h.Step(3);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(SimulateButtonPressTest, ACoveredButtonIsNotClickedAndTheCoverGetsTheTap) {
    MakeEventSystem();
    // Both rects share the centre (540, 960), so a touch aimed at the button falls on the cover,
    // which lies on top.
    auto cover = MakeButton("Cover", {0, 0}, {300, 300});  // drawn after the button
    int coverClicks = 0;
    CountClicks(cover, coverClicks);
    h.Step();
    SimulateButtonPress::SimulateButtonPressAttempt(*button);
    h.Step(3);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(coverClicks, 1);
}

// An attempt stays pending until its touch has ended. The first three calls therefore make one
// click, and the fourth, made after the tap is over, makes the second.
TEST_F(SimulateButtonPressTest, AnAttemptWhileOneIsPendingIsIgnored) {
    MakeEventSystem();
    h.Step();
    SimulateButtonPress::SimulateButtonPressAttempt(*button);
    SimulateButtonPress::SimulateButtonPressAttempt(*button);
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[SimulateButtonPress] ")) << h.log().Dump();
    h.Step();
    SimulateButtonPress::SimulateButtonPressAttempt(*button);  // mid tap: still pending
    h.Step(3);
    EXPECT_EQ(clicks, 1);
    SimulateButtonPress::SimulateButtonPressAttempt(*button);
    h.Step(3);
    EXPECT_EQ(clicks, 2);
}

// A later component neither replaces the instance nor clears it when destroyed; only the end of
// the first one empties it.
TEST_F(SimulateButtonPressTest, TheFirstOverridableInputStaysTheInstance) {
    auto first = SceneObject::Create("First")->AddComponent<OverridableInput>();
    auto second = SceneObject::Create("Second")->AddComponent<OverridableInput>();
    EXPECT_EQ(OverridableInput::_pInstance(), first);
    h.engine().DestroyNow(Ref<Object>(second->sceneObject()));
    EXPECT_EQ(OverridableInput::_pInstance(), first);
    h.engine().DestroyNow(Ref<Object>(first->sceneObject()));
    EXPECT_FALSE(OverridableInput::_pInstance());
}

}  // namespace
