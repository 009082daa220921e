// The fish jump: the pooled model's flight, its one splash where it leaves the water, its return
// to the pool before the completion, and the jumps that have no model to throw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/ObjectPool.h"
#include "game/world/Fish.h"
#include "game/world/TweenHelper.h"
#include "platform/core/Delegate.h"
#include "platform/math/Quaternion.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/fishing/FishingTestRig.h"
#include "tests/support/MathExpect.h"

using namespace platform;
using EFishType = GameDefines::EFishType;
using kelmo::test::FishRecord;
using kelmo::test::MakeFishModels;

namespace {

// Drives TweenHelper::JumpFish against a registry whose tuna pool the fixture builds. MakeRegistry
// must come before Throw: its allocation callback records which model left the pool, and the
// flight and splash checks read that model. Throw then starts the jump with a completion that logs
// the frame count, and StepFrame advances the count and the engine together. The water lies at
// height 0 in these tests. Flights are checked frame by frame, while jumps without a usable model
// must complete inside the Throw call.
constexpr int kJumpFrames = 90;  // 1.5 s at 60 frames per second

class FishJumpTest : public kelmo::test::GameTest {
protected:
    /// A registry whose tuna pool holds `tuna` models (`withFish` false: models without `Fish`)
    /// and whose clownfish pool is unset.
    void MakeRegistry(int tuna = 1, bool withFish = true) {
        // MakeFishModels changes the template before it initialises the pool, so the models get
        // their fish and splash. The callback is subscribed after that and reports later
        // allocations.
        tunaPool = MakeFishModels(MakePool("Tuna", tuna), true, withFish);
        tunaPool->_OnSetInstanceStateAllocated.Subscribe(Delegate<void(const Ref<SceneObject>&)>::Keyed(
            1, [this](const Ref<SceneObject>& model) { thrown = model; }));
        SceneObject::Create("Pools")->AddComponent<ObjectPool>(
            [&](ObjectPool& r) { r._tunaPool = tunaPool; });
    }
    /// Throws a tuna; the completion notes its frame and whether the model was back in its pool.
    void Throw(Vector3 from, Vector3 to, EFishType type = EFishType::TUNA) {
        // The completion can run inside this call, when no model was available, so it tests
        // `thrown` before reading it.
        TweenHelper::JumpFish(FishRecord(type), from, to, Delegate<void()>::Keyed(2, [this] {
                                  completedAt.push_back(frame);
                                  modelBackAtCompletion = thrown && !thrown->activeSelf();
                              }));
    }
    void StepFrame() {
        // Counted before the step, so a completion inside the first step logs 1. A completion
        // inside Throw, before any step, logs 0.
        ++frame;
        h.Step();
    }
    // Needs a model in `thrown`. The effect is reached through the fish's reference, not the
    // hierarchy, so it is still found after it has been detached.
    Ref<ParticleEffect> Splash() const { return thrown->FindComponent<Fish>()->_pfx; }

