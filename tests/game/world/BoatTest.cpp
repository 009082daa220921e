// The boat's rocking and the views around it: wake, hull sign, hull door and camera target.

#include "game/world/Boat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/economy/InventoryController.h"
#include "game/encounters/Merchant.h"
#include "game/interact/RodInteractable.h"
#include "game/world/BoatWake.h"
#include "game/world/CameraTargetManager.h"
#include "game/world/Hull.h"
#include "game/world/HullDoor.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "tests/game/world/GameWorldTestTypes.h"

using namespace platform;
using EBehaviour = GameDefines::EBehaviour;

namespace {

// Turns seconds into steps: one Step advances the game by a 60th of a second, so half a second is
// 30 steps.
constexpr int kFramesPerSecond = 60;

class BoatTest : public kelmo::test::GameWorldTest {
protected:
    // Places the level before making the manager. Tests that need a view which wakes without a
    // manager create that view first and call this afterwards.
    Ref<GameManager> StartGame() {
        PlaceLevel(MakeLevel());
        return MakeManager();
    }
};

TEST_F(BoatTest, TheBodyRocksOnTwoPhasesKeepsItsZAngleAndHoldsStillWhileThePlayerBoards) {
    auto manager = StartGame();
    auto boat = manager->_pBoat();
    // With speed 3 and intensity 2, half a second puts the x angle at sin(0.5 * 3) * 2, about
    // 1.995. The y angle runs on a slower phase and stands at sin(0.5) * 2, about 0.959.
    boat->_bobSpeed = 3.0f;
    boat->_bobIntensity = 2.0f;
    auto body = boat->_pBoatMainTrans();
    // A z angle other than zero shows whether the rocking, which sets x and y, would overwrite it.
    body->SetLocalEulerAngles({0, 0, 10});
    h.Step(kFramesPerSecond / 2);
    const Vector3 angles = body->localEulerAngles();
    EXPECT_NEAR(angles.x, std::sin(1.5f) * 2.0f, 1e-3f);
    EXPECT_NEAR(angles.y, std::sin(0.5f) * 2.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 10.0f, 1e-3f);

    GameManager::_pPlayer()->SwitchBehaviour(EBehaviour::BOARD);
    // Taken after the switch to BOARD and compared exactly, so even a slight drift during the 20
    // boarding frames fails the test.
    const Quaternion held = body->localRotation();
    h.Step(20);
    EXPECT_EQ(body->localRotation(), held);
    GameManager::_pPlayer()->SwitchBehaviour(EBehaviour::WALK_BOAT);
    h.Step(10);
    EXPECT_GT(std::abs(body->localEulerAngles().x - angles.x), 1e-3f);
}

TEST_F(BoatTest, TheWakeSinksAndItsFoamStopsAtOneUnitASecondOrLessAndRisesWithTheSpeed) {
    auto wakeObject = SceneObject::Create("Wake");
    wakeObject->transform().SetLocalPosition({0, 0.5f, -6});
    auto shown =
        SceneObject::Create("Foam", Ref<Transform>(&wakeObject->transform()))->AddComponent<MeshRenderer>();
    auto hidden = SceneObject::Create("Hidden Foam", Ref<Transform>(&wakeObject->transform()));
    auto hiddenRenderer = hidden->AddComponent<MeshRenderer>();
    // Must happen before BoatWake is added, because the wake takes the renderers that are active
    // when it wakes. An active one would be driven like the shown foam.
    hidden->SetActive(false);
    wakeObject->AddComponent<BoatWake>();
    h.Step();
    EXPECT_TRUE(shown->overrides().empty()) << "nothing without a game manager";

    auto manager = StartGame();
    h.Step();
    EXPECT_EQ(shown->overrides().FindVectorProperty("_FoamSpeed"), Vector4(-0.7f, 0, 0, 0));
    EXPECT_TRUE(hiddenRenderer->overrides().empty()) << "renderers inactive at wake are not driven";
    EXPECT_NEAR(wakeObject->transform().localPosition().y, 0.5f, 1e-5f);

    // The tween lasts 15 frames and 16 are stepped, so the speed has arrived at exactly 1. That is
    // the boundary value: the foam already stands still at 1, not just below it.
    manager->TweenGlobalSpeed(1.0f, 0.25f);
    h.Step(16);
    EXPECT_EQ(shown->overrides().FindVectorProperty("_FoamSpeed"), Vector4(0, 0, 0, 0));
    // The sinking is gradual, so it gets ten seconds to settle three units down, from 0.5 to -2.5.
    // The z position of -6 has to stay as it was.
    h.Step(10 * kFramesPerSecond);
    EXPECT_NEAR(wakeObject->transform().localPosition().y, -2.5f, 1e-3f);
    EXPECT_EQ(wakeObject->transform().localPosition().z, -6.0f);

    manager->RestoreGlobalMaxSpeed(0.25f);
    h.Step(10 * kFramesPerSecond);
    EXPECT_EQ(shown->overrides().FindVectorProperty("_FoamSpeed"), Vector4(-0.7f, 0, 0, 0));
    EXPECT_NEAR(wakeObject->transform().localPosition().y, 0.5f, 1e-3f);
}

TEST_F(BoatTest, TheHullSignFollowsTheFishAndOnlyLaterCapacityChangesPlayTheEffect) {
    RunJob<InventoryController>("Inventory");
    auto hullObject = SceneObject::Create("Hull");
    auto sign = SceneObject::Create("Sign", Ref<Transform>(&hullObject->transform()));
    auto effect = SceneObject::Create("Effect")->AddComponent<ParticleEffect>();
    hullObject->AddComponent<Hull>([&](Hull& hull) {
        hull._fullCanvas = sign;
        hull._pfx = effect;
    });
    EXPECT_TRUE(sign->activeSelf()) << "untouched until the manager has initialised";

    auto manager = StartGame();
    // The hull's first setup hides the sign because there is room, and it does not count as a
    // capacity change, so the effect stays silent.
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_EQ(effect->playCount(), 0);
    // Ten tuna fill the starting capacity and the sign comes on. The purchase raises the capacity
    // to 15, so the same ten leave room and the sign goes off again.
    InventoryController::AddFish(GameDefines::EFishType::TUNA, 10);
    EXPECT_TRUE(sign->activeSelf());
    manager->OnPurchaseHullCapacity();
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_EQ(effect->playCount(), 1);

    // A hull made once the manager is ready sets itself up at once, again without the effect.
    auto lateSign = SceneObject::Create("Late Sign");
    auto lateEffect = SceneObject::Create("Late Effect")->AddComponent<ParticleEffect>();
    auto late = SceneObject::Create("Late Hull")->AddComponent<Hull>([&](Hull& hull) {
        hull._fullCanvas = lateSign;
        hull._pfx = lateEffect;
    });
    EXPECT_FALSE(lateSign->activeSelf());
    EXPECT_EQ(lateEffect->playCount(), 0);

    // A destroyed hull hears nothing more.
    Destroy(Ref<Object>(&late->sceneObject()));
    h.Step();
    // The one handler left belongs to the first hull. Five more fish make 15 of 15, and its sign
    // comes on again.
    EXPECT_EQ(InventoryController::_OnNumFishChanged().handlerCount(), 1u);
    InventoryController::AddFish(GameDefines::EFishType::TUNA, 5);
    EXPECT_TRUE(sign->activeSelf());
}

TEST_F(BoatTest, TheDoorOpensOnACatchOrASaleAndASecondOneRestartsWhereTheDoorStands) {
    // The door slides from x 0 to x 2 in half a second, stays open for a while and slides back
    // without a further event.
    auto door = SceneObject::Create("Door")->AddComponent<HullDoor>([](HullDoor& d) {
        d._openXPosition = 2.0f;
        d._duration = 0.5f;
    });
    auto x = [&] { return door->transform().localPosition().x; };
    RodInteractable::_OnCatchFish().Raise();
    h.Step(kFramesPerSecond / 2);
    EXPECT_EQ(x(), 2.0f);
    // The second opening, half a second later: the door stays open a full second from now, where
    // the first one would have started closing after another second.
    Merchant::_OnPurchaseFish().Raise();
    // This check falls 1.25 s after the second opening, when the first one would already have been
    // closing for a quarter of a second. An x of exactly 2 therefore shows that the first run was
    // dropped. One second later the door has closed.
    h.Step(kFramesPerSecond + kFramesPerSecond / 4);
    EXPECT_EQ(x(), 2.0f);
    h.Step(kFramesPerSecond);
    EXPECT_EQ(x(), 0.0f);

    // Stopped halfway in and restarted from there, not from 0.
    RodInteractable::_OnCatchFish().Raise();
    // A quarter of a second is half the opening time, so x lies strictly between 0 and 2. A
    // restart from the closed position would drop x below this value on the next step.
    h.Step(kFramesPerSecond / 4);
    const float halfway = x();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 2.0f);
    RodInteractable::_OnCatchFish().Raise();
    h.Step();
    EXPECT_GE(x(), halfway);

