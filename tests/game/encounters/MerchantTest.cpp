// The merchant's sale, its deck fish and its sail-out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/encounters/Merchant.h"
#include "game/world/Fish.h"
#include "platform/camera/SplinePath.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "tests/game/world/GameWorldTestTypes.h"

using namespace platform;
using EFishType = GameDefines::EFishType;

namespace {

// Turns seconds into frames for h.Step. It has to agree with the harness's default frame step:
// changing it here alters how long the tests run, not how fast the game does.
constexpr int kFramesPerSecond = 60;

// Start comes first in a test, since it places the level, the coins and the pools that a sale
// draws on; MakeMerchant follows once the hull is filled. The fixture then watches the sale from
// outside, through the coin balance and the times at which the fish count changed.
class MerchantTest : public kelmo::test::GameWorldTest {
protected:
    /// A level selling tuna at 5 and clownfish at 3 (and `extra` records), the inventory, the
    /// coins and a manager; pools of fish models for the deck.
    void Start(std::vector<Ref<FishData>> extra = {}) {
        level = MakeLevel();
        level->_fishData = {Record(EFishType::TUNA, 5), Record(EFishType::CLOWNFISH, 3)};
        for (auto& record : extra)
            level->_fishData.push_back(record);
        PlaceLevel(level);
        RunJob<InventoryController>("Inventory");
        RunJob<CurrencyController>("Currency");
        SceneObject::Create("Pools")->AddComponent<ObjectPool>([&](ObjectPool& r) {
            r._tunaPool = FishPool("Tuna");
            r._clownFishPool = FishPool("Clownfish");
        });
        manager = MakeManager();
        // Taken after the currency job has run, so Earned measures the sale alone, whatever
        // balance a game begins with.
        coinsAtStart = CurrencyController::_pCoins();
        // Fires when fish are added as well as when they leave, so a test that reads leftAt has to
        // clear it after filling the hull.
        InventoryController::_OnNumFishChanged().Subscribe(
            Delegate<void()>::Keyed(7, [this] { leftAt.push_back(Time::time()); }));
    }
    // The event is static and outlives the fixture, so a subscription left behind would call into
    // a destroyed test. The key 7 identifies it; the lambda passed here is just a filler and must
    // keep the key used in Start.
    void TearDown() override {
        InventoryController::_OnNumFishChanged().Unsubscribe(Delegate<void()>::Keyed(7, [] {}));
        GameWorldTest::TearDown();
    }
    static Ref<FishData> Record(EFishType type, double price) {
        auto record = DataAsset::Create<FishData>();
        record->_type = type;
        record->_sellPrice = price;
        return record;
    }
    // The template is switched off so that it does not stand in the scene as a fish of its own.
    // Four copies cover the largest sale of one kind here, two tuna. The pool is initialised by
    // hand because an uninitialised one refuses to allocate.
    static Ref<PrefabPool> FishPool(const std::string& name) {
        auto prefab = SceneObject::Create(name + " Model");
        prefab->AddComponent<Fish>();
        prefab->SetActive(false);
        auto pool = SceneObject::Create(name)->AddComponent<PrefabPool>([&](PrefabPool& p) {
            PrefabPool::PrefabInfo row;
            row._prefab = prefab;
            row._count = 4;
            p._prefabs.push_back(row);
        });
        pool->Initialize();
        return pool;
    }
    // Nests Merchant, Visual Root and Visual. The sail-out moves the visual root along the path,
    // 100 units in z, and landed fish hang under the visual, so they travel with the ship.
    Ref<Merchant> MakeMerchant() {
        auto root = SceneObject::Create("Merchant");
        auto visualRoot = SceneObject::Create("Visual Root", Ref<Transform>(&root->transform()));
        auto visual = SceneObject::Create("Visual", Ref<Transform>(&visualRoot->transform()));
        auto path = SceneObject::Create("Out Path")->AddComponent<SplinePath>();
        path->SetWaypoints({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
        return root->AddComponent<Merchant>([&](Merchant& m) {
            m._visualRoot = Ref<Transform>(&visualRoot->transform());
            m._visual = Ref<Transform>(&visual->transform());
            m._deckHeight = 1.5f;
            m._outPath = path;
        });
    }
    double Earned() const { return CurrencyController::_pCoins() - coinsAtStart; }

    Ref<LevelData> level;
    Ref<GameManager> manager;
    double coinsAtStart = 0;
    std::vector<float> leftAt;
};

TEST_F(MerchantTest, ThreeFishLeaveInInventoryOrderTwoTenthsApartAndTheSaleCompletesTwoSecondsLater) {
    Start();
    InventoryController::AddFish(EFishType::TUNA, 2);
    InventoryController::AddFish(EFishType::CLOWNFISH, 1);
    // Filling the hull has already recorded times; dropping them leaves just the departures.
    leftAt.clear();
    int purchases = 0;
    Merchant::_OnPurchaseFish().Subscribe(Delegate<void()>::Keyed(9, [&] { ++purchases; }));
    auto merchant = MakeMerchant();
    h.Step();

    int completed = 0;
    float completedAt = 0;
    const float start = Time::time();
    merchant->PurchaseFish(Delegate<void()>::Keyed(1, [&] {
        ++completed;
        completedAt = Time::time();
    }));
    // The first fish leaves at once; with no counter on screen to fly to, it is paid as it lands.
    EXPECT_EQ(purchases, 1);
    EXPECT_DOUBLE_EQ(Earned(), 0);
    h.Step(3 * kFramesPerSecond / 2);
    // Fish leave at 0 s and 0.2 s. Exactly 5 coins after 1.5 s means that the first has landed and
    // the second has not, and that the first was a tuna, as a clownfish would have paid 3.
    EXPECT_DOUBLE_EQ(Earned(), 5);
    h.Step(3 * kFramesPerSecond / 2);
    Merchant::_OnPurchaseFish().Unsubscribe(Delegate<void()>::Keyed(9, [] {}));

    ASSERT_EQ(leftAt.size(), 3u);
    EXPECT_NEAR(leftAt[1] - leftAt[0], 0.2f, 1.5f / kFramesPerSecond);
    EXPECT_NEAR(leftAt[2] - leftAt[1], 0.2f, 1.5f / kFramesPerSecond);
    EXPECT_EQ(purchases, 3);
    // The sum is the same in any order; the 5 coins seen halfway are what show the tuna going
    // first.
    EXPECT_DOUBLE_EQ(Earned(), 5 + 5 + 3) << "tuna first, then the clownfish";
    EXPECT_EQ(InventoryController::GetNumFish(), 0);
    ASSERT_EQ(completed, 1);
    // Three throws 0.2 s apart, the empty hull found 0.2 s after the last, then 2 s.
    EXPECT_NEAR(completedAt - start, 0.6f + 2.0f, 3.0f / kFramesPerSecond);
    // Each fish hops on the deck.
    EXPECT_EQ(merchant->_pFishOnBoat().size(), 3u);
}

struct UnsoldCase {
    const char* name;
    // Adds a whale record at 40 to the level. Without it the two whales in the hull have no price.
    bool whaleHasRecord;
    double paid;
    int leftInHull;
};

// Takes WithParamInterface rather than TestWithParam, because the fixture already derives from the
// test base class and must not inherit it twice.
class MerchantUnsoldTest : public MerchantTest, public ::testing::WithParamInterface<UnsoldCase> {};

TEST_P(MerchantUnsoldTest, FishWithoutARecordStayInTheHullAWhaleIsPaidWithoutAModelAndTheSaleEnds) {
    const UnsoldCase& c = GetParam();
    std::vector<Ref<FishData>> extra;
    if (c.whaleHasRecord)
        extra.push_back(Record(EFishType::WHALE, 40));
    Start(extra);
    InventoryController::AddFish(EFishType::WHALE, 2);
    auto merchant = MakeMerchant();
    h.Step();
    int completed = 0;
    merchant->PurchaseFish(Delegate<void()>::Keyed(1, [&] { ++completed; }));
    // Stops at 110 frames, about 1.83 s, before the two-second pause can be over. The next 60
    // frames reach 2.83 s, which also covers two whales thrown 0.2 s apart: 0.4 + 2 = 2.4 s.
    h.Step(2 * kFramesPerSecond - 10);
    EXPECT_EQ(completed, 0);
    h.Step(kFramesPerSecond);
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(Earned(), c.paid);
    EXPECT_EQ(InventoryController::GetNumFish(), c.leftInHull);
    // No whale pool is set in the registry, so even the paid whales leave no model on the deck.
    EXPECT_TRUE(merchant->_pFishOnBoat().empty());
}

// Two whales at 40 pay 80 and empty the hull; with no record they pay 0 and both stay.
INSTANTIATE_TEST_SUITE_P(Hulls, MerchantUnsoldTest,
                         ::testing::Values(UnsoldCase{"NoRecord", false, 0, 2},
                                           UnsoldCase{"Whale", true, 80, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MerchantTest, DestroyingTheMerchantReturnsEveryDeckFishWithNoTweenLeft) {
    Start();
    InventoryController::AddFish(EFishType::TUNA, 1);
    InventoryController::AddFish(EFishType::CLOWNFISH, 1);
    auto merchant = MakeMerchant();
    h.Step();
    merchant->PurchaseFish({});
    h.Step(2 * kFramesPerSecond);  // both thrown fish have landed
    // A copy, because the merchant's own list goes with the merchant.
    const std::vector<Ref<Fish>> deck = merchant->_pFishOnBoat();
    ASSERT_EQ(deck.size(), 2u);
    for (const Ref<Fish>& fish : deck) {
        ASSERT_TRUE(fish);
        EXPECT_TRUE(fish->sceneObject().activeSelf());
        // As children of the visual, the fish would be destroyed along with the ship unless they
        // are handed back first.
        EXPECT_EQ(fish->transform().parent(), merchant->_visual.Get());
    }
    Destroy(Ref<Object>(&merchant->sceneObject()));
    h.Step();
    EXPECT_FALSE(merchant);
    for (const Ref<Fish>& fish : deck) {
        ASSERT_TRUE(fish) << "pooled, not destroyed";
        EXPECT_FALSE(fish->sceneObject().activeSelf());
        // Kill returns how many tweens it ended. A hop still running on a pooled fish would make
        // this more than 0 and would move the fish in its next use.
        EXPECT_EQ(Tweens::Kill(fish->transform()), 0);
    }
}

TEST_F(MerchantTest, IgnoringSellsNothingAndSailsOutAlongThePathToItsEnd) {
    Start();
    InventoryController::AddFish(EFishType::TUNA, 1);
    auto merchant = MakeMerchant();
    h.Step();
    EXPECT_TRUE(merchant->_pIsSailingIn());
    merchant->OnEndEncounter();
    EXPECT_FALSE(merchant->_pIsSailingIn());
    h.Step(kFramesPerSecond);
    ASSERT_TRUE(merchant);
    EXPECT_GT(merchant->_visualRoot->position().z, 5.0f) << "moving out along the path";
    // At 60 frames per second the ship does 100 · 20 / 60, about 33 units per second, so the path
    // takes 3 s; by now 4 s have passed.
    h.Step(3 * kFramesPerSecond);
    EXPECT_FALSE(merchant);
    EXPECT_EQ(InventoryController::GetNumFish(), 1);
    EXPECT_DOUBLE_EQ(Earned(), 0);
}

// Sail-out speed: 100 · min(1, 20 · frame time) units per second along a path of 100.
struct RateCase {
    int fps;
    // At 60 fps a frame covers 33.3 / 60, about 0.56 units, giving 180 frames. At 20 fps the
    // factor just reaches 1, so 5 units and 20 frames. At 10 fps it would be 2 but is capped at 1,
    // so 10 units and 10 frames.
    int framesToEnd;
};

// Uses no game fixture, since the frame step is part of the engine's configuration and has to be
// set before the harness is built.
class MerchantSailOutRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(MerchantSailOutRateTest, TheSpeedDependsOnTheFrameRate) {
    const RateCase& c = GetParam();
    EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
    config.frameStep = 1.0 / c.fps;
    kelmo::test::EngineHarness h(config);
    auto root = SceneObject::Create("Merchant");
    auto visualRoot = SceneObject::Create("Visual Root", Ref<Transform>(&root->transform()));
    auto path = SceneObject::Create("Out Path")->AddComponent<SplinePath>();
    path->SetWaypoints({{0, 0, 0}, {0, 0, 100}});
    auto merchant = root->AddComponent<Merchant>([&](Merchant& m) {
        m._visualRoot = Ref<Transform>(&visualRoot->transform());
        m._outPath = path;
    });
    h.Step();
    merchant->OnEndEncounter();
    // Brackets the end within three frames: at 60 fps the merchant must exist after 178 and be
    // gone after 181.
    h.Step(c.framesToEnd - 2);
    EXPECT_TRUE(merchant);
    h.Step(3);
    EXPECT_FALSE(merchant);
}

INSTANTIATE_TEST_SUITE_P(Rates, MerchantSailOutRateTest,
                         ::testing::Values(RateCase{60, 180}, RateCase{20, 20}, RateCase{10, 10}),
                         [](const auto& p) { return std::to_string(p.param.fps) + "fps"; });

}  // namespace