    Ref<PrefabPool> tunaPool;
    // Kept after the model goes back to its pool, so its final pose can still be read.
    Ref<SceneObject> thrown;
    int frame = 0;
    // One entry for each completion, so a comparison with a single-element vector checks both the
    // frame and that it ran once.
    std::vector<int> completedAt;
    bool modelBackAtCompletion = false;
};

struct SplashCase {
    const char* name;
    float startHeight;
    int splashFrame;  // the first update at or above the water
};

class FishSplashTest : public FishJumpTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(FishSplashTest, SplashesOnceOnTheFirstUpdateAtOrAboveTheWater) {
    const SplashCase& c = GetParam();
    MakeRegistry();
    Throw({1, c.startHeight, 2}, {1, c.startHeight, 12});
    ASSERT_TRUE(thrown);
    const Ref<ParticleEffect> splash = Splash();
    // The bound of 180 frames ends the loop for a jump that does not complete; the check of
    // `completedAt` below then fails.
    while (completedAt.empty() && frame < 2 * kJumpFrames) {
        StepFrame();
        const float y = thrown->transform().position().y;
        // With a splash frame of 7, frames 1 to 6 must be under water and silent. With a splash
        // frame of 1 this branch does not run.
        if (frame < c.splashFrame) {
            EXPECT_LT(y, 0.0f) << "frame " << frame;
            EXPECT_EQ(splash->playCount(), 0) << "frame " << frame;
        } else if (frame == c.splashFrame) {
            EXPECT_GE(y, 0.0f);
            EXPECT_EQ(splash->playCount(), 1);
            // Detached onto the water just under the fish, level.
            EXPECT_EQ(splash->transform().parent(), nullptr);
            const Vector3 at = thrown->transform().position();
            EXPECT_VECTOR3_NEAR(splash->transform().position(), Vector3(at.x, 0.1f, at.z), 1e-4f);
            // The model is thrown with a tilted rotation, so a splash that kept its parent's
            // rotation would fail here.
            EXPECT_TRUE(splash->transform().rotation() == Quaternion::identity());
        }
    }
    // The loop checks nothing after the splash frame, so this catches a second splash later in the
    // flight.
    EXPECT_EQ(splash->playCount(), 1) << "one splash a jump";
    EXPECT_EQ(completedAt, std::vector<int>{kJumpFrames});
    EXPECT_FALSE(thrown->activeSelf());
    // The model is inactive by now, and a splash still parented to it would be inactive in the
    // hierarchy too.
    EXPECT_TRUE(splash->sceneObject().activeInHierarchy()) << "detached, it stays out of the pool";
}

INSTANTIATE_TEST_SUITE_P(Starts, FishSplashTest,
                         ::testing::Values(SplashCase{"BelowTheWater", -5.0f, 7},
                                           SplashCase{"OnTheWater", 0.0f, 1},
                                           SplashCase{"AboveTheWater", 3.0f, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FishJumpTest, LandsFlippedAndIsBackInItsPoolWhenTheCompletionRunsAfterOneAndAHalfSeconds) {
    MakeRegistry();
    const Vector3 to{0, 0, 0};
    Throw({2, 3, -4}, to);
    ASSERT_TRUE(thrown);
    EXPECT_TRUE(thrown->transform().rotation() == Quaternion::Euler(-90, 0, -90));
    // Stops after 89 updates, one short of landing, so the next step separates "still flying" from
    // "done".
    for (int i = 0; i < kJumpFrames - 1; ++i)
        StepFrame();
    EXPECT_TRUE(completedAt.empty());
    EXPECT_TRUE(thrown->activeSelf());
    StepFrame();
    EXPECT_EQ(completedAt, std::vector<int>{kJumpFrames});
    // Noted inside the completion itself, so it proves the order; the active count below would
    // also be 0 if the model went back afterwards.
    EXPECT_TRUE(modelBackAtCompletion);
    EXPECT_EQ(tunaPool->_pActiveCount(), 0);
    EXPECT_VECTOR3_NEAR(thrown->transform().position(), to, 1e-4f);
    EXPECT_TRUE(thrown->transform().rotation() == Quaternion::Euler(90, 0, 90));
}

TEST_F(FishJumpTest, ALaterJumpOfThePooledFishReusesItsDetachedSplash) {
    MakeRegistry();
    Throw({0, 1, 0}, {0, 1, 5});
    const Ref<ParticleEffect> splash = Splash();
    while (completedAt.empty())
        StepFrame();
    // The pool has one model, so this throw must get the same fish, whose splash is still detached
    // from the first jump.
    Throw({3, 1, 0}, {3, 1, 5});
    // The jump starts at height 1, above the water, so a single update is enough for the splash.
    StepFrame();
    EXPECT_EQ(Splash(), splash);
    EXPECT_EQ(splash->playCount(), 2);
    EXPECT_EQ(splash->transform().parent(), nullptr);
    // The first splash was at x 0, so x 3 shows that the detached effect was moved to the new
    // jump.
    EXPECT_NEAR(splash->transform().position().x, 3.0f, 1e-4f);
}

struct NoModelCase {
    const char* name;
    EFishType type;
    int models;     // tuna models in the pool
    bool withFish;  // the models carry `Fish`
    bool inUse;     // the pool's models are all out already
};

class FishWithoutModelTest : public FishJumpTest, public ::testing::WithParamInterface<NoModelCase> {};

TEST_P(FishWithoutModelTest, CompletesAtOnceWithoutAJump) {
    const NoModelCase& c = GetParam();
    MakeRegistry(c.models, c.withFish);
    // Takes the pool's one model, so the throw finds none left.
    if (c.inUse)
        tunaPool->AllocateFromPool();
    // The baseline is 1 for the exhausted pool and 0 otherwise. A model taken and then found to
    // have no `Fish` must be returned for the count to match.
    const int inUse = tunaPool->_pActiveCount();
    Throw({0, 1, 0}, {0, 1, 5}, c.type);
    EXPECT_EQ(completedAt, std::vector<int>{0}) << "before JumpFish returns";
    EXPECT_EQ(tunaPool->_pActiveCount(), inUse) << "no model left out of its pool";
    // Gives a wrongly started jump or a second completion a frame in which to show itself.
    StepFrame();
    EXPECT_EQ(completedAt.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Throws, FishWithoutModelTest,
                         ::testing::Values(NoModelCase{"Whale", EFishType::WHALE, 1, true, false},
                                           NoModelCase{"NoClownfishPool", EFishType::CLOWNFISH, 1, true,
                                                       false},
                                           NoModelCase{"PoolExhausted", EFishType::TUNA, 1, true, true},
                                           NoModelCase{"ModelWithoutFish", EFishType::TUNA, 1, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
