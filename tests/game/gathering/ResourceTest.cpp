// Resource pieces: drifting, collection as debris and as pickups, net pieces, and the spawners.

#include "game/world/Resource.h"

#include <gtest/gtest.h>

#include "game/world/ResourceSpawner.h"
#include "tests/game/gathering/GatheringTestTypes.h"

using namespace platform;
using EResourceType = GameDefines::EResourceType;
using EBehaviour = GameDefines::EBehaviour;

namespace {

// Adds nothing to the fixture; it gives this suite its own name.
class ResourceTest : public kelmo::test::GatheringTest {};

// A step lasts 1/60 s, so at speed 30 a piece moves 0.5 along -z per step. From -49.5 it reaches
// -50 and is returned; from -49.4 it gets to -49.9 and stays out. The line is thus at -50, and
// reaching it is enough.
TEST_F(ResourceTest, ADriftingPieceReturnsToItsPoolOnceItReachesTheDespawnLine) {
    struct Case {
        float startZ;
        bool returned;
    };
    StartGame();
    // The change takes no time, and the step after it puts the new speed in force before the first
    // piece is measured.
    manager->TweenGlobalSpeed(30.0f, 0.0f);
    h.Step();
    for (const Case c : {Case{-49.5f, true}, Case{-49.4f, false}}) {
        auto piece = Piece(EResourceType::WOOD, Resource::EState::DEBRIS, {0, 0, c.startZ});
        h.Step();
        EXPECT_EQ(!piece->sceneObject().activeSelf(), c.returned) << c.startZ;
        if (!c.returned) {
            EXPECT_FLOAT_EQ(piece->transform().position().z, c.startZ - 0.5f);
        }
    }
}

TEST_F(ResourceTest, DebrisJoinsTheStackOnlyWhileThePlayerSwimsAndTheStackHasRoom) {
    // Room for one piece, so the second one meets a full stack.
    StartGame({{1, 0}});
    MakeStack();
    auto first = Piece(EResourceType::WOOD, Resource::EState::DEBRIS, {0, 0, 10});
    auto second = Piece(EResourceType::PLASTIC, Resource::EState::DEBRIS, {0, 0, 10});

    // Both behaviours are tried on the same piece, which shows that a refusal leaves it
    // collectable: it is accepted further down once the player swims.
    for (EBehaviour walking : {EBehaviour::WALK_BOAT, EBehaviour::DIVE}) {
        player->SwitchBehaviour(walking);
        Touch(first);
        EXPECT_FALSE(first->_pIsCollected());
    }
    const float z = first->transform().position().z;
    h.Step();
    EXPECT_LT(first->transform().position().z, z) << "a refused piece keeps drifting";

    player->SwitchBehaviour(EBehaviour::SWIM);
    Touch(first);
    EXPECT_TRUE(first->_pIsCollected());
    EXPECT_EQ(DebrisStack::_pDebrisObjs().size(), 1u);
    Touch(second);
    EXPECT_FALSE(second->_pIsCollected()) << "the stack is full";
    Touch(first);
    EXPECT_EQ(DebrisStack::_pDebrisObjs().size(), 1u) << "a collected piece ignores further touches";
    EXPECT_EQ(DebrisStack::_pStack().front().second, 1);

    // Banked and back in its pool, the piece comes out again uncollected.
    player->SwitchBehaviour(EBehaviour::BOARD);
    // One second for the banking to finish and the piece to go back.
    h.Step(60);
    EXPECT_FALSE(first->sceneObject().activeSelf());
    Ref<SceneObject> again;
    // Drawn pieces stay out, so each draw yields another one. The bound equals the pool's count of
    // 60, which is enough to come across any free piece, wherever it stands in the pool's order.
    for (int i = 0; i < 60 && again.Get() != &first->sceneObject(); ++i)
        again = registry->_woodPool->AllocateFromPool();
    ASSERT_EQ(again.Get(), &first->sceneObject());
    EXPECT_FALSE(first->_pIsCollected());
}

TEST_F(ResourceTest, APickupIsCollectedWhateverThePlayerDoesAndCreditsOneUnitWhenItsIconLands) {
    StartGame();
    MakeScreen();
    ShowScreen();
    player->SwitchBehaviour(EBehaviour::WALK_BOAT);
    auto pickup = Piece(EResourceType::PLASTIC, Resource::EState::PICKUP);
    auto net = Piece(EResourceType::WOOD, Resource::EState::NET);

    Touch(net);
    EXPECT_FALSE(net->_pIsCollected());
    EXPECT_TRUE(net->sceneObject().activeSelf()) << "net pieces ignore the player";

    Touch(pickup);
    EXPECT_TRUE(pickup->_pIsCollected());
    EXPECT_FALSE(pickup->sceneObject().activeSelf());
    EXPECT_EQ(Flying(), 1);
    EXPECT_EQ(Amount(EResourceType::PLASTIC), 0) << "the unit lands with its icon";
    // The second touch comes while the icon is still flying. The final amount of 1 shows that it
    // earned no second unit.
    Touch(pickup);
    h.Step(40);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(Amount(EResourceType::PLASTIC), 1);
}

// At 1/60 s per step, a tenth of a second is 6 steps. The counts are read after 5, 7, 11 and 13
// steps, on both sides of steps 6 and 12, so rounding in the timer can't tip a check.
TEST_F(ResourceTest, ASpawnerPlacesItsPickupsOneTenthOfASecondApartInsideItsBox) {
    StartGame();
    auto object = SceneObject::Create("Spawner");
    object->transform().SetPosition({10, 0, 0});
    object->AddComponent<BoxShape>([](BoxShape& b) {
        // A size of 2 allows local coordinates from -1 to 1. The centre of 50 is far outside that
        // range, so a position that included it would fail the bound below.
        b.SetSize({2, 2, 2});
        b.SetCenter({50, 50, 50});
    });
    // The fields are set in the callback because the first pickup appears during AddComponent
    // itself.
    auto spawner = object->AddComponent<ResourceSpawner>([](ResourceSpawner& s) {
        s._numResources = 3;
        s._resourcePool = {{}, {}};
        s._resourcePool[0]._type = EResourceType::WOOD;
        // Weights of 1 and 0 make the random choice certain: each piece has to be wood.
        s._resourcePool[0]._probability = 1.0f;
        s._resourcePool[1]._type = EResourceType::PLASTIC;
        s._resourcePool[1]._probability = 0.0f;
    });
    // The test never sets this flag on the box, so it must come from the spawner.
    EXPECT_TRUE(object->FindComponent<BoxShape>()->isTrigger());
    EXPECT_EQ(spawner->_pResources().size(), 1u) << "the first at wake";
    h.Step(5);
    EXPECT_EQ(spawner->_pResources().size(), 1u);
    h.Step(2);
    EXPECT_EQ(spawner->_pResources().size(), 2u);
    h.Step(4);
    EXPECT_EQ(spawner->_pResources().size(), 2u);
    h.Step(2);
    EXPECT_EQ(spawner->_pResources().size(), 3u);
    // Half a second more without a fourth piece: the spawner stops at its number.
    h.Step(30);
    ASSERT_EQ(spawner->_pResources().size(), 3u);
    for (const auto& piece : spawner->_pResources()) {
        EXPECT_EQ(piece->_pResourceType(), EResourceType::WOOD);
        EXPECT_EQ(piece->_pState(), Resource::EState::PICKUP);
        EXPECT_EQ(piece->transform().parent(), &object->transform());
        const Vector3 local = piece->transform().localPosition();
        for (float v : {local.x, local.y, local.z})
            EXPECT_LE(std::abs(v), 1.0f) << "inside the box, centre offset not applied";
    }

    // A copy of the list, since the spawner that owns the original is about to be destroyed.
    const auto pieces = spawner->_pResources();
    platform::Destroy(Ref<Object>(object.Get()));
    h.Step();
    for (const auto& piece : pieces) {
        ASSERT_TRUE(piece) << "a pool's piece is never destroyed with its spawner";
        // Pieces that were children of the spawner must be back under their pool, or they would
        // have gone down with it.
        EXPECT_TRUE(piece->transform().IsChildOf(registry->_woodPool->transform()));
    }
}

TEST_F(ResourceTest, ASpawnerWithoutABoxOrWithoutWeightedTypesSpawnsNothing) {
    StartGame();
    // Without a box there is a list but nowhere to place pieces; with a box the type list is left
    // at its default. Either lack alone must stop the spawning.
    for (bool withBox : {false, true}) {
        auto object = SceneObject::Create("Spawner");
        if (withBox)
            object->AddComponent<BoxShape>();
        auto spawner = object->AddComponent<ResourceSpawner>([&](ResourceSpawner& s) {
            s._numResources = 3;
            if (!withBox)
                s._resourcePool = {{}};
        });
        h.Step(30);
        EXPECT_TRUE(spawner->_pResources().empty()) << withBox;
    }
}

}  // namespace
