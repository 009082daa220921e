// The game screen: counters, the boat tracker's projection and edge clamp, pulses, and the
// flying icons on which gains land.

#include "game/hud/ScreenGame.h"

#include <gtest/gtest.h>

#include "game/economy/CurrencyController.h"
#include "platform/device/Screen.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "tests/game/gathering/GatheringTestTypes.h"

using namespace platform;
using EResourceType = GameDefines::EResourceType;
using EMoveType = UIMover::EMoveType;

namespace {

class ScreenGameTest : public kelmo::test::GatheringTest {
protected:
    static std::string Text(const Ref<ResourceHudSlot>& slot) { return slot->_amountText->text(); }
    // The key is the counter's address, so callbacks on different counters differ and those on one
    // counter are equal. The counter is captured by reference and must outlive the flight.
    static ScreenGame::Callback Count(int& counter) {
        return ScreenGame::Callback::Keyed(reinterpret_cast<std::uintptr_t>(&counter),
                                           [&counter] { ++counter; });
    }
};

// The screen is built and shown before the game exists, the reverse of the other tests, to see
// that the counters catch up once the manager is ready.
TEST_F(ScreenGameTest, CountersFollowTheInventoryAndCoinsOnceTheManagerHasInitialised) {
    MakeScreen();
    ShowScreen();
    // Showing the screen twice must not double anything: the checks below still find one slot for
    // wood.
    ShowScreen();
    StartGame({{5, 0}}, [&] {
        EXPECT_TRUE(screen->_pSlots().empty()) << "the counters wait for the manager";
        InventoryController::AddInventory(EResourceType::WOOD, 3);
        ASSERT_EQ(screen->_pSlots().size(), 1u);
        // The texts are blanked after the amounts have changed, so the "3" and "12" found later
        // can only have been written again while the manager was being set up.
        screen->_pSlots()[0].second->_amountText->SetText("");
        CurrencyController::AddCoins(12);
        screen->_coinAmountText->SetText("");
    });
    ASSERT_EQ(screen->_pSlots().size(), 1u);
    EXPECT_EQ(Text(screen->_pSlots()[0].second), "3");
    EXPECT_EQ(screen->_coinAmountText->text(), "12");
    EXPECT_FALSE(screen->_fishSlot->sceneObject().activeSelf()) << "no fish, no fish slot";

    // Adding nothing still creates the entry, and with it a slot that reads 0.
    InventoryController::AddInventory(EResourceType::PLASTIC, 0);
    ASSERT_EQ(screen->_pSlots().size(), 2u);
    EXPECT_EQ(screen->_pSlots()[1].first, EResourceType::PLASTIC);
    EXPECT_EQ(Text(screen->_pSlots()[1].second), "0");
    InventoryController::AddFish(GameDefines::EFishType::TUNA, 1);
    EXPECT_TRUE(screen->_fishSlot->sceneObject().activeSelf());
    EXPECT_EQ(screen->_fishAmountText->text(), "1");
}

// On a 200 x 100 screen the centre is (100, 50). The angle is 0 upwards, 90 to the right and -90
// to the left, and it is 0 for a point on the screen as well.
TEST_F(ScreenGameTest, TheEdgeClampPutsOffScreenPointsOnTheEdgeTowardsThem) {
    Screen::SetResolution(200, 100);
    struct Case {
        Vector3 p;
        bool onScreen;
        Vector3 q;
        float angle;
    };
    // Points on the border itself, such as (0, 50) and (200, 50), already count as off screen.
    // (-300, 50) lies straight left of the centre and lands on (0, 50) at -90; (100, 400) lies
    // straight above and lands on (100, 100) at 0.
    for (const Case c :
         {Case{{100, 50, 0}, true, {100, 50, 0}, 0.0f}, Case{{0, 50, 0}, false, {0, 50, 0}, -90.0f},
          Case{{-300, 50, 0}, false, {0, 50, 0}, -90.0f}, Case{{500, 50, 0}, false, {200, 50, 0}, 90.0f},
          Case{{100, 400, 0}, false, {100, 100, 0}, 0.0f}, Case{{200, 50, 0}, false, {200, 50, 0}, 90.0f}}) {
        const ScreenGame::EdgePoint e = ScreenGame::ScreenPointEdgeClamp(c.p, 0.0f);
        EXPECT_EQ(e.onScreen, c.onScreen) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(e.point.x, c.q.x, 1e-3f) << c.p.x;
        EXPECT_NEAR(e.point.y, c.q.y, 1e-3f) << c.p.x;
        EXPECT_NEAR(e.angle, c.angle, 1e-3f) << c.p.x;
    }
}

TEST_F(ScreenGameTest, APointBehindTheCameraIsNotMirrored) {
    Screen::SetResolution(200, 100);
    auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // The camera stands at the origin looking along +z, so this point is to its right but behind
    // it. A plain perspective division by the negative depth would flip x and put the point left
    // of the centre at 100, and an edge marker would send the player the wrong way.
    const Vector3 behindRight = ScreenGame::WorldToScreenPointProjected(camera, {5, 0, -10});
    const Vector3 aheadRight = ScreenGame::WorldToScreenPointProjected(camera, {5, 0, 10});
    EXPECT_GT(behindRight.x, 100.0f);
    EXPECT_GT(aheadRight.x, 100.0f);
    const ScreenGame::EdgePoint e = ScreenGame::ScreenPointEdgeClamp(behindRight, 0.0f);
    EXPECT_FALSE(e.onScreen);
    EXPECT_GT(e.point.x, 100.0f) << "on the right-hand part of the edge";
}

// If the second pulse started from the scale the first had reached, the slot could settle at a
// wrong size. The check right after the second call runs without a step, so the reset has to
// happen inside PulseCoinSlot.
TEST_F(ScreenGameTest, ASecondPulseRestartsFromScaleOneAndEndsAtOne) {
    MakeScreen();
    auto& slot = screen->_coinSlot->transform();
    screen->PulseCoinSlot();
    h.Step(5);
    EXPECT_NE(slot.localScale(), Vector3::one());
    screen->PulseCoinSlot();
    EXPECT_EQ(slot.localScale(), Vector3::one());
    h.Step(5);
    EXPECT_NE(slot.localScale(), Vector3::one());
    h.Step(40);
    EXPECT_EQ(slot.localScale(), Vector3::one());
    // Kill returns how many tweens it ended, so 0 means that neither pulse left one running on the
    // slot.
    EXPECT_EQ(Tweens::Kill(slot), 0) << "both pulses are over";
}

TEST_F(ScreenGameTest, ResourceChangesPulseTheirSlotOnlyWhileTheScreenShows) {
    StartGame();
    MakeScreen();
    // The first unit creates the slot. The second then changes a slot that already exists, so the
    // unpulsed scale isn't just that of a new one.
    InventoryController::AddInventory(EResourceType::WOOD, 1);
    ASSERT_EQ(screen->_pSlots().size(), 1u);
    auto& slot = screen->_pSlots()[0].second->transform();
    InventoryController::AddInventory(EResourceType::WOOD, 1);
    h.Step(5);
    EXPECT_EQ(slot.localScale(), Vector3::one()) << "no pulse while the screen is not showing";

    ShowScreen();
    InventoryController::AddInventory(EResourceType::WOOD, 1);
    h.Step(5);
    EXPECT_NE(slot.localScale(), Vector3::one()) << "adding pulses";
    h.Step(40);
    EXPECT_EQ(slot.localScale(), Vector3::one());
    // Three units were added by now, so two remain after this. The pulse belongs to a slot that
    // still has an amount.
    InventoryController::RemoveResource(EResourceType::WOOD, 1);
    h.Step(5);
    EXPECT_NE(slot.localScale(), Vector3::one()) << "removing pulses";
}

// A completion usually carries a credit, so a flight that can't take place must still run it, and
// exactly once. Plastic was never added here, which is why the first case has no slot to start
// from.
TEST_F(ScreenGameTest, FlightsThatCannotFlyCompleteAtOnceAndOthersWhenTheyArrive) {
    StartGame();
    MakeScreen(1);
    struct Case {
        const char* name;
        EMoveType type;
        bool resource;
        bool immediate;
    };
    for (const Case c :
         {Case{"resource screen to world without a slot", EMoveType::SCREEN_TO_WORLD, true, true},
          Case{"resource screen to screen", EMoveType::SCREEN_TO_SCREEN, true, true},
          Case{"coin screen to screen", EMoveType::SCREEN_TO_SCREEN, false, true},
          Case{"coin world to screen", EMoveType::WORLD_TO_SCREEN, false, false}}) {
        int done = 0;
        if (c.resource)
            screen->MoveResource(EResourceType::PLASTIC, Vector3(), Vector3(), 1.75f, c.type, Count(done));
        else
            screen->MoveCoin(Vector3(), Vector3(), 1.75f, c.type, Count(done));
        // Checked before any step, which separates completion inside the call from completion on
        // arrival. The check after 40 steps then shows that no completion ran twice.
        EXPECT_EQ(done, c.immediate ? 1 : 0) << c.name;
        EXPECT_EQ(Flying(), c.immediate ? 0 : 1) << c.name;
        h.Step(40);
        EXPECT_EQ(done, 1) << c.name;
    }
    EXPECT_TRUE(screen->_pSlots().empty()) << "no slot was made for a flight that needs one";

    // Without an icon from the pool, and without a game screen, the completion runs at once.
    int first = 0, second = 0, third = 0;
    // At speed 1.75 a flight lasts about 0.57 s, or 35 steps, so the first coin still holds the
    // icon when the second is sent in the same frame.
    screen->MoveCoin(Vector3(), Vector3(), 1.75f, EMoveType::WORLD_TO_SCREEN, Count(first));
    screen->MoveCoin(Vector3(), Vector3(), 1.75f, EMoveType::WORLD_TO_SCREEN, Count(second));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "the pool's only icon is in the air";
    h.Step(40);
    EXPECT_EQ(first, 1);
    // The step lets the destruction take effect. The call after it is static, so it can be made
    // without a screen object.
    platform::Destroy(Ref<Object>(&screen->sceneObject()));
    h.Step();
    ScreenGame::MoveResourceOrCredit(EResourceType::WOOD, Vector3(), 1.75f, Count(third));
    EXPECT_EQ(third, 1);
}

// 1 / 1.75 is about 0.571 s. The two checks bracket it: 33 steps make 0.55 s and must be too
// early, 36 steps make 0.6 s and must be enough.
TEST_F(ScreenGameTest, AWorldToScreenFlightMakesItsSlotFirstAndTakesAboutOneOverSpeed) {
    StartGame();
    MakeScreen(1);
    int done = 0;
    screen->MoveResource(EResourceType::WOOD, Vector3(), std::nullopt, 1.75f, EMoveType::WORLD_TO_SCREEN,
                         ScreenGame::Callback::Keyed(1, [&done] {
                             // The flight itself adds nothing to the inventory. The unit is
                             // credited by this callback, which is what turns the slot's text from
                             // 0 to 1.
                             ++done;
                             InventoryController::AddInventory(EResourceType::WOOD, 1);
                         }));
    ASSERT_EQ(screen->_pSlots().size(), 1u);
    EXPECT_EQ(Text(screen->_pSlots()[0].second), "0") << "made at 0 before the icon leaves";
    h.Step(33);  // 0.55 s
    EXPECT_EQ(done, 0);
    h.Step(3);  // 0.6 s
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Text(screen->_pSlots()[0].second), "1");

