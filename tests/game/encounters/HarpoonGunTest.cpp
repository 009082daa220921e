// The harpoon prop: fired by the space key, it hits the target, and a second later the whale is
// reeled in.

#include <gtest/gtest.h>

#include "game/encounters/HarpoonGun.h"
#include "platform/input/InputDriver.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

TEST(HarpoonGun, TheSpaceKeyFiresTheHarpoonAtTheTargetAndTheWhaleIsReeledInASecondAfterTheHit) {
    kelmo::test::EngineHarness h;
    auto point = [](const char* name, Vector3 at) {
        auto object = SceneObject::Create(name);
        object->transform().SetPosition(at);
        return Ref<Transform>(&object->transform());
    };
    auto whale = point("Whale", {0, 0, 50});
    auto target = point("Target", {0, 0, 50});
    target->SetParent(whale, true);
    auto harpoon = point("Harpoon", {0, 0, 0});
    auto gun = point("Gun", {0, 0, 0});
    auto reelTo = point("Reel To", {0, 0, 10});
    auto prop = SceneObject::Create("Harpoon Gun")->AddComponent<HarpoonGun>([&](HarpoonGun& g) {
        g._harpoon = harpoon;
        g._gun = gun;
        g._target = target;
        g._whale = whale;
        g._reelToPoint = reelTo;
    });
    h.Step(5);
    EXPECT_EQ(prop->_pState(), HarpoonGun::EState::IDLE);
    EXPECT_EQ(harpoon->position(), Vector3(0, 0, 0));

    h.engine().inputDriver().PressKey(Key::Space);
    h.Step();
    EXPECT_EQ(prop->_pState(), HarpoonGun::EState::FIRE);
    // 50 units at 100 per second.
    h.Step(30);
    EXPECT_EQ(prop->_pState(), HarpoonGun::EState::REEL);
    EXPECT_EQ(whale->position(), Vector3(0, 0, 50));
    h.Step(60);
    const float reeled = 50 - whale->position().z;
    EXPECT_GT(reeled, 0.0f);
    EXPECT_LT(reeled, 20.0f / 60 * 3);
    h.Step(60);
    EXPECT_NEAR(50 - whale->position().z, reeled + 20.0f, 0.5f);
    // Placed on the target before the whale's step of the frame.
    EXPECT_LE(Vector3::Distance(harpoon->position(), target->position()), 20.0f / 60 + 1e-3f)
        << "the harpoon stays in the whale";
}

}  // namespace
