// The shipped game screens over the shipped boot and game scenes: the game scene's loader puts
// the HUD and the three overlays into the boot scene's one screen facade, its flow-init shows the
// HUD, every overlay button is hit at its own rectangle and wired to a handler, the stick answers
// a touch drag on its area, and the flying icons fly on the real canvas.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/economy/CurrencyController.h"
#include "game/hud/ScreenGame.h"
#include "game/overlays/ScreenOverlayAssign.h"
#include "game/overlays/ScreenOverlayCabin.h"
#include "game/overlays/ScreenOverlayEncounter.h"
#include "platform/input/InputDriver.h"
#include "platform/reflect/MethodInfo.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGeometry.h"
#include "runtime/startup/Facades.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/support/EngineHarness.h"
#include "ui/input/Joystick.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/ScreenHelper.h"

using namespace platform;

namespace {

using ScreenRef = ScreenHelper::ScreenRef;

// Searches depth first below `root`, which is not tested itself. A child's name is checked before
// its own children, and the first match in child order wins, so a name has to be unique below the
// root to be found reliably. Gives an empty reference when nothing matches.
Ref<SceneObject> FindNamed(SceneObject& root, const std::string& name) {
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        SceneObject& child = root.GetChild(i);
        if (child.name() == name)
            return Ref<SceneObject>(&child);
        if (Ref<SceneObject> found = FindNamed(child, name))
            return found;
    }
    return {};
}

// Unlike a fixture with SetUp, this one leaves the start to the tests: each calls Start first, and
// only then do the screens exist that the helpers reach for.
class GameScreensTest : public testing::Test {
public:
    kelmo::test::EngineHarness h;

    /// Boot and game from the shipped content, stepped until the HUD shows.
    void Start() {
        kelmo::test::StartGameScene(h);
        // Stops at the first frame that shows the HUD and gives up after 180 steps, so a start
        // that gets stuck fails with the log instead of hanging.
        for (int frame = 0; frame < 180 && !HudShowing(); ++frame)
            h.Step();
        ASSERT_TRUE(HudShowing()) << h.log().Dump();
    }

    static bool HudShowing() {
        const Ref<ScreenGame> hud = ScreenGame::_pInstance();
        // Being shown by the screen system is not enough: an inactive parent would still hide the
        // HUD, so the whole hierarchy has to be active.
        return hud && ScreenHelper::IsScreenShowing(ScreenRef(hud)) && hud->sceneObject().activeInHierarchy();
    }

    static Ref<ScreenFacade> Facade() { return Facades<ScreenFacade>::Instance(); }

    /// The screen point at the centre of a rect, seen by the UI camera.
    static Vector2 Centre(const RectTransform& rect) {
        std::array<Vector3, 4> corners;
        rect.GetWorldCorners(corners);
        // Corners 0 and 2 lie across from each other, so their mean is the centre whatever the
        // rect's pivot is.
        const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        // Uses the UI camera, so the result is in the same screen pixels that the hit test and the
        // touch input take.
        return UiGeometry::WorldToScreenPoint(Facade()->_pMainUICamera(), centre);
    }

    InputDriver& input() { return h.engine().inputDriver(); }

    void ExpectCleanLog() {
        // Not for tests that provoke an error on purpose, such as the one that makes a pool grow.
        EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
        EXPECT_EQ(h.log().Count(LogType::Exception), 0u) << h.log().Dump();
        EXPECT_FALSE(h.log().Contains("Not initialized")) << h.log().Dump();
    }
};

