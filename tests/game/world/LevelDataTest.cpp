/*
 * Exercises the lookups of a level's data record: capacity tables by upgrade level, weighted draws
 * of encounters and fish, records found by type, and resources taken from pools. Tests fill the
 * records' fields in memory and then query them, so what a lookup returns depends only on the rows
 * set just before. The pool tests also start an ObjectPool component in the scene; the level is
 * never handed a reference to it and has to find it by itself. Lookups that find nothing are
 * expected to give an unset Ref, not an error.
 */
#include "game/world/LevelData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/InventoryController.h"
#include "game/economy/ObjectPool.h"
#include "game/world/GameData.h"
#include "game/world/ResourceData.h"
#include "platform/core/Log.h"
#include "platform/reflect/RecordJson.h"
#include "platform/scene/SceneObject.h"
#include "tests/game/GameTestSupport.h"

using namespace platform;
using EFishType = GameDefines::EFishType;
using EResourceType = GameDefines::EResourceType;
using CapacityRows = std::vector<LevelData::CapacityData>;

namespace {

// gtest builds a new fixture object for each test, so every test starts with its own fresh level
// and no rows leak from one to the next.
class LevelDataTest : public kelmo::test::GameTest {
protected:
    Ref<LevelData> level = DataAsset::Create<LevelData>();