    // The reused icon carries its own completion only.
    int later = 0;
    // The pool has one icon, so this flight must reuse the first. `done` staying at 1 shows that
    // the old completion was dropped.
    screen->MoveResource(EResourceType::WOOD, Vector3(), std::nullopt, 1.75f, EMoveType::WORLD_TO_SCREEN,
                         Count(later));
    h.Step(40);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(done, 1);
}

// At speed 1.5 a flight takes about 40 steps, and the coins leave 2 steps apart, at steps 0 to 18.
// After 20 steps none has landed; after 45 the first few have; after 65 the last one, due at about
// step 58, has landed too.
TEST_F(ScreenGameTest, TenCoinsGiveTenIconsAndTenCreditsEachWhenItsIconLands) {
    StartGame();
    // One icon for each coin. With fewer, the surplus coins would complete at once and `credits`
    // would not be 0 after the loop.
    MakeScreen(10);
    int credits = 0;
    for (int i = 0; i < 10; ++i) {
        screen->MoveCoin(Vector3(), std::nullopt, 1.5f, EMoveType::WORLD_TO_SCREEN, Count(credits));
        h.Step(2);
    }
    EXPECT_EQ(Flying(), 10);
    EXPECT_EQ(credits, 0);
    h.Step(25);
    EXPECT_GT(credits, 0);
    EXPECT_LT(credits, 10);
    h.Step(20);
    EXPECT_EQ(credits, 10);
    EXPECT_EQ(Flying(), 0);
}

