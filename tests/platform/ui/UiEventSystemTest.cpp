/*
 * Plays touches, mouse input and driver taps through the event system and checks which UI element
 * receives them. The fixture puts one 200 x 100 button at the centre of a 1080 x 1920 screen and
 * counts its clicks. Scripted touches are queued as frames, and stepping the engine lets the input
 * module read them and the event system dispatch presses, drags, releases and clicks. Individual
 * tests then cover, disable, mask or reorder elements, or swap the input source, and compare the
 * counts. No queued input takes effect until the harness steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputDriver.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiInputModule.h"
#include "tests/platform/ui/UiFixtures.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;
using kelmo::test::MakeCanvas;
using kelmo::test::MakeEventSystem;
using kelmo::test::MakeImage;
using kelmo::test::MakeRect;
using kelmo::test::ScriptedTouches;

namespace {

// Records every pointer event it gets.
class PointerRecorder : public Component,
                        public IPointerPressHandler,
                        public IPointerReleaseHandler,
                        public IDragHandler {
    KELMO_OBJECT(PointerRecorder, Component, "Tests.PointerRecorder", IPointerPressHandler,
                 IPointerReleaseHandler, IDragHandler)
public:
    // Keeps a copy of the event, because the handlers get only a reference; each entry therefore
    // shows the event as it was at that moment.
    struct Entry {
        std::string kind;
        PointerEvent event;
    };
    std::vector<Entry> log;
    void OnPointerPress(const PointerEvent& e) override { log.push_back({"press", e}); }
    void OnPointerRelease(const PointerEvent& e) override { log.push_back({"release", e}); }
    void OnDragStart(const PointerEvent& e) override { log.push_back({"drag-start", e}); }
    void OnDrag(const PointerEvent& e) override { log.push_back({"drag", e}); }
    void OnDragEnd(const PointerEvent& e) override { log.push_back({"drag-end", e}); }
    // Drops the event data, so a test can compare the whole order of calls with one list.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const Entry& e : log)
            out.push_back(e.kind);
        return out;
    }
};

// Members are initialised in the order written, and later ones need earlier ones: the engine, the
// resolution, the event system, the canvas, then the image and its button. They are public because
// the disabling functions of NoClick reach them through a plain reference.
class UiEvents : public testing::Test {
public:
    kelmo::test::EngineHarness h;
    // The comma expression exists to run SetResolution during member initialisation, ahead of the
    // canvas. In SetUp it would come too late, after the canvas and image had been built.
    const bool screenSet_ = (Screen::SetResolution(1080, 1920), true);
    Ref<ScriptedTouches> touches = MakeEventSystem();
    Ref<Canvas> canvas = MakeCanvas("Canvas");
    // 200 x 100 at the screen's centre (540, 960): x 440 .. 640, y 910 .. 1010.
    Ref<UiImage> image = MakeImage("Button", *canvas, {0, 0}, {200, 100});
    Ref<UiButton> button = image->sceneObject().AddComponent<UiButton>();
    int clicks = 0;

    void SetUp() override { CountClicks(button, clicks); }
    // The counter is captured by reference, so it has to live for as long as the button can still
    // be clicked.
    static void CountClicks(const Ref<UiButton>& b, int& count) {
        b->onClick().Subscribe(Delegate<void()>::Keyed(1, [&count] { ++count; }));
    }
    // A tap needs two steps, one for the press and one for the release; the third leaves the queue
    // drained before the caller checks its counts.
    void Tap(Vector2 at) {
        touches->Tap(at);
        h.Step(3);
    }
};

TEST_F(UiEvents, ATapClicksOnceAndAMissDoesNot) {
    touches->Tap({540, 960});
    h.Step();
    EXPECT_EQ(clicks, 0);  // pressed, not yet released
    h.Step();
    EXPECT_EQ(clicks, 1);
    h.Step(5);
    EXPECT_EQ(clicks, 1);
    Tap({700, 960});
    // One pixel above the button's top edge at 1010; the tap before it misses on x, 700 against
    // 640.
    Tap({540, 1011});
    EXPECT_EQ(clicks, 1);
    // Released off the button: no click.
    touches->frames.push_back({ScriptedTouches::Touch({540, 960}, TouchPhase::Began)});
    touches->frames.push_back({ScriptedTouches::Touch({900, 960}, TouchPhase::Moved)});
    touches->frames.push_back({ScriptedTouches::Touch({900, 960}, TouchPhase::Ended)});
    // Three queued frames and one step to spare, so a late click would still be counted.
    h.Step(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(UiEvents, ACoveringTargetTakesTheTap) {
    // Covers x 490 .. 690 and y 860 .. 1060, which leaves the button's strip from 440 to 490 free.
    // It has no button of its own and still keeps the tap from the one beneath, until it stops
    // being a hit target.
    auto cover = MakeImage("Cover", *canvas, {50, 0}, {200, 200});  // drawn after the button
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    Tap({445, 960});  // the part of the button the cover leaves free
    EXPECT_EQ(clicks, 1);
    cover->SetHitTarget(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);
}

// The function takes the fixture and switches off one thing; it runs after SetUp, so the button is
// already wired and counting.
struct DisableCase {
    const char* name;
    std::function<void(UiEvents&)> disable;
};

class NoClick : public UiEvents, public testing::WithParamInterface<DisableCase> {};

TEST_P(NoClick, WhenDisabled) {
    GetParam().disable(*this);
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
}

// Each case removes one condition for a click, at different levels: the button, its object, a
// group on the object or on the canvas above it, the canvas, and the event system. The last
// argument turns the name into the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    UiEvents, NoClick,
    testing::Values(
        DisableCase{"ButtonDisabled", [](UiEvents& f) { f.button->SetEnabled(false); }},
        DisableCase{"ButtonNotInteractable", [](UiEvents& f) { f.button->SetInteractable(false); }},
        DisableCase{
            "GroupNotInteractable",
            [](UiEvents& f) { f.canvas->sceneObject().AddComponent<UiGroup>()->SetInteractable(false); }},
        DisableCase{
            "GroupLetsThePointerThrough",
            [](UiEvents& f) { f.image->sceneObject().AddComponent<UiGroup>()->SetBlocksPointer(false); }},
        DisableCase{"CanvasDisabled", [](UiEvents& f) { f.canvas->SetEnabled(false); }},
        DisableCase{"ButtonObjectInactive", [](UiEvents& f) { f.image->sceneObject().SetActive(false); }},
        DisableCase{
            "EventSystemDisabled",
            [](UiEvents& f) { f.touches->sceneObject().FindComponent<UiEventSystem>()->SetEnabled(false); }}),
    [](const testing::TestParamInfo<DisableCase>& param) { return std::string(param.param.name); });

TEST_F(UiEvents, PressDragsAndReleaseReachOneHandlerWithPositionsAndCamera) {
    auto cameraObject = SceneObject::Create("Camera");
    auto camera = cameraObject->AddComponent<Camera>();
    // The fixture's button lies at the same screen centre, so its canvas is switched off to leave
    // the pad as the only target.
    canvas->SetEnabled(false);
    auto cameraCanvas = MakeCanvas("CameraCanvas", [&](Canvas& c) {
        c.SetRenderMode(RenderMode::ScreenSpaceCamera);
        c.SetWorldCamera(camera);
        c.SetPlaneDistance(10);
    });
    auto pad = MakeImage("Pad", *cameraCanvas, {0, 0}, {400, 400});
    auto recorder = pad->sceneObject().AddComponent<PointerRecorder>();
    touches->frames.push_back({ScriptedTouches::Touch({540, 960}, TouchPhase::Began)});
    touches->frames.push_back(
        {ScriptedTouches::Touch({545, 960}, TouchPhase::Moved)});  // under the threshold
    // A touch that rests produces no event; together with the 5 pixel move before it, it leaves no
    // trace in the log.
    touches->frames.push_back({ScriptedTouches::Touch({545, 960}, TouchPhase::Stationary)});
    touches->frames.push_back({ScriptedTouches::Touch({560, 960}, TouchPhase::Moved)});  // 20 px: a drag
    touches->frames.push_back({ScriptedTouches::Touch({560, 990}, TouchPhase::Moved)});
    touches->frames.push_back({ScriptedTouches::Touch({560, 990}, TouchPhase::Ended)});
    h.Step(7);
    // Six frames give six events, but not one each: the frame that crosses the threshold yields
    // both drag-start and drag, and the last one both drag-end and release. It is an ASSERT
    // because the lines below index into the log.
    ASSERT_EQ(recorder->kinds(),
              (std::vector<std::string>{"press", "drag-start", "drag", "drag", "drag-end", "release"}));
    // What was fixed at the press stays the same through to the release, although the pointer has
    // moved on.
    for (const auto& entry : recorder->log) {
        EXPECT_EQ(entry.event.pressCamera, camera) << entry.kind;
        EXPECT_EQ(entry.event.pressPosition, Vector2(540, 960)) << entry.kind;
        EXPECT_EQ(entry.event.pressObject, Ref<SceneObject>(&pad->sceneObject())) << entry.kind;
    }
    EXPECT_EQ(recorder->log[1].event.position, Vector2(560, 960));
    // Measured from the previous frame's 545, not from the press at 540, so the 5 pixels moved
    // under the threshold are not in it.
    EXPECT_EQ(recorder->log[2].event.delta, Vector2(15, 0));
    EXPECT_EQ(recorder->log[3].event.position, Vector2(560, 990));
    EXPECT_EQ(recorder->log[3].event.delta, Vector2(0, 30));
    EXPECT_TRUE(recorder->log[3].event.dragging);
    EXPECT_EQ(recorder->log[5].event.position, Vector2(560, 990));
}

TEST_F(UiEvents, TheCanvasDrawnLastTakesTheTap) {
    auto top = MakeCanvas("Top", [](Canvas& c) { c.SetSortingOrder(5); });
    auto other = MakeImage("Other", *top, {0, 0}, {200, 100});
    int otherClicks = 0;
    CountClicks(other->sceneObject().AddComponent<UiButton>(), otherClicks);
    Tap({540, 960});
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(clicks, 0);
    // Now 6 against 5, so the tap on the same spot goes back to the first button.
    canvas->SetSortingOrder(6);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // A nested canvas with an order of its own draws apart from its root.
    auto nestedObject = SceneObject::Create("Nested", Ref<Transform>(&top->transform()));
    nestedObject->AddComponent<RectTransform>()->SetSizeDelta({1080, 1920});
    auto nested = nestedObject->AddComponent<Canvas>([](Canvas& c) {
        c.SetOverrideSorting(true);
        c.SetSortingOrder(7);
    });
    // The numbers tell the cases apart: sorted with its root, the nested canvas would stand at 5
    // and lose the tap to the first canvas at 6.
    EXPECT_EQ(nested->effectiveSortingOrder(), 7);
    auto third = MakeImage("Third", *nested, {0, 0}, {200, 100});
    int thirdClicks = 0;
    CountClicks(third->sceneObject().AddComponent<UiButton>(), thirdClicks);
    Tap({540, 960});
    EXPECT_EQ(thirdClicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, MasksClipHits) {
    // A viewport showing only the button's left half.
    auto viewport = MakeRect("Viewport", *canvas, {-50, 0}, {100, 100});
    viewport->sceneObject().AddComponent<RectMask>();
    // Passing true keeps the image where it is in the world, x 440 .. 640, while the viewport
    // shows 440 .. 540. With false it would be centred on the viewport at 490 and end at 590, and
    // the taps at 600 would miss it even without a mask.
    image->transform().SetParent(Ref<Transform>(&viewport->transform()), true);
    Tap({600, 960});
    EXPECT_EQ(clicks, 0);
    Tap({460, 960});
    EXPECT_EQ(clicks, 1);
    viewport->sceneObject().FindComponent<RectMask>()->SetEnabled(false);
    Tap({600, 960});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, TheModuleReadsItsSourceOncePerTouchAndAnOverrideReplacesIt) {
    touches->frames.push_back({ScriptedTouches::Touch({10, 10}, TouchPhase::Began, 1),
                               ScriptedTouches::Touch({540, 960}, TouchPhase::Began, 2)});
    touches->frames.push_back({ScriptedTouches::Touch({10, 10}, TouchPhase::Ended, 1),
                               ScriptedTouches::Touch({540, 960}, TouchPhase::Ended, 2)});
    // A baseline, so that only reads made during the three steps are counted.
    const int countsBefore = touches->countReads;
    h.Step(3);
    EXPECT_EQ(touches->countReads - countsBefore, 3);
    // Two frames with two touches each, each touch read once.
    EXPECT_EQ(touches->touchReads, 4);
    EXPECT_EQ(clicks, 1);  // the second finger's tap

    // Without the override the module reads a source of its own (the device: no touches).
    auto module = touches->sceneObject().FindComponent<UiInputModule>();
    module->SetInputOverride({});
    // Goes into the scripted source while the module is not reading it, so the tap waits there
    // untouched.
    touches->Tap({540, 960});
    h.Step(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(&module->input(), touches.Get());
    module->SetInputOverride(touches);
    h.Step(3);
    EXPECT_EQ(clicks, 2);  // the queued tap, read once the override is back
}

TEST_F(UiEvents, OnlyTheMostRecentlyEnabledEventSystemDispatches) {
    auto first = touches->sceneObject().FindComponent<UiEventSystem>();
    EXPECT_EQ(UiEventSystem::current(), first);
    auto secondTouches = MakeEventSystem("Second");
    auto second = secondTouches->sceneObject().FindComponent<UiEventSystem>();
    EXPECT_EQ(UiEventSystem::current(), second);
    touches->Tap({540, 960});
    h.Step(3);
    EXPECT_EQ(clicks, 0);
    // The system that is not current does not even poll its source, so the queued tap is still
    // whole when the first system takes over again below.
    EXPECT_EQ(touches->countReads, 0);
    second->SetEnabled(false);
    EXPECT_EQ(UiEventSystem::current(), first);
    h.Step(3);
    EXPECT_EQ(clicks, 1);
    first->SetEnabled(false);
    EXPECT_FALSE(UiEventSystem::current());
    second->SetEnabled(true);
    // Destroying the current system must clear it. The first one is still disabled, so there is
    // nothing to fall back to.
    DestroyNow(Ref<Object>(&second->sceneObject()));
    EXPECT_FALSE(UiEventSystem::current());
}

TEST_F(UiEvents, ADragTakenOverByAScrollViewCancelsTheClick) {
    auto viewport = MakeRect("Viewport", *canvas, {0, 0}, {400, 400});
    viewport->sceneObject().AddComponent<UiImage>();
    auto scroll = viewport->sceneObject().AddComponent<ScrollView>();
    auto content = MakeRect("Content", *viewport, {0, 0}, {400, 1000});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    // Passing false keeps the local placement, so the button sits in the middle of the content and
    // still lies under (540, 960).
    image->transform().SetParent(Ref<Transform>(&content->transform()), false);
    const float before = scroll->verticalNormalizedPosition();
    int presses = 0, releases = 0;
    button->onPress().Subscribe(
        Delegate<void(const PointerEvent&)>::Keyed(1, [&](const PointerEvent&) { ++presses; }));
    button->onRelease().Subscribe(
        Delegate<void(const PointerEvent&)>::Keyed(1, [&](const PointerEvent&) { ++releases; }));
    touches->frames.push_back({ScriptedTouches::Touch({540, 960}, TouchPhase::Began)});
    // 20 pixels is past the drag threshold, and the button handles no drags, so the scroll view
    // above it takes this one.
    touches->frames.push_back({ScriptedTouches::Touch({540, 980}, TouchPhase::Moved)});
    touches->frames.push_back({ScriptedTouches::Touch({540, 960}, TouchPhase::Ended)});
    h.Step(4);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    // The finger lifts over the button again, so position alone would allow a click; the drag in
    // between is what rules it out, while press and release are still reported.
    EXPECT_EQ(clicks, 0);
    // The content has 600 pixels of travel (1000 - 400), so a leftover of 20 would show as about
    // 0.033. The way back happens in the release frame, whose movement must therefore count too.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), before, 1e-4f);  // dragged up, then back
}

}  // namespace

namespace {

// A target for wired clicks: named methods of each argument kind.
class WiredTarget : public Component {
    KELMO_OBJECT(WiredTarget, Component, "Tests.WiredTarget")
public:
    std::vector<std::string> calls;
    void Use(int slot) { calls.push_back("Use " + std::to_string(slot)); }
    void Say(std::string text) { calls.push_back("Say " + text); }
    void Ping() { calls.push_back("Ping"); }
    // Wired calls find a method by the string given here, so a method left out of this list cannot
    // be called from a button.
    static void Reflect(TypeBuilder<WiredTarget>& t) {
        t.Method("Use", &WiredTarget::Use);
        t.Method("Say", &WiredTarget::Say);
        t.Method("Ping", &WiredTarget::Ping);
    }
};
KELMO_REGISTER_TYPE(WiredTarget)

}  // namespace

TEST_F(UiEvents, ATapFromTheInputDriverClicksThroughTheDeviceInput) {
    // The module's own source reads the device, which the driver feeds.
    Scenes::FindFirstActive<UiInputModule>()->SetInputOverride({});
    h.engine().inputDriver().Tap(1, {540, 960});
    h.Step(4);
    EXPECT_EQ(clicks, 1);
    h.engine().inputDriver().Tap(1, {900, 960});
    h.Step(4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, WiredClicksCallNamedMethodsWithTheirArguments) {
    auto target = image->sceneObject().AddComponent<WiredTarget>();
    // Fills both argument values on each call; the kind decides which one is passed, so Use gets
    // 2, Say gets "ahoy" and Ping gets nothing.
    auto wire = [&](std::string method, UiWiredArgument kind) {
        UiWiredCall call;
        call.target = target;
        call.method = std::move(method);
        call.argument = kind;
        call.intArgument = 2;
        call.stringArgument = "ahoy";
        button->clickWired().push_back(call);
    };
    wire("Use", UiWiredArgument::Int);
    wire("Say", UiWiredArgument::String);
    wire("Ping", UiWiredArgument::None);
    wire("Use", UiWiredArgument::Float);  // the wrong kind: refused, the others still run
    wire("Missing", UiWiredArgument::None);
    Tap({540, 960});
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Use 2", "Say ahoy", "Ping"}));
    EXPECT_EQ(clicks, 1);
    // One error for the Float call and one for the missing method. Neither stops the subscribers
    // of onClick, which still count the click.
    EXPECT_EQ(h.log().Count(LogType::Error), 2u) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "Missing")) << h.log().Dump();
}

TEST_F(UiEvents, TheLeftMouseButtonClicksLikeATouchWhenNoFingerIsDown) {
    Scenes::FindFirstActive<UiInputModule>()->SetInputOverride({});
    InputDriver& driver = h.engine().inputDriver();
    // The mouse has to be over the button before it goes down, since the press lands wherever the
    // pointer is.
    driver.MoveMouse({540, 960});
    driver.MouseDown(MouseButton::Left);
    h.Step(2);
    EXPECT_EQ(clicks, 0);
    driver.MouseUp(MouseButton::Left);
    h.Step(2);
    EXPECT_EQ(clicks, 1);
    // Pressed on the button, released elsewhere: no click; the right button clicks nothing.
    driver.MouseDown(MouseButton::Left);
    // Stepping here lets the press register on the button before the mouse leaves it; without it
    // the press itself could land elsewhere and the check would prove nothing.
    h.Step(2);
    driver.MoveMouse({900, 960});
    h.Step(2);
    driver.MouseUp(MouseButton::Left);
    h.Step(2);
    // Back over the button, so the missing click is due to the right button and not to the
    // position.
    driver.MoveMouse({540, 960});
    driver.MouseDown(MouseButton::Right);
    h.Step(2);
    driver.MouseUp(MouseButton::Right);
    h.Step(2);
    EXPECT_EQ(clicks, 1);
}
