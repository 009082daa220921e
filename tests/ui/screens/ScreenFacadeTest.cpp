/*
 * Exercises showing screens through one facade, which keeps a main flow for ordinary screens and a
 * small pool of further flows, one for each popup overlay. A test registers screens, shows them in
 * the main flow or as popups, then reads back the current screen, the location text, the active
 * flows and the log. Later tests cover the code around the facade: the back key and its blocks,
 * the static helper calls, overlays driven by competing requests, and the initialiser that opens a
 * first screen. Screens without tweens can be checked straight after the call, while tweens, key
 * presses and start-up need stepped frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/InputDriver.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/ui/screens/ScreenTestTypes.h"
#include "ui/screens/BackButtonHandler.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenFlowInit.h"
#include "ui/screens/ScreenHelper.h"
#include "ui/screens/ScreenOverlayRequests.h"

using namespace platform;
using kelmo::test::BackScreen;
using kelmo::test::ScreenFixture;
using ScreenRef = Ref<ScreenBase<>>;

namespace {

// The base fixture is built before this member, so its harness already exists when the facade's
// scene object is created. Tests of the case without a facade use ScreenFixture directly.
struct FacadeFixture : ScreenFixture {
    Ref<ScreenFacade> facade = SceneObject::Create("Facade")->AddComponent<ScreenFacade>();

    // The depth is set before registration, so the facade sees the final value from the start.
    // Screens registered without a depth argument are all equal at 0.
    ScreenRef Registered(const std::string& name, int depth = 0) {
        ScreenRef s = Screen(name);
        s->_uiScreenDepth = depth;
        facade->RegisterScreen(s);
        return s;
    }
};

TEST(ScreenFacade, PopupsTakeOneFlowEachAndAFullPoolRefuses) {
    FacadeFixture f;
    std::vector<ScreenRef> popups;
    int shown = 0;
    // The loop asks for one popup more than the pool can serve: i = 0, 1 and 2 each take a flow,
    // and i = 3 finds none, so its screen stays hidden and its shown callback does not run.
    for (int i = 0; i < 4; ++i) {
        popups.push_back(f.Registered("P" + std::to_string(i)));
        f.facade->ShowPopupOverlay(popups.back(), [&] { ++shown; }, {});
    }
    EXPECT_EQ(shown, 3);
    EXPECT_FALSE(popups[3]->_pIsShowing());
    EXPECT_TRUE(
        f.h.log().Contains(LogType::Error, "ScreenFacade: ShowScreenInNewFlow: Failed to create new flow"));
    // The main flow counts as active although nothing was shown in it, so three popups give 1 + 3
    // = 4.
    EXPECT_EQ(f.facade->_pActiveScreenFlows().size(), 4u);
}

TEST(ScreenFacade, AnEndedPopupRunsItsEndBeforeItsFlowIsFreedAndThatFlowComesBackLast) {
    FacadeFixture f;
    ScreenRef p1 = f.Registered("P1");
    ScreenRef p2 = f.Registered("P2");
    ScreenRef p3 = f.Registered("P3");
    ScreenRef p4 = f.Registered("P4");
    // P2 is opened from inside P1's end callback, while P1's flow is still in use, so P2 has to
    // take a second one.
    ASSERT_TRUE(f.facade->ShowPopupOverlay(p1, {}, [&] { f.facade->ShowPopupOverlay(p2, {}, {}); }));
    // Kept here so that the flow can still be compared once P1 has left it.
    std::shared_ptr<ScreenFlow> first = p1->_pScreenFlow();
    p1->EndFlow();
    ASSERT_TRUE(p2->_pIsShowing());
    EXPECT_NE(p2->_pScreenFlow(), first);
    // Flows are handed out from the front of the pool and put back at its end. Call them F1 to F3:
    // P1 takes F1, P2 takes F2, F1 goes back behind F3, P3 takes F3 and P4 gets F1 again.
    f.facade->ShowPopupOverlay(p3, {}, {});
    EXPECT_NE(p3->_pScreenFlow(), first);
    f.facade->ShowPopupOverlay(p4, {}, {});
    EXPECT_EQ(p4->_pScreenFlow(), first);
}

TEST(ScreenFacade, APopupOverTheMainScreenIsCurrentAndNamedInTheLocation) {
    FacadeFixture f;
    ScreenRef a = f.Registered("A", 0);
    ScreenRef b = f.Registered("B", 10);
    // The popup is opened first and the main screen second, so the checks show that a later call
    // does not make A current while a popup stands over it.
    f.facade->ShowPopupOverlay(b, {}, {});
    f.facade->ShowScreen("A", false, true);
    EXPECT_EQ(f.facade->_pCurrentScreen(), b);
    // The location joins the main screen's name and the popup's with a dot. It is an optional
    // value, so a missing one would read as null here and fail the comparison.
    EXPECT_EQ(f.facade->_pCurrentLocation().value_or("null"), "A.B");
    EXPECT_TRUE(f.facade->IsScreenOnTop(b));
    EXPECT_FALSE(f.facade->IsScreenOnTop(a));

    // Ending the popup makes A current again and moves the old location, A.B, into the previous
    // one. The popup's flow leaves the active list, where the main flow remains.
    b->EndFlow();
    EXPECT_EQ(f.facade->_pCurrentScreen(), a);
    EXPECT_EQ(f.facade->_pCurrentLocation().value_or("null"), "A");
    EXPECT_EQ(f.facade->_pPreviousLocation().value_or("null"), "A.B");
    EXPECT_EQ(f.facade->_pActiveScreenFlows().size(), 1u);
}

TEST(ScreenFacade, DebugRenderDrawsEachActiveFlowInItsOwnColumn) {
    FacadeFixture f;
    f.Registered("A", 0);
    ScreenRef b = f.Registered("B", 10);
    f.facade->ShowScreen("A", false, true);
    f.facade->ShowPopupOverlay(b, {}, {});
    Gui::BeginPass(GuiEventType::Repaint);
    f.facade->DebugRender();
    Gui::EndPass();
    // The recorded boxes are read after the pass has been closed. The main flow comes first at x =
    // 25, and the popup's column starts one width further on, at 25 + 180 = 205, in the same row.
    const auto calls = Gui::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "A");
    EXPECT_EQ(calls[0].rect, Rect(25, 25, 180, 25));
    EXPECT_EQ(calls[1].text, "B");
    EXPECT_EQ(calls[1].rect, Rect(205, 25, 180, 25));
}

TEST(ScreenFacade, ALayerPopupIsNamedButNotCurrent) {
    FacadeFixture f;
    ScreenRef a = f.Registered("A", 0);
    ScreenRef bar = f.Registered("Bar", 5);
    // Marked as a layer before it is shown. Bar has the greater depth, 5 against 0, yet a layer
    // does not take over as the current screen; it still adds its name to the location.
    bar->_isLayer = true;
    f.facade->ShowScreen(a, false, true);
    f.facade->ShowPopupOverlay(bar, {}, {});
    EXPECT_EQ(f.facade->_pCurrentScreen(), a);
    EXPECT_EQ(f.facade->_pCurrentLocation().value_or("null"), "A.Bar");
}

TEST(ScreenFacade, RefusedPopupsTakeNoFlow) {
    FacadeFixture f;
    ScreenRef a = f.Registered("A");
    f.facade->ShowScreen(a, false, true);
    bool ran = false;
    // Two refusals: A is already held by the main flow, and the second call passes a null screen.
    // Both return false and run neither callback, so a caller that waits for one of them has to
    // look at the return value.
    EXPECT_FALSE(f.facade->ShowPopupOverlay(
        a, [&] { ran = true; }, [&] { ran = true; }));
    EXPECT_FALSE(f.facade->ShowPopupOverlay(
        {}, [&] { ran = true; }, [&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "already shown in a different flow"));
    EXPECT_EQ(f.facade->_pActiveScreenFlows().size(), 1u);
}

TEST(ScreenFacade, ASecondScreenOfOneTypeKeepsTheFirstInTheMap) {
    FacadeFixture f;
    auto first = SceneObject::Create("S1")->AddComponent<BackScreen>();
    auto second = SceneObject::Create("S2")->AddComponent<BackScreen>();
    f.facade->RegisterScreen(first);
    f.facade->RegisterScreen(second);
    // Screens are kept in a list and also mapped by type. The second BackScreen does not get the
    // type's slot and causes one error, but it is still registered: it can be found by name and
    // the list counts two.
    EXPECT_EQ(f.h.log().Count(LogType::Error), 1u);
    EXPECT_TRUE(f.h.log().Contains(
        LogType::Error, "[ScreenFacade] Different Tests.BackScreen singleton already registered!"));
    EXPECT_EQ(f.facade->GetScreenInstance<BackScreen>(), first);
    // The class's own static instance is the newer object, so after a duplicate it differs from
    // what GetScreenInstance returns.
    EXPECT_EQ(BackScreen::_pInstance(), second);
    EXPECT_EQ(f.facade->FindScreen("S2"), ScreenRef(second));
    EXPECT_EQ(f.facade->_pScreens().size(), 2u);
}

TEST(ScreenFacade, DepthChangesInsideABatchApplyWhenItEnds) {
    FacadeFixture f;
    // Sibling indices count within one parent, so the three screens share one. Low is created
    // first and starts at index 0.
    auto parent = SceneObject::Create("Canvas");
    auto make = [&](const std::string& name, int depth) {
        auto s =
            SceneObject::Create(name, Ref<Transform>(&parent->transform()))->AddComponent<ScreenBase<>>();
        s->_uiScreenDepth = depth;
        return s;
    };
    ScreenRef low = make("Low", 1);
    ScreenRef high = make("High", 5);
    ScreenRef tie = make("Tie", 5);
    f.facade->BeginRegisteringScreens();
    f.facade->RegisterScreen(high);
    f.facade->RegisterScreen(tie);
    f.facade->RegisterScreen(low);
    // Low goes from depth 1 to 9 while the batch is open, so its index stays 0 until the batch
    // ends. The sort by depth then places High (5), Tie (5) and Low (9) at 0, 1 and 2.
    low->_pDepth(9);
    EXPECT_EQ(low->transform().GetSiblingIndex(), 0);  // not yet
    f.facade->EndRegisteringScreens();
    // Equal depths keep their registration order.
    EXPECT_EQ(high->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(tie->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(low->transform().GetSiblingIndex(), 2);

    // Outside a batch a depth change applies at once, and destroyed screens are passed over.
    DestroyNow(Ref<Object>(&tie->sceneObject()));
    // With Tie gone, Low at depth 0 sorts before High at 5, which gives the indices 0 and 1.
    low->_pDepth(0);
    EXPECT_EQ(low->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(high->transform().GetSiblingIndex(), 1);
    EXPECT_FALSE(f.facade->FindScreen("Tie"));
}

TEST(ScreenFacade, StartRegistersTheScreensUnderItInOneBatch) {
    FacadeFixture f;
    auto child = SceneObject::Create("Child", Ref<Transform>(&f.facade->transform()));
    // The child is inactive before its screen is added, so the test also shows that the facade's
    // search takes in inactive objects.
    child->SetActive(false);
    child->AddComponent<ScreenBase<>>();
    int registered = 0;
    // Subscribed before the step, because the facade registers its children while that frame runs
    // and an event raised earlier would be missed.
    ScreenFacade::_pOnRegisterScreen().Subscribe(Delegate<void(ScreenBase<>&)>::Keyed(
        7, [&](ScreenBase<>&) { ++registered; }, Ref<Object>(f.facade)));
    f.h.Step();
    EXPECT_EQ(registered, 1);
    EXPECT_TRUE(f.facade->FindScreen("Child"));
}

TEST(ScreenFacade, CanvasPointWithoutACameraIsFalseAndZero) {
    FacadeFixture f;
    // Starts with non-zero values so that the reset is visible: the failed call overwrites the
    // caller's point with zero and does not leave the old one in place.
    Vector3 point(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(f.facade->ScreenToCanvasWorldPoint(Vector2(10.0f, 10.0f), point));
    EXPECT_EQ(point.x, 0.0f);
    EXPECT_EQ(point.y, 0.0f);
    EXPECT_EQ(point.z, 0.0f);
}

TEST(ScreenFacade, CanvasPointWithACameraMeetsTheCanvasPlane) {
    FacadeFixture f;
    auto camera = SceneObject::Create("UiCamera")->AddComponent<Camera>();
    // The canvas plane lies 5 in front of a camera at z = -10, so a hit is expected at z = -10 + 5
    // = -5.
    camera->transform().SetPosition(Vector3(0.0f, 0.0f, -10.0f));
    auto canvas = SceneObject::Create("Main")->AddComponent<Canvas>([&](Canvas& c) {
        c.SetRenderMode(RenderMode::ScreenSpaceCamera);
        c.SetWorldCamera(camera);
        c.SetPlaneDistance(5.0f);
    });
    f.facade->_uiMainCanvas = canvas;
    f.facade->_uiCamera = camera;
    f.h.Step();

    std::array<Vector3, 4> corners;
    canvas->sceneObject().FindComponent<RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their average is the middle of the canvas, which
    // the pixel at half the width and half the height must meet.
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    Vector3 point;
    ASSERT_TRUE(f.facade->ScreenToCanvasWorldPoint(
        Vector2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f),
        point));
    EXPECT_TRUE(point == centre) << point.x << ", " << point.y << ", " << point.z;
    EXPECT_NEAR(point.z, -5.0f, 1e-4f);
    // The bottom left pixel meets the canvas's bottom left corner.
    ASSERT_TRUE(f.facade->ScreenToCanvasWorldPoint(Vector2(0.0f, 0.0f), point));
    EXPECT_TRUE(point == corners[0]) << point.x << ", " << point.y << ", " << point.z;
}

TEST(ScreenFacade, EndingAPopupFlowTwiceWhileItTweensOutEndsItOnce) {
    FacadeFixture f;
    ScreenRef overlay = f.Registered("Overlay", 10);
    f.TweenOut(overlay, 0.5f, false);
    int ended = 0;
    ASSERT_TRUE(f.facade->ShowPopupOverlay(overlay, {}, [&] { ++ended; }));
    ScreenHelper::EndScreenFlow(overlay);
    // Three frames are well short of the 0.5 second tween, so the second request arrives while the
    // first end is still in progress.
    f.h.Step(3);
    ASSERT_TRUE(overlay->_pIsShowing());  // still tweening out
    ScreenHelper::EndScreenFlow(overlay);
    ASSERT_TRUE(f.StepUntil([&] { return !overlay->_pIsShowing(); }));
    // More frames give a late second end time to show up. The callback count must stay at one, and
    // the main flow is the one left active.
    f.h.Step(30);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(f.facade->_pActiveScreenFlows().size(), 1u);
    EXPECT_EQ(f.h.log().Count(LogType::Error), 0u) << f.h.log().Dump();
}

// An overlay without an out-tween ends at once; a second end in the same frame (a zone left and a
// button pressed by one tap) must not end the flow again and hand its pool slot back twice.
TEST(ScreenFacade, EndingAPopupFlowTwiceAtOnceEndsItOnce) {
    FacadeFixture f;
    ScreenRef overlay = f.Registered("Overlay", 10);
    int ended = 0;
    ASSERT_TRUE(f.facade->ShowPopupOverlay(overlay, {}, [&] { ++ended; }));
    f.h.Step(2);
    ASSERT_TRUE(overlay->_pIsShowing());
    overlay->EndFlow();
    overlay->EndFlow();
    f.h.Step(2);
    EXPECT_FALSE(overlay->_pIsShowing());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(f.facade->_pActiveScreenFlows().size(), 1u);
    EXPECT_FALSE(f.h.log().Contains("[ObjectPool]")) << f.h.log().Dump();
    // The flow it held is handed out again for the next overlay, which ends normally.
    ASSERT_TRUE(f.facade->ShowPopupOverlay(overlay, {}, [&] { ++ended; }));
    f.h.Step(2);
    overlay->EndFlow();
    f.h.Step(2);
    // One callback from each of the two showings gives 2. The error count below covers the entire
    // test, so the surplus end must have passed without an error too.
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(f.h.log().Contains("[ObjectPool]")) << f.h.log().Dump();
    EXPECT_EQ(f.h.log().Count(LogType::Error), 0u) << f.h.log().Dump();
}

TEST(ScreenFacade, TheBackKeyReachesThePopupBeforeTheMainScreen) {
    FacadeFixture f;
    f.h.engine();
    SceneObject::Create("Back")->AddComponent<BackButtonHandler>();
    auto main = SceneObject::Create("Main")->AddComponent<BackScreen>();
    auto popup = SceneObject::Create("Popup")->AddComponent<BackScreen>([](BackScreen& s) {
        s._uiScreenDepth = 10;
        s.handles = true;
    });
    f.facade->RegisterScreen(main);
    f.facade->RegisterScreen(popup);
    f.facade->ShowScreen(ScreenRef(main), false, true);
    f.facade->ShowPopupOverlay(popup, {}, {});
    f.h.engine().inputDriver().KeyDown(Key::Escape);
    // Two frames pass for one key press, yet the popup is asked once. It is set to handle the
    // press, so the main screen is not asked at all.
    f.h.Step(2);
    EXPECT_EQ(popup->asked, 1);
    EXPECT_EQ(main->asked, 0);
}

// The handler alone.
struct HandlerFixture {
    // Declared before the handler: members are initialised in this order, so the harness is there
    // when the handler's scene object is created.
    kelmo::test::EngineHarness h;
    Ref<BackButtonHandler> handler = SceneObject::Create("Back")->AddComponent<BackButtonHandler>();

    // One full press and release, with a frame after each. The key is up again on return, so the
    // next call starts a new press.
    void Press() {
        h.engine().inputDriver().KeyDown(Key::Escape);
        h.Step();
        h.engine().inputDriver().KeyUp(Key::Escape);
        h.Step();
    }
};

TEST(BackButtonHandler, HandlersShareTheFlagInSubscriptionOrder) {
    HandlerFixture f;
    f.Press();  // no subscribers: nothing happens
    std::vector<bool> seen;
    auto owner = SceneObject::Create("Owner");
    BackButtonHandler::_pOnDeviceBackButtonPressed().Subscribe(
        BackButtonHandler::DOnDeviceBackButtonPressed::Keyed(
            1,
            [&](bool& handled) {
                // Both handlers receive the same flag by reference: the first sees false and sets
                // it, the second sees true. A handled press still reaches later handlers, so each
                // has to check the flag for itself.
                seen.push_back(handled);
                handled = true;
            },
            Ref<Object>(owner)));
    BackButtonHandler::_pOnDeviceBackButtonPressed().Subscribe(
        BackButtonHandler::DOnDeviceBackButtonPressed::Keyed(
            2, [&](bool& handled) { seen.push_back(handled); }, Ref<Object>(owner)));
    f.Press();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // The event is static and its handlers refer to locals of this test, so their owner is
    // destroyed while those locals still exist.
    DestroyNow(Ref<Object>(owner));
}

TEST(BackButtonHandler, TheKeyStaysBlockedWhileAnySourceHoldsABlock) {
    HandlerFixture f;
    int presses = 0;
    auto owner = SceneObject::Create("Owner");
    auto a = SceneObject::Create("A");
    auto b = SceneObject::Create("B");
    BackButtonHandler::_pOnDeviceBackButtonPressed().Subscribe(
        BackButtonHandler::DOnDeviceBackButtonPressed::Keyed(
            3, [&](bool&) { ++presses; }, Ref<Object>(owner)));
    // Blocks are held per source. Releasing A leaves B's block in force, even though the log line
    // already says False for A.
    BackButtonHandler::BlockBackButton(true, a);
    BackButtonHandler::BlockBackButton(true, b);
    BackButtonHandler::BlockBackButton(false, a);
    EXPECT_TRUE(f.h.log().Contains(LogType::Log, "[BackButtonHandler] BlockBackButton: False, A"));
    f.Press();
    EXPECT_EQ(presses, 0);
    BackButtonHandler::BlockBackButton(false, b);
    // The press made while blocked was dropped, not saved for later, so this one brings the count
    // to 1 and not 2.
    f.Press();
    EXPECT_EQ(presses, 1);
    DestroyNow(Ref<Object>(owner));
}

TEST(BackButtonHandler, ASecondHandlerRemovesItsOwnComponent) {
    HandlerFixture f;
    auto other = SceneObject::Create("Other");
    auto second = other->AddComponent<BackButtonHandler>();
    f.h.Step();
    // The duplicate removes its component but not the object that carried it, which may hold other
    // things, and the first handler stays the instance.
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "[BackButtonHandler] Instance already exists"));
    EXPECT_FALSE(second);
    EXPECT_TRUE(other);
    EXPECT_EQ(BackButtonHandler::_pInstance(), f.handler);
    // Once the handler is destroyed there is nothing to hold a block, so the request ends in a
    // warning and not an error.
    DestroyNow(Ref<Object>(&f.handler->sceneObject()));
    BackButtonHandler::BlockBackButton(true, other);
    EXPECT_TRUE(f.h.log().Contains(LogType::Warning, "[BackButtonHandler] BlockBackButton: No handler"));
}

}  // namespace

namespace {

TEST(ScreenHelper, RaisesTheShowEventOnlyForShowsThatStart) {
    FacadeFixture f;
    int raised = 0;
    auto owner = SceneObject::Create("Owner");
    ScreenHelper::_OnShowAnyScreen().Subscribe(Delegate<void()>::Keyed(
        1, [&] { ++raised; }, Ref<Object>(owner)));
    ScreenRef a = f.Registered("A");
    ScreenHelper::ShowScreen("A", false);
    EXPECT_TRUE(ScreenHelper::IsScreenShowing(a));
    EXPECT_EQ(raised, 1);
    // Three calls that start nothing: A already shows in the main flow, a new flow may not take it
    // from there, and no screen is named Nobody. The count stays at 1.
    ScreenHelper::ShowScreen(a, false);  // already showing
    ScreenHelper::ShowScreen(a, true);
    ScreenHelper::ShowScreen("Nobody", true);
    EXPECT_EQ(raised, 1);

    std::vector<ScreenRef> popups;
    for (int i = 0; i < 4; ++i) {
        popups.push_back(f.Registered("P" + std::to_string(i)));
        ScreenHelper::ShowScreen(popups.back(), true);
    }
    EXPECT_EQ(raised, 4);  // the fourth found no free flow
    // These popups share depth 0, so the one shown last counts as the top.
    EXPECT_TRUE(ScreenHelper::IsScreenOnTop(popups[2]));

    int ended = 0;
    // Ending P0 by name gives a flow back, so the fourth popup can now start and raises the event
    // for the fifth time.
    ScreenHelper::EndScreenFlow("P0");
    ScreenHelper::ShowScreen(popups[3], true, [&] { ++ended; });
    ScreenHelper::EndScreenFlow(popups[3]);
    ScreenHelper::EndScreenFlow(popups[3]);  // no longer showing: nothing
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(raised, 5);
    DestroyNow(Ref<Object>(owner));
}

TEST(ScreenHelper, WithoutAFacadeTheObjectFormLogsAndTheNameFormsDoNothing) {
    ScreenFixture f;
    ScreenRef a = f.Screen("A");
    ScreenHelper::ShowScreen("A", false);
    ScreenHelper::EndScreenFlow("A");
    // Read before the object form is called, because that one does log an error; a count taken
    // later could not show that the name forms were silent.
    EXPECT_EQ(f.h.log().Count(LogType::Error), 0u);
    ScreenHelper::ShowScreen(a, true);
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "ScreenHelper: ShowScreen: Screen Facade not found"));
    EXPECT_FALSE(a->_pIsShowing());
    EXPECT_FALSE(ScreenHelper::IsScreenOnTop(a));
    EXPECT_FALSE(ScreenHelper::_pUiCamera());
}

}  // namespace

namespace {

TEST(ScreenBasePopup, AScreenOpensAPopupThroughTheFacadeAndLogsWithoutOne) {
    {
        // This scope closes the fixture without a facade before the next fixture starts, so the
        // second half begins with a harness of its own.
        ScreenFixture f;
        ScreenRef a = f.Screen("A");
        ScreenRef b = f.Screen("B");
        a->ShowPopupOverlay(b, {}, {});
        EXPECT_TRUE(f.h.log().Contains(LogType::Error, "A: ShowPopupOverlay: Screen Facade not found"));
        EXPECT_FALSE(b->_pIsShowing());
    }
    FacadeFixture f;
    ScreenRef a = f.Registered("A");
    ScreenRef b = f.Registered("B");
    bool shown = false;
    bool ended = false;
    a->ShowPopupOverlay(
        b, [&] { shown = true; }, [&] { ended = true; });
    // No frame is stepped: without tweens the shown and ended callbacks run inside
    // ShowPopupOverlay and EndFlow.
    EXPECT_TRUE(shown);
    b->EndFlow();
    EXPECT_TRUE(ended);
}

}  // namespace

namespace {

TEST(ScreenOverlayRequests, TheHighestPriorityDecidesAndADisagreeingTieGivesTheDefault) {
    FacadeFixture f;
    ScreenRef overlay = f.Registered("Overlay");
    auto a = SceneObject::Create("A");
    auto b = SceneObject::Create("B");
    VeskaEngine::ScreenOverlayRequests requests(overlay, BooleanStateRequests::ERequestField::SOURCE);
    EXPECT_FALSE(overlay->_pIsShowing());
    requests.RequestState(true, a, 1, true);
    EXPECT_TRUE(overlay->_pIsShowing());
    requests.RequestState(true, b, 1, false);  // tie that disagrees: default (hidden)
    EXPECT_FALSE(overlay->_pIsShowing());
    // Requests are told apart by source, so this replaces B's earlier one. At priority 0 it loses
    // to A's at priority 1 and the overlay shows again. Withdrawing A's next leaves B's alone,
    // which asks for hidden.
    requests.RequestState(true, b, 0, false);
    EXPECT_TRUE(overlay->_pIsShowing());
    requests.RequestState(false, a, 1, true);
    EXPECT_FALSE(overlay->_pIsShowing());
    EXPECT_EQ(f.facade->_pActiveScreenFlows().size(), 1u);
}

TEST(ScreenOverlayRequests, WithoutAFacadeAWantedOverlayLogsAndStaysHidden) {
    ScreenFixture f;
    ScreenRef overlay = f.Screen("Overlay");
    auto a = SceneObject::Create("A");
    VeskaEngine::ScreenOverlayRequests requests(overlay, BooleanStateRequests::ERequestField::SOURCE);
    // The request cannot be carried out without a facade, so the wanted state is true while the
    // overlay stays hidden. GetOverlayState reports what is showing, not what was asked for.
    requests.RequestState(true, a, 0, true);
    EXPECT_TRUE(f.h.log().Contains(LogType::Error,
                                   "[ScreenOverlayRequests] SetOverlayState: Screen Facade not found"));
    EXPECT_FALSE(overlay->_pIsShowing());
    EXPECT_FALSE(VeskaEngine::ScreenOverlayRequests::GetOverlayState(overlay));
}

}  // namespace

namespace {

TEST(ScreenFlowInit, SkipsWhileAnyRequesterDisablesAndFinishesWithoutAFacade) {
    {
        ScreenFixture f;
        auto init = SceneObject::Create("Init")->AddComponent<ScreenFlowInit>();
        init->startInitialising();
        EXPECT_TRUE(f.h.log().Contains(LogType::Error, "[ScreenFlowInit] Screen Facade not found!"));
        // A missing facade still ends in FINISHED, so code that waits for this state is not held
        // up by the error.
        EXPECT_EQ(init->_pInitialisationState(), InitialisationState::FINISHED);
    }
    FacadeFixture f;
    ScreenRef home = f.Registered("Home");
    auto a = SceneObject::Create("A");
    auto b = SceneObject::Create("B");
    auto init = SceneObject::Create("Init")->AddComponent<ScreenFlowInit>(
        [](ScreenFlowInit& i) { i._screenName = "Home"; });
    // Disabling is tracked by requester: re-enabling A leaves B's request standing. The skipped
    // run still reports FINISHED, without showing Home.
    ScreenFlowInit::DisableAll(a);
    ScreenFlowInit::DisableAll(b);
    ScreenFlowInit::ReenableAll(a);
    init->startInitialising();
    EXPECT_FALSE(home->_pIsShowing());
    EXPECT_EQ(init->_pInitialisationState(), InitialisationState::FINISHED);
    ScreenFlowInit::ReenableAll(b);
    // The same initialiser can be started again after it has finished; with no requester left, it
    // now shows Home.
    init->startInitialising();
    EXPECT_TRUE(home->_pIsShowing());
}

}  // namespace