    static Ref<FishData> MakeFish(EFishType type, float weight) {
        auto fish = DataAsset::Create<FishData>();
        fish->_type = type;
        fish->_catchProbability = weight;
        return fish;
    }
    static Ref<Encounter> MakeEncounter(const std::string& name) {
        return SceneObject::Create(name)->AddComponent<Encounter>();
    }
    /// A registry with initialised wood and plastic pools.
    Ref<ObjectPool> MakeResourcePools() {
        auto registry = SceneObject::Create("Pools")->AddComponent<ObjectPool>([&](ObjectPool& r) {
            r._woodPool = MakePool("Wood");
            r._plasticPool = MakePool("Plastic");
        });
        // Start is called by hand, once both pools are assigned, so the registry is ready without
        // stepping a frame.
        registry->Start();
        return registry;
    }
};

// The level is used as a row index held within the table: with three rows, level 5 reads row 2 and
// level -1 reads row 0. The cost belongs to the row of the level asked for, not to the one after
// it, so level 1 costs 100 and not 250. An empty table gives 0 for both and counts as the top
// level, so there is nothing to upgrade to.
TEST_F(LevelDataTest, CapacityTablesReadTheRowAtTheLevelTheTopRowBeyondItAndRowZeroBelowIt) {
    struct Case {
        const char* name;
        CapacityRows rows;
        int level;
        int capacity;
        double cost;
        bool isTop;
    };
    const CapacityRows three = {{10, 0}, {15, 100}, {20, 250}};
    const Case cases[] = {
        {"start level", three, 0, 10, 0, false},
        {"next row", three, 1, 15, 100, false},
        {"top level", three, 2, 20, 250, true},
        {"past the table", three, 5, 20, 250, true},
        {"negative level from an edited save", three, -1, 10, 0, false},
        {"one row", {{7, 0}}, 0, 7, 0, true},
        {"empty table", {}, 0, 0, 0, true},
        {"empty table, other level", {}, 3, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables get the same rows, so one set of expected values serves the hull and the
        // carry getters. This alone could not show a getter reading the wrong table, which is why
        // they differ after the loop.
        level->_hullCapacity = c.rows;
        level->_carryCapacity = c.rows;
        EXPECT_EQ(level->GetHullCapacity(c.level), c.capacity);
        EXPECT_EQ(level->GetCarryCapacity(c.level), c.capacity);
        EXPECT_EQ(level->GetHullCapacityUpgradeCost(c.level), c.cost);
        EXPECT_EQ(level->GetCarryCapacityUpgradeCost(c.level), c.cost);
        EXPECT_EQ(level->IsHullCapacityMaxLevel(c.level), c.isTop);
        EXPECT_EQ(level->IsCarryCapacityMaxLevel(c.level), c.isTop);
    }
    // The two tables are read apart.
    level->_hullCapacity = three;
    // With a single row, level 1 is already past the carry table and reads 3, while the hull table
    // still has a second row and reads 15.
    level->_carryCapacity = {{3, 0}};
    EXPECT_EQ(level->GetHullCapacity(1), 15);
    EXPECT_EQ(level->GetCarryCapacity(1), 3);
    EXPECT_FALSE(level->IsHullCapacityMaxLevel(0));
    EXPECT_TRUE(level->IsCarryCapacityMaxLevel(0));
}

// Indexes start at 0 and the end is exclusive: with two levels, 0 and 1 are found while 2 and -1
// give an unset Ref. An empty list has no index 0 either.
TEST_F(LevelDataTest, GetLevelGivesNullOutsideTheList) {
    auto game = DataAsset::Create<GameData>();
    EXPECT_FALSE(game->GetLevel(0).IsSet());
    auto first = DataAsset::Create<LevelData>();
    auto second = DataAsset::Create<LevelData>();
    game->_levels = {first, second};
    EXPECT_EQ(game->GetLevel(0), first);
    EXPECT_EQ(game->GetLevel(1), second);
    EXPECT_FALSE(game->GetLevel(2).IsSet());
    EXPECT_FALSE(game->GetLevel(-1).IsSet());
}

// Covers the edges of a weighted draw: no rows, a total weight of 0, rows without a record, and
// finally the spread of many draws.
TEST_F(LevelDataTest, WeightedChoicesFollowArrayOrderAndAllZeroWeightsGiveTheFirstRow) {
    EXPECT_FALSE(level->GetRandomEncounter().IsSet());
    EXPECT_FALSE(level->GetRandomFish().IsSet());

    auto island = MakeEncounter("Island");
    auto wreck = MakeEncounter("Wreck");
    auto merchant = MakeEncounter("Merchant");
    level->_encounters = {{island, 0}, {wreck, 0}};
    EXPECT_EQ(level->GetRandomEncounter(), island);
    level->_encounters = {{island, 0}};
    EXPECT_EQ(level->GetRandomEncounter(), island);
    // The only row has weight but holds no encounter, so the result is unset even though the list
    // is not empty.
    level->_encounters = {{Ref<Encounter>(), 1}};
    EXPECT_FALSE(level->GetRandomEncounter().IsSet());

    auto clown = MakeFish(EFishType::CLOWNFISH, 0);
    auto tuna = MakeFish(EFishType::TUNA, 0);
    level->_fishData = {Ref<FishData>(), clown, tuna};  // a missing record is passed over
    EXPECT_EQ(level->GetRandomFish(), clown);
    level->_fishData = {Ref<FishData>()};
    EXPECT_FALSE(level->GetRandomFish().IsSet());

    // Weights 1, 0, 3: the row of weight 0 is never drawn, the others about 1 : 3.
    level->_encounters = {{island, 1}, {wreck, 0}, {merchant, 3}};
    int islands = 0, wrecks = 0, merchants = 0;
    for (int i = 0; i < 400; ++i) {
        const Ref<Encounter> drawn = level->GetRandomEncounter();
        islands += drawn == island;
        wrecks += drawn == wreck;
        merchants += drawn == merchant;
    }
    EXPECT_EQ(wrecks, 0);
    // The sum also shows that no draw came back unset, since such a draw would raise none of the
    // three counters.
    EXPECT_EQ(islands + merchants, 400);
    EXPECT_GT(islands, 50);
    EXPECT_LT(islands, 150);
}

// The search runs in list order and stops at the first match, so the second tuna is never
// returned. The unset entry at the front is passed over, and it is not taken as the answer for
// NULL_.
TEST_F(LevelDataTest, FishRecordsAreFoundByTheirType) {
    auto clown = MakeFish(EFishType::CLOWNFISH, 1);
    auto tuna = MakeFish(EFishType::TUNA, 1);
    auto secondTuna = MakeFish(EFishType::TUNA, 1);
    level->_fishData = {Ref<FishData>(), clown, tuna, secondTuna};
    EXPECT_EQ(level->GetFishDataByType(EFishType::TUNA), tuna);
    EXPECT_EQ(level->GetFishDataByType(EFishType::CLOWNFISH), clown);
    EXPECT_FALSE(level->GetFishDataByType(EFishType::WHALE).IsSet());
    EXPECT_FALSE(level->GetFishDataByType(EFishType::NULL_).IsSet());
}

TEST_F(LevelDataTest, ResourcesComeFromTheRegistrysPoolOfTheirType) {
    auto registry = MakeResourcePools();
    const Vector3 at(1, 2, 3);
    auto parent = SceneObject::Create("Spawner");
    auto wood =
        level->GetResourceFromPool(EResourceType::WOOD, at, Quaternion::identity(), &parent->transform());
    ASSERT_TRUE(wood);
    EXPECT_EQ(wood->transform().parent(), &parent->transform());
    EXPECT_TRUE(wood->transform().position() == at);
    // The active count shows that the object was taken from the wood pool and not created beside
    // it.
    EXPECT_EQ(registry->_woodPool->_pActiveCount(), 1);

    auto plastic = level->GetResourceFromPool(EResourceType::PLASTIC);
    ASSERT_TRUE(plastic);
    EXPECT_EQ(registry->_plasticPool->_pActiveCount(), 1);

    // NULL_ (or any other value) allocates nothing.
    EXPECT_FALSE(level->GetResourceFromPool(EResourceType::NULL_).IsSet());
    EXPECT_FALSE(level->GetResourceFromPool(static_cast<EResourceType>(7)).IsSet());
    // Both counts still stand at 1, so the refused requests took nothing from either pool.
    EXPECT_EQ(registry->_woodPool->_pActiveCount(), 1);
    EXPECT_EQ(registry->_plasticPool->_pActiveCount(), 1);

    // An empty debris list draws the type value 0: WOOD.
    level->_debris.clear();
    EXPECT_TRUE(level->GetRandomResourceFromPool());
    EXPECT_EQ(registry->_woodPool->_pActiveCount(), 2);
    // A single entry makes the random pick certain, so the plastic count must go from 1 to 2.
    level->_debris = {EResourceType::PLASTIC};
    EXPECT_TRUE(level->GetRandomResourceFromPool());
    EXPECT_EQ(registry->_plasticPool->_pActiveCount(), 2);
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

// The first request comes before any registry exists; the later ones meet a started registry whose
// pools were never assigned. Both give an unset Ref, and the log must stay empty, warnings
// included.
TEST_F(LevelDataTest, WithoutARegistryOrAPoolNoResourceIsAllocated) {
    EXPECT_FALSE(level->GetResourceFromPool(EResourceType::WOOD).IsSet());
    SceneObject::Create("Pools")->AddComponent<ObjectPool>()->Start();
    EXPECT_FALSE(level->GetResourceFromPool(EResourceType::WOOD).IsSet());
    EXPECT_FALSE(level->GetRandomResourceFromPool().IsSet());
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

// The first item of the type wins, and the unset entry before it is skipped. A type without an
// item gives an unset icon.
TEST_F(LevelDataTest, ResourceIconsAreFoundByType) {
    auto data = DataAsset::Create<ResourceData>();
    auto woodIcon = DataAsset::Create<UiSprite>();
    auto wood = DataAsset::Create<ResourceItem>();
    wood->_type = EResourceType::WOOD;
    wood->_icon = woodIcon;
    auto secondWood = DataAsset::Create<ResourceItem>();
    secondWood->_type = EResourceType::WOOD;
    secondWood->_icon = DataAsset::Create<UiSprite>();
    data->_items = {Ref<ResourceItem>(), wood, secondWood};
    EXPECT_EQ(data->GetIcon(EResourceType::WOOD), woodIcon);
    EXPECT_FALSE(data->GetIcon(EResourceType::PLASTIC).IsSet());
}

// NULL is a macro in C++, so the enumerator carries an underscore while its reflected name does
// not. JSON holds the number -1 rather than the name, so changing the value would change what
// saved data means.
TEST(GameDefines, NullMembersAreNamedNullInContentAndSavedAsMinusOne) {
    EXPECT_EQ(EnumTraits<EResourceType>::Info().NameOf(-1), "NULL");
    EXPECT_EQ(EnumTraits<EFishType>::Info().NameOf(-1), "NULL");
    EXPECT_EQ(ToJson(InventoryController::Resource(EResourceType::NULL_, 1)), R"({"_type":-1,"_amount":1})");
}

}  // namespace