// At speed 1 a flight lasts 1 s, so 30 steps are its middle. The straight path from x = 0 to 1 is
// then at 0.5, and an offset of 0.05 moves the icon to 0.55 while y stays at 0.
TEST_F(ScreenGameTest, AFlightArcsSidewaysAtMidFlight) {
    for (float offset : {0.0f, 0.05f}) {
        auto mover = SceneObject::Create("Icon")->AddComponent<UIMover>();
        mover->Begin(Vector3(), Vector3(1, 0, 0), 1.0f, offset, {}, EMoveType::SCREEN_TO_SCREEN, {});
        h.Step(30);
        EXPECT_NEAR(mover->_pProgress(), 0.5f, 1e-4f);
        EXPECT_NEAR(mover->transform().position().x, 0.5f + offset, 1e-4f) << offset;
        EXPECT_NEAR(mover->transform().position().y, 0.0f, 1e-6f);
    }
}

TEST_F(ScreenGameTest, AScreenToWorldFlightEndsOnTheWorldPointSeenByTheMovedCamera) {
    Screen::SetResolution(200, 100);
    StartGame();
    MakeScreen(1);
    // A canvas drawn by an orthographic UI camera; the main camera looks the same way.
    auto uiCamera = SceneObject::Create("UI Camera")->AddComponent<Camera>([](Camera& c) {
        c.SetOrthographic(true);
        c.SetOrthographicSize(5);
    });
    auto canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    auto canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(uiCamera);
    // MakeScreen leaves the canvas and the UI camera unset, so they are supplied before the flight
    // starts.
    facade->_uiMainCanvas = canvas;
    facade->_uiCamera = uiCamera;
    auto mainObject = SceneObject::Create("Main Camera");
    mainObject->SetTag("Main");
    auto mainCamera = mainObject->AddComponent<Camera>();
    // Makes sure that the tagged camera, and not the UI camera created earlier, is the one taken
    // as main.
    ASSERT_EQ(Camera::main(), mainCamera);

    const Vector3 target(3, 1, 20);
    Vector3 landed;
    bool arrived = false;
    const Ref<RectTransform> root = screen->_uiMoverRoot;
    // A screen to world flight starts from the resource's slot; without one it would complete at
    // once and prove nothing.
    InventoryController::AddInventory(EResourceType::WOOD, 1);
    ASSERT_EQ(screen->_pSlots().size(), 1u);
    screen->MoveResource(EResourceType::WOOD, std::nullopt, target, 1.5f, EMoveType::SCREEN_TO_WORLD,
                         ScreenGame::Callback::Keyed(1, [&] {
                             arrived = true;
                             // Read inside the completion, while the icon is at its landing point,
                             // because afterwards it is free for reuse. The pool holds one icon,
                             // so it is the root's first child.
                             landed = root->transform().GetChild(0).position();
                         }));
    // The camera shifts by 0.05 before each step, so after a flight of about 40 steps it is near x
    // = 2. An end point worked out at take-off would miss by that shift. The limit of 50 stops the
    // loop if the icon never arrives.
    for (int i = 0; i < 50 && !arrived; ++i) {
        mainObject->transform().SetPosition({0.05f * i, 0, 0});
        h.Step();
    }
    ASSERT_TRUE(arrived);
    // The loop ends with the arrival, so the camera still stands where it stood when the icon
    // landed.
    const Vector3 expected = UIMover::WorldToCanvasPoint(mainCamera, target);
    // Guards the comparison itself: a world shift of one unit must change the canvas point, or the
    // checks below would pass for any target.
    EXPECT_NE(expected, UIMover::WorldToCanvasPoint(mainCamera, Vector3(3, 1, 20) + Vector3(1, 0, 0)));
    EXPECT_NEAR(landed.x, expected.x, 1e-3f);
    EXPECT_NEAR(landed.y, expected.y, 1e-3f);
    EXPECT_NEAR(landed.z, expected.z, 1e-3f);
}

}  // namespace