TEST_F(GameScreensTest, TheGameScreensJoinTheBootFacadeAndTheFlowInitShowsTheHud) {
    Start();
    const Ref<ScreenFacade> facade = Facade();
    ASSERT_TRUE(facade);
    EXPECT_EQ(facade->sceneObject().name(), "Screens") << "the boot scene's facade stays the one";
    // The screens have different types; wrapping each in a ScreenRef lets one loop compare them
    // all.
    const struct {
        const char* name;
        ScreenRef instance;
    } screens[] = {
        {"ScreenGame", ScreenRef(ScreenGame::_pInstance())},
        {"ScreenOverlayAssign", ScreenRef(ScreenOverlayAssign::_pInstance())},
        {"ScreenOverlayCabin", ScreenRef(ScreenOverlayCabin::_pInstance())},
        {"ScreenOverlayEncounter", ScreenRef(ScreenOverlayEncounter::_pInstance())},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        ASSERT_TRUE(screen.instance);
        // The class's own instance and the screen the facade finds by name have to be the same
        // object, or code that shows a screen by one route would miss the one reached by the
        // other.
        EXPECT_EQ(facade->FindScreen(screen.name), screen.instance);
        EXPECT_TRUE(screen.instance->transform().IsChildOf(facade->transform()));
    }
    ASSERT_TRUE(facade->_pMainScreenFlow());
    EXPECT_EQ(facade->_pMainScreenFlow()->_pCurrentScreen(), ScreenRef(ScreenGame::_pInstance()));
    // Only the HUD may be up after the start: neither the home screen nor an overlay.
    EXPECT_FALSE(ScreenHelper::IsScreenShowing(facade->FindScreen("ScreenHome")));
    for (const char* overlay : {"ScreenOverlayAssign", "ScreenOverlayCabin", "ScreenOverlayEncounter"})
        EXPECT_FALSE(ScreenHelper::IsScreenShowing(facade->FindScreen(overlay))) << overlay;

    const Ref<ScreenGame> hud = ScreenGame::_pInstance();
    ASSERT_TRUE(hud->_resourceSlotPool && hud->_uiMoverPool && hud->_coinSlot && hud->_fishSlot);
    EXPECT_EQ(hud->_resourceSlotPool->_pPoolSize(), 4);
    EXPECT_EQ(hud->_uiMoverPool->_pPoolSize(), 32);
    EXPECT_TRUE(hud->_uiMoverPool->_pCanGrow());
    ASSERT_TRUE(hud->_coinAmountText);
    // Formatted with the same ToText from the current coins, so the check does not depend on how
    // many coins a save starts with.
    EXPECT_EQ(hud->_coinAmountText->text(), ToText(CurrencyController::_pCoins()));
    ExpectCleanLog();
}

TEST_F(GameScreensTest, CoinIconsFlyOnTheCanvasAndThePoolGrowsPastItsSize) {
    Start();
    const Ref<ScreenGame> hud = ScreenGame::_pInstance();
    // One more than the 32 icons the pool starts with, so that the last flight forces it to grow.
    constexpr int kFlights = 33;
    int landed = 0;
    // Each flight carries a key of its own, 100 to 132, and adds one to the same counter, so
    // `landed` shows how many callbacks have run.
    for (int i = 0; i < kFlights; ++i)
        hud->MoveCoin(Vector3(0, 2, 5), std::nullopt, 1.5f, UIMover::EMoveType::WORLD_TO_SCREEN,
                      Delegate<void()>::Keyed(100 + i, [&] { ++landed; }));
    // No step has run yet, so all 33 icons have to be in the air at once and none can have been
    // reused.
    EXPECT_EQ(hud->_uiMoverPool->_pActiveCount(), kFlights);
    EXPECT_EQ(landed, 0) << "a gain lands with its icon";
    // Sixty steps have to be enough for every flight to land and hand its icon back.
    h.Step(60);
    EXPECT_EQ(landed, kFlights);
    EXPECT_EQ(hud->_uiMoverPool->_pActiveCount(), 0);
    // Growing is allowed, and reported as the pools report every growth.
    EXPECT_EQ(hud->_uiMoverPool->_pPoolSize(), 64);
    // Exactly one error: the 33rd flight took the pool from 32 to 64 in a single growth. This is
    // also why the test does not end with ExpectCleanLog.
    EXPECT_EQ(h.log().Count(LogType::Error), 1u) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "Pool size increased: Icon Pool"));
}

// Each overlay button, on its screen (and panel), with the handler it is wired to.
struct ButtonCase {
    const char* screen;
    const char* panel;  // the encounter panel holding it; none for the other overlays
    const char* button;
    const char* method;
};

