// The shipped fishing content: the fish model templates throw and splash, and the rod model's
// animator content takes the rod's flag and trigger.

#include <gtest/gtest.h>

#include <string>

#include "game/economy/ObjectPool.h"
#include "game/world/Fish.h"
#include "game/world/TweenHelper.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/StateAnimator.h"
#include "platform/content/AssetDatabase.h"
#include "platform/core/Delegate.h"
#include "tests/game/fishing/FishingTestRig.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::EngineHarness;
using EFishType = GameDefines::EFishType;

namespace {

// Runs the shipped assets instead of the models and controllers the test rig builds. GameContent
// points the engine at the source tree's asset folder, and each test must create its harness from
// it before loading, because loads go through the current asset database. One test throws a fish
// from each shipped template by way of pools made by PoolOf; the other walks the rod's animator
// through its states. Both end by checking the log, so a problem reported without a visible effect
// also fails.
EngineConfig GameContent() {
    EngineConfig config = EngineHarness::DefaultConfig();
    config.appPackageDir = EngineHarness::SourcePath("assets");
    return config;
}

// Gives an empty reference when the path loads nothing or something other than a scene object,
// which the caller must check. The pool's one row is filled in before Initialize(), which builds
// the models from it.
Ref<PrefabPool> PoolOf(const std::string& path) {
    auto* model = dynamic_cast<SceneObject*>(AssetDatabase::Current().Load(path));
    if (!model)
        return {};
    auto pool = SceneObject::Create(path)->AddComponent<PrefabPool>([&](PrefabPool& p) {
        PrefabPool::PrefabInfo row;
        row._prefab = Ref<SceneObject>(model);
        row._count = 1;
        p._prefabs.push_back(row);
    });
    pool->Initialize();
    return pool;
}

TEST(ShippedFishingContent, EachFishModelJumpsSplashesAndGoesBackToItsPool) {
    EngineHarness h{GameContent()};
    const Ref<PrefabPool> tuna = PoolOf("templates/Tuna");
    const Ref<PrefabPool> clownfish = PoolOf("templates/Clownfish");
    ASSERT_TRUE(tuna && clownfish) << h.log().Dump();
    SceneObject::Create("Pools")->AddComponent<ObjectPool>([&](ObjectPool& r) {
        r._tunaPool = tuna;
        r._clownFishPool = clownfish;
    });
    for (const EFishType type : {EFishType::TUNA, EFishType::CLOWNFISH}) {
        const Ref<PrefabPool> pool = type == EFishType::TUNA ? tuna : clownfish;
        Ref<SceneObject> thrown;
        // Key 1 can be used twice because each pass subscribes to a different pool, and each
        // handler fills that pass's own `thrown`.
        pool->_OnSetInstanceStateAllocated.Subscribe(Delegate<void(const Ref<SceneObject>&)>::Keyed(
            1, [&](const Ref<SceneObject>& model) { thrown = model; }));
        int landed = 0;
        TweenHelper::JumpFish(kelmo::test::FishRecord(type), {0, 1, 0}, {0, 1, 6},
                              Delegate<void()>::Keyed(2, [&] { ++landed; }));
        ASSERT_TRUE(thrown);
        const Ref<ParticleEffect> splash = thrown->FindComponent<Fish>()->_pfx;
        ASSERT_TRUE(splash) << "the template's splash";
        // 90 steps are the 1.5 s of the jump, so the model must be back in its pool right after
        // the last one.
        h.Step(90);
        EXPECT_EQ(landed, 1);
        EXPECT_EQ(splash->playCount(), 1);
        EXPECT_EQ(pool->_pActiveCount(), 0);
    }
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

TEST(ShippedFishingContent, TheRodModelFishesAndPlaysItsCatch) {
    EngineHarness h{GameContent()};
    const Ref<AnimationController> controller(
        dynamic_cast<AnimationController*>(AssetDatabase::Current().Load("data/rods/RodAnimation")));
    ASSERT_TRUE(controller) << h.log().Dump();
    auto animator = SceneObject::Create("Rod Model")->AddComponent<StateAnimator>([&](StateAnimator& a) {
        a.SetController(controller);
    });
    // Reads the state of layer 0 afresh at each call, so every check sees the result of the latest
    // step.
    auto state = [&] { return animator->CurrentState(0).nameHash; };
    h.Step();
    EXPECT_EQ(state(), AnimNameHash("Idle"));
    animator->SetBool(GameDefines::ANIM_IS_FISHING_STRINGTOHASH, true);
    // Parameters take effect when the animator updates, so each change needs a step before the
    // state is read.
    h.Step();
    EXPECT_EQ(state(), AnimNameHash("Fishing"));
    animator->SetTrigger(GameDefines::ANIM_CATCH_STRINGTOHASH);
    h.Step();
    EXPECT_EQ(state(), AnimNameHash("Catch"));
    // Nothing is set here: the catch must end by itself within 40 frames and, with the fishing
    // flag still on, lead back to fishing.
    h.Step(40);
    EXPECT_EQ(state(), AnimNameHash("Fishing")) << "back once the catch has played";
    animator->SetBool(GameDefines::ANIM_IS_FISHING_STRINGTOHASH, false);
    h.Step();
    EXPECT_EQ(state(), AnimNameHash("Idle"));
    EXPECT_EQ(h.log().Count(LogType::Warning) + h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

}  // namespace