    // Both events outlive the door, so it has to leave each of them when it is destroyed. A
    // handler left behind would be called for an object that is gone.
    Destroy(Ref<Object>(&door->sceneObject()));
    h.Step();
    EXPECT_EQ(RodInteractable::_OnCatchFish().handlerCount(), 0u);
    EXPECT_EQ(Merchant::_OnPurchaseFish().handlerCount(), 0u);
}

TEST_F(BoatTest, TheFollowCameraTargetsThePlayerOnceTheManagerIsReady) {
    auto early = SceneObject::Create("Early")->AddComponent<VirtualCamera>();
    // Created before there is a manager, this one has to wait for the player. The late one below
    // finds the manager ready and sets its target while it is being added.
    SceneObject::Create("Early Target")->AddComponent<CameraTargetManager>([&](CameraTargetManager& c) {
        c._camera = early;
    });
    EXPECT_FALSE(early->followTarget());
    StartGame();
    auto player = GameManager::_pPlayer();
    EXPECT_EQ(early->followTarget(), Ref<Transform>(&player->transform()));

    auto late = SceneObject::Create("Late")->AddComponent<VirtualCamera>();
    SceneObject::Create("Late Target")->AddComponent<CameraTargetManager>([&](CameraTargetManager& c) {
        c._camera = late;
    });
    EXPECT_EQ(late->followTarget(), Ref<Transform>(&player->transform()));
}

}  // namespace