// Rows of the same screen and panel stand together. The three ignore buttons have different names,
// one per panel, but are wired to a handler of the same name.
constexpr ButtonCase kButtons[] = {
    {"ScreenOverlayAssign", nullptr, "BtnUse", "OnBtnUse"},
    {"ScreenOverlayAssign", nullptr, "BtnAssign", "OnBtnAssign"},
    {"ScreenOverlayCabin", nullptr, "BtnHullCapacity", "OnBtnPurchaseHullCapacity"},
    {"ScreenOverlayCabin", nullptr, "BtnCarryCapacity", "OnBtnPurchaseCarryCapacity"},
    {"ScreenOverlayCabin", nullptr, "BtnClose", "OnBtnClose"},
    {"ScreenOverlayEncounter", "Merchant Panel", "BtnSell", "OnBtnSell"},
    {"ScreenOverlayEncounter", "Merchant Panel", "BtnMerchantIgnore", "OnBtnIgnore"},
    {"ScreenOverlayEncounter", "Sunken Boat Panel", "BtnSave", "OnBtnSave"},
    {"ScreenOverlayEncounter", "Sunken Boat Panel", "BtnRob", "OnBtnRob"},
    {"ScreenOverlayEncounter", "Sunken Boat Panel", "BtnSunkenBoatIgnore", "OnBtnIgnore"},
    {"ScreenOverlayEncounter", "Garbage Island Panel", "BtnTake", "OnBtnTake"},
    {"ScreenOverlayEncounter", "Garbage Island Panel", "BtnGarbageIslandIgnore", "OnBtnIgnore"},
};

TEST_F(GameScreensTest, EveryOverlayButtonIsHitAtItsRectAndWiredToItsHandler) {
    Start();
    // Filled in the order of `kButtons`, so index i means the same button in both when the
    // distances are checked after the loop.
    std::vector<Vector2> centres;
    for (const ButtonCase& c : kButtons) {
        SCOPED_TRACE(c.button);
        const ScreenRef screen = Facade()->FindScreen(c.screen);
        ASSERT_TRUE(screen);
        // Only the first row of a screen opens it; the rows after it find it showing. Two steps
        // let it settle before anything is measured.
        if (!ScreenHelper::IsScreenShowing(screen)) {
            ScreenHelper::ShowScreen(screen, true);
            h.Step(2);
        }
        ASSERT_TRUE(ScreenHelper::IsScreenShowing(screen));
        if (c.panel) {
            // Without an encounter the panels stay hidden; show one at a time.
            for (const char* panel : {"Merchant Panel", "Sunken Boat Panel", "Garbage Island Panel"})
                FindNamed(screen->sceneObject(), panel)->SetActive(std::string(panel) == c.panel);
        }
        const Ref<SceneObject> object = FindNamed(screen->sceneObject(), c.button);
        ASSERT_TRUE(object);
        object->SetActive(true);  // the save and ignore buttons take turns with the crew's room
        // One step lets the panel and the button that were just switched on take effect before the
        // hit test.
        h.Step();
        const Ref<UiButton> button = object->FindComponent<UiButton>();
        const Ref<RectTransform> rect = object->FindComponent<RectTransform>();
        ASSERT_TRUE(button && rect);
        // A cabin button may be disabled when the coins do not cover its price, so for that screen
        // only the place and the wiring are checked.
        EXPECT_TRUE(button->IsInteractable() || std::string(c.screen) == "ScreenOverlayCabin")
            << "cabin buttons follow the coins";
        const Vector2 centre = Centre(*rect);
        EXPECT_GT(centre.x, 0.0f);
        EXPECT_LT(centre.x, 1080.0f);
        EXPECT_GT(centre.y, 0.0f);
        EXPECT_LT(centre.y, 1920.0f);
        // The hit has to be the button object itself: a label, an icon or another screen lying on
        // top and catching the touch would fail here.
        EXPECT_EQ(UiEventSystem::HitTest(centre).object, object) << centre.x << ", " << centre.y;
        centres.push_back(centre);
        ASSERT_EQ(button->clickWired().size(), 1u);
        const UiWiredCall& call = button->clickWired()[0];
        EXPECT_EQ(call.method, c.method);
        ASSERT_TRUE(call.target);
        // The handler is wired by name and looked up at run time, so renaming the method would
        // still compile; this is the check that notices.
        EXPECT_NE(FindMethod(call.target->GetType(), c.method), nullptr);
        const Ref<Component> target = RefCast<Component>(call.target);
        ASSERT_TRUE(target);
        // Panels on the encounter screen share handler names, so the target's object is compared
        // too: the merchant's ignore button must not call another panel.
        EXPECT_EQ(target->sceneObject().name(), c.panel ? c.panel : c.screen)
            << "wired to its own panel or screen";
    }
    // Buttons shown together stand apart, so a tap at one never lands on another.
    for (std::size_t a = 0; a < centres.size(); ++a) {
        // Starts after `a`, so each pair is compared once and no button with itself.
        for (std::size_t b = a + 1; b < centres.size(); ++b) {
            if (std::string(kButtons[a].screen) == kButtons[b].screen &&
                kButtons[a].panel == kButtons[b].panel) {
                // Measured in screen pixels between the two centres.
                EXPECT_GT((centres[a] - centres[b]).magnitude(), 100.0f)
                    << kButtons[a].button << " " << kButtons[b].button;
            }
        }
    }

    // A real tap: the cabin's close button ends the cabin's flow.
    const ScreenRef cabin = Facade()->FindScreen("ScreenOverlayCabin");
    const Ref<SceneObject> close = FindNamed(cabin->sceneObject(), "BtnClose");
    // Goes in as a touch, so the whole way is covered, from the input driver through the hit test
    // to the wired handler, which the loop above checked only piece by piece.
    input().Tap(0, Centre(*close->FindComponent<RectTransform>()));
    h.Step(3);
    EXPECT_FALSE(ScreenHelper::IsScreenShowing(cabin));
    ExpectCleanLog();
}

TEST_F(GameScreensTest, ATouchDragOnTheJoystickAreaGivesAStickValue) {
    Start();
    const Ref<Joystick> stick = Joystick::instance();
    ASSERT_TRUE(stick);
    EXPECT_TRUE(stick->transform().IsChildOf(ScreenGame::_pInstance()->transform()));
    const Ref<RectTransform> area = stick->sceneObject().FindComponent<RectTransform>();
    ASSERT_TRUE(area);
    std::array<Vector3, 4> corners;
    area->GetWorldCorners(corners);
    const Ref<Camera> camera = Facade()->_pMainUICamera();
    // Corner 0 is the lower left and corner 2 the upper right, so these two points span the touch
    // area on the screen.
    const Vector2 low = UiGeometry::WorldToScreenPoint(camera, corners[0]);
    const Vector2 high = UiGeometry::WorldToScreenPoint(camera, corners[2]);
    EXPECT_NEAR(low.x, 0.0f, 1.0f);
    EXPECT_NEAR(low.y, 0.0f, 1.0f);
    EXPECT_NEAR(high.x, 1080.0f, 1.0f);
    EXPECT_GT(high.y, 900.0f);

    // The middle of the width and 40 percent of the height: about x 540 and, with the area more
    // than 900 high, y above 350. A drag of 120 to any side therefore stays inside the area.
    const Vector2 press((low.x + high.x) * 0.5f, low.y + (high.y - low.y) * 0.4f);
    // Nothing else of the HUD may cover the spot, or the drags below would never reach the stick.
    EXPECT_EQ(UiEventSystem::HitTest(press).object, Ref<SceneObject>(&stick->sceneObject()));
    const struct {
        Vector2 offset;
        Vector2 direction;  // the expected signs of the world x and z of the direction
    } drags[] = {{{120, 0}, {1, 0}}, {{0, 120}, {0, 1}}, {{-120, 0}, {-1, 0}}, {{0, -120}, {0, -1}}};
    // Each drag has its own touch down and up, so none can pass on a value left over from the one
    // before.
    for (const auto& drag : drags) {
        // The trace numbers come out as 120, 1200, -120 and -1200, so a failure tells which drag
        // it was.
        SCOPED_TRACE(drag.offset.x + drag.offset.y * 10);
        input().TouchDown(0, press);
        h.Step(2);
        EXPECT_NEAR(Joystick::inputVector().magnitude(), 0.0f, 1e-4f) << "the base jumps under the finger";
        input().TouchMove(0, press + drag.offset);
        h.Step(2);
        const Vector2 value = Joystick::inputVector();
        EXPECT_GT(value.magnitude(), 0.5f);
        // The value is limited to length 1; the small extra allows for rounding.
        EXPECT_LE(value.magnitude(), 1.0f + 1e-5f);
        const Vector3 direction = Joystick::GetDirection();
        // The dot product with the expected direction: more than half of the push has to go the
        // right way, so an opposite or sideways result fails.
        EXPECT_GT(direction.x * drag.direction.x + direction.y * drag.direction.y, 0.5f);
        // The cross product measures what goes sideways. For a drag to the right it is minus the
        // direction's y, which has to stay near zero.
        EXPECT_NEAR(direction.x * drag.direction.y - direction.y * drag.direction.x, 0.0f, 0.05f);
        input().TouchUp(0);
        h.Step(2);
        // After the finger lifts, the value has to be back at zero, or the player would keep
        // moving without a touch.
        EXPECT_NEAR(Joystick::inputVector().magnitude(), 0.0f, 1e-6f);
    }
    ExpectCleanLog();
}

}  // namespace
