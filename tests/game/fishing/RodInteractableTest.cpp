// Fishing rods on the boat: the catch cycle and the player's dial, the pause when a catch fills
// the hull, the hull-full wait, releasing a rod, and catches without a model to throw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/InventoryController.h"
#include "game/economy/ObjectPool.h"
#include "game/interact/RodInteractable.h"
#include "platform/anim/StateAnimator.h"
#include "platform/core/Delegate.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/game/fishing/FishingTestRig.h"
#include "tests/game/interact/InteractTestRig.h"

using namespace platform;
using ERodState = GameDefines::ERodState;
using EFishType = GameDefines::EFishType;
using Facade = VeskaEngine::SaveData::SaveDataFacade;

namespace {

// Runs fishing rods in the started play scene, worked either by the player standing in a rod's
// zone or by crew members handed to it with Work. StartRods must come first, as it creates the
// level, the crew, the tuna pool and the hull's starting load that MakeRod and Work build on. A
// rod goes from FISHING to CATCH when its interval is full, throws a fish, and returns to FISHING
// when the fish lands in the hull. A full hull sends it to HULL_FULL until a fish is removed. The
// tests step the engine and compare states, the hull count and the static catch and capacity
// events.
constexpr int kJumpFrames = 90;  // 1.5 s at 60 frames per second

class RodTest : public kelmo::test::InteractTest {
protected:
    // Player tests put the rod at this same point, so the player is in its zone from the first
    // step.
    static constexpr Vector3 kStand{0, DECK_TOP, 0};

    /// The play scene with `crew` crew members and `fish` tuna in a hull of 10; the level
    /// catches `catchType`, and the registry holds a pool of tuna models.
    void StartRods(int fish, int crew = 0, EFishType catchType = EFishType::TUNA) {
        // Saved before Start() so the crew members exist once the scene runs; Work picks them by
        // index.
        Facade::SetInt(GameManager::SK_NUM_CREW, crew);
        RunJob<InventoryController>("Inventory");
        level = MakeLevel();
        // A single record with catch probability 1, so the type of every catch is known in
        // advance.
        level->_fishData = {kelmo::test::FishRecord(catchType)};
        Start();
        tunaPool = kelmo::test::MakeFishModels(MakePool("Tuna", 8));
        // Set after Start(), when the registry instance is there to take it.
        ObjectPool::_pInstance()->_tunaPool = tunaPool;
        // Keeps the player from walking off the spot where PlaceOnDeck puts it.
        player->_walkSpeed = 0;
        PlaceOnDeck(kStand);
        InventoryController::AddFish(EFishType::TUNA, fish);
        RodInteractable::_OnCatchFish().Subscribe(Delegate<void()>::Keyed(5, [this] { ++catches; }));
    }
    void TearDown() override {
        // The event is static and its handler holds this fixture, so it must be removed before the
        // fixture goes. The key 5 identifies the handler; the empty lambda just fills the
        // delegate.
        RodInteractable::_OnCatchFish().Unsubscribe(Delegate<void()>::Keyed(5, [] {}));
        InteractTest::TearDown();
    }

    /// A rod zone at `at` with its model's animator, its tip above and its stand point.
    Ref<RodInteractable> MakeRod(const std::string& name, Vector3 at, float interval) {
        auto model = SceneObject::Create(name + " Model");
        model->transform().SetPosition(at);
        auto animator = model->AddComponent<StateAnimator>(
            [](StateAnimator& a) { a.SetController(kelmo::test::RodController()); });
        auto tip = SceneObject::Create(name + " Tip");
        // A rod at (4, DECK_TOP, 4) gets its tip at (4, DECK_TOP + 2, 5).
        tip->transform().SetPosition(at + Vector3(0, 2, 1));
        return MakeZone<RodInteractable>(name, at, {1.5f, 2, 1.5f}, [&](RodInteractable& r) {
            r._animator = animator;
            r._catchInterval = interval;
            r._fishTrans = Ref<Transform>(&tip->transform());
            r._standPoint = Ref<Transform>(&model->transform());
        });
    }
    /// Crew member `crew` takes the rod, as the assign overlay has it.
    void Work(const Ref<RodInteractable>& rod, std::size_t crew) {
        // `at` throws for an index outside the crew, so StartRods must have been given more
        // members than the highest index used.
        const Ref<CharacterBase> member = manager->_pCrew().at(crew);
        member->SetInteractable(rod);
        rod->OnCharacterStartWork(member);
    }
    /// Steps until `done` holds (at most `limit` frames); the frames stepped.
    template <class F>
    int StepUntil(F done, int limit = 600) {
        // `done` is tested before each step, so 0 means it held already. It runs once more after
        // the loop, which matters when it contains expectations. On a timeout the test fails but
        // carries on, and the limit is returned.
        int frames = 0;
        while (!done() && frames < limit) {
            h.Step();
            ++frames;
        }
        EXPECT_TRUE(done()) << "within " << limit << " frames";
        return frames;
    }
    // Copies the states in the order of the given rods, so one comparison covers them all at the
    // same moment.
    static std::vector<ERodState> States(const std::vector<Ref<RodInteractable>>& rods) {
        std::vector<ERodState> states;
        for (const auto& rod : rods)
            states.push_back(rod->_pState());
        return states;
    }

    Ref<PrefabPool> tunaPool;
    int catches = 0;
};

TEST_F(RodTest, APlayersDialFillsOverTheIntervalThenTheFishLandsInTheHullAndTheDialStartsAgain) {
    StartRods(0);
    auto rod = MakeRod("Rod", kStand, 5);
    h.Step();  // the player enters the zone and, with no crew, fishes
    ASSERT_EQ(rod->_pState(), ERodState::FISHING);
    EXPECT_EQ(rod->_pCharacter(), Ref<CharacterBase>(player));
    EXPECT_TRUE(player->_animator->GetBool("IsWorkingDevice"));
    EXPECT_TRUE(rod->_animator->GetBool("IsFishing"));

    // The 1 is the step already taken above, in which fishing began.
    const int fished =
        1 + StepUntil([&] {
            // The dial is compared while fishing lasts; after the catch it is reset and hidden,
            // and these checks would fail.
            if (rod->_pState() == ERodState::FISHING) {
                EXPECT_FLOAT_EQ(player->_pDialTarget(), 5.0f);
                EXPECT_FLOAT_EQ(player->_pDialProgress(), rod->_pFishingProgress());
                EXPECT_NEAR(player->_progressDialFill->fillAmount(), rod->_pFishingProgress() / 5.0f, 1e-5f);
            }
            return rod->_pState() != ERodState::FISHING;
        });
    // 5 s at 60 frames per second is 300 frames, give or take one for the rounding of summed frame
    // times.
    EXPECT_NEAR(fished, 5 * kFramesPerSecond, 1);
    ASSERT_EQ(rod->_pState(), ERodState::CATCH);
    EXPECT_EQ(catches, 1);
    // The rig's controller has a single state and no transition to use up the trigger, so it still
    // reads as set.
    EXPECT_TRUE(rod->_animator->GetBool("Catch"));
    EXPECT_EQ(tunaPool->_pActiveCount(), 1) << "the fish is in the air";
    EXPECT_EQ(player->_pDialProgress(), 0.0f);
    EXPECT_FALSE(player->_progressDial->activeSelf());

    const int flight = StepUntil([] { return InventoryController::GetNumFish() == 1; });
    EXPECT_NEAR(flight, kJumpFrames, 1);
    EXPECT_EQ(tunaPool->_pActiveCount(), 0);
    // Landing, the hull's new count and the restart from zero happen in one frame; the next step
    // adds 1/60 s.
    EXPECT_EQ(rod->_pState(), ERodState::FISHING);
    EXPECT_EQ(rod->_pFishingProgress(), 0.0f);
    h.Step();
    EXPECT_NEAR(player->_pDialProgress(), 1.0f / kFramesPerSecond, 1e-6f);
    EXPECT_TRUE(player->_progressDial->activeSelf());
}

TEST_F(RodTest, TheCatchThatFillsTheHullPausesTheOtherWorkingRodsAndTheCatcherWaitsAfterItsFishLands) {
    // Nine fish in a hull of 10, so the next catch fills it. Intervals of 100 s keep A and B from
    // catching, while the catcher needs 5 s.
    StartRods(9, 3);
    auto a = MakeRod("A", {4, DECK_TOP, 4}, 100);
    auto b = MakeRod("B", {-4, DECK_TOP, 4}, 100);
    auto idle = MakeRod("Idle", {4, DECK_TOP, -4}, 100);
    auto catcher = MakeRod("Catcher", {-4, DECK_TOP, -4}, 5);
    Work(a, 0);
    Work(b, 1);
    Work(catcher, 2);
    std::vector<ERodState> atRaise;
    Ref<RodInteractable> raisedBy;
    RodInteractable::_onHullCapacityReached().Subscribe(
        Delegate<void(const Ref<RodInteractable>&)>::Keyed(6, [&](const Ref<RodInteractable>& rod) {
            raisedBy = rod;
            // Copied inside the event, because the states at the end of the frame would not show
            // that A and B had already paused when it was raised.
            atRaise = States({a, b, idle, catcher});
        }));

    StepUntil([&] { return catcher->_pState() == ERodState::CATCH; });
    EXPECT_EQ(raisedBy, catcher);
    EXPECT_EQ(atRaise, (std::vector<ERodState>{ERodState::HULL_FULL, ERodState::HULL_FULL, ERodState::IDLE,
                                               ERodState::CATCH}));
    EXPECT_FALSE(a->_animator->GetBool("IsFishing"));

    StepUntil([] { return InventoryController::GetNumFish() == 10; });
    // The catcher first resumes as after any landing and notices the full hull on its next update,
    // hence the extra step below.
    EXPECT_EQ(catcher->_pState(), ERodState::FISHING);
    // The paused rods started their interval again, so none caught while the fish flew.
    EXPECT_LT(a->_pFishingProgress(), 1.6f);
    EXPECT_EQ(catches, 1);
    h.Step();
    EXPECT_EQ(States({a, b, idle, catcher}),
              (std::vector<ERodState>{ERodState::HULL_FULL, ERodState::HULL_FULL, ERodState::IDLE,
                                      ERodState::HULL_FULL}));
    // The handler refers to this test's local variables, so it must be gone from the static event
    // before they are.
    RodInteractable::_onHullCapacityReached().Unsubscribe(
        Delegate<void(const Ref<RodInteractable>&)>::Keyed(6, [](const Ref<RodInteractable>&) {}));
}

TEST_F(RodTest, AFullHullAtTheStartWaitsUntilAFishIsSoldThenFishesFromZero) {
    StartRods(10, 1);
    auto rod = MakeRod("Rod", {4, DECK_TOP, 4}, 5);
    Work(rod, 0);
    // Starting work does not look at the hull; the first update does.
    EXPECT_EQ(rod->_pState(), ERodState::FISHING);
    h.Step();
    EXPECT_EQ(rod->_pState(), ERodState::HULL_FULL);
    EXPECT_FALSE(rod->_animator->GetBool("IsFishing"));
    // 600 frames, twice the interval, so a rod that still counted would have caught something.
    h.Step(10 * kFramesPerSecond);
    EXPECT_EQ(rod->_pState(), ERodState::HULL_FULL);
    EXPECT_EQ(catches, 0);

    InventoryController::RemoveFish(EFishType::TUNA, 1);  // the merchant buys one
    h.Step();
    EXPECT_EQ(rod->_pState(), ERodState::FISHING);
    // Exactly zero: the update that sees the free place resumes fishing without adding its own
    // frame time.
    EXPECT_EQ(rod->_pFishingProgress(), 0.0f);
    EXPECT_TRUE(rod->_animator->GetBool("IsFishing"));
}

TEST_F(RodTest, APlayerLeavingDuringTheCatchReleasesTheRodAndTheFishStillLands) {
    StartRods(0);
    auto rod = MakeRod("Rod", kStand, 1);
    StepUntil([&] { return rod->_pState() == ERodState::CATCH; });
    // Four units from the rod, well outside its zone. The two steps below let the exit take effect
    // while the fish is in the air.
    PlaceOnDeck({0, DECK_TOP, -4});
    h.Step(2);
    EXPECT_EQ(rod->_pState(), ERodState::IDLE);
    EXPECT_FALSE(rod->_pCharacter());
    EXPECT_FALSE(player->_pCurrentInteractable());
    EXPECT_FALSE(player->_animator->GetBool("IsWorkingDevice"));
    StepUntil([] { return InventoryController::GetNumFish() == 1; }, kJumpFrames);
    // Two seconds are twice this rod's interval, so a released rod that kept fishing would have
    // changed the hull count.
    h.Step(2 * kFramesPerSecond);
    EXPECT_EQ(rod->_pState(), ERodState::IDLE);
    EXPECT_EQ(InventoryController::GetNumFish(), 1);
}

TEST_F(RodTest, ASecondWorkerChangesNothing) {
    StartRods(0, 2);
    auto rod = MakeRod("Rod", {4, DECK_TOP, 4}, 5);
    Work(rod, 0);
    h.Step(kFramesPerSecond);
    const float progress = rod->_pFishingProgress();
    rod->OnCharacterStartWork(manager->_pCrew().at(1));
    EXPECT_EQ(rod->_pCharacter(), manager->_pCrew().at(0));
    EXPECT_EQ(rod->_pState(), ERodState::FISHING);
    // No step lies between the two readings, so an exact comparison shows the second worker did
    // not restart the interval.
    EXPECT_EQ(rod->_pFishingProgress(), progress);
}

TEST_F(RodTest, ARodWhoseFishIsLostInAFullHullWaitsAndFishesOnWhenThereIsRoom) {
    // Three catches in one frame with room for two: the third fish finds the hull full.
    StartRods(8, 3);
    std::vector<Ref<RodInteractable>> rods{MakeRod("A", {4, DECK_TOP, 4}, 5),
                                           MakeRod("B", {-4, DECK_TOP, 4}, 5),
                                           MakeRod("C", {4, DECK_TOP, -4}, 5)};
    // All three start in the same frame with equal intervals, so they also catch in the same one,
    // before any of their fish has landed.
    for (std::size_t i = 0; i < rods.size(); ++i)
        Work(rods[i], i);
    StepUntil([&] { return catches == 3; });
    EXPECT_EQ(States(rods), std::vector<ERodState>(3, ERodState::CATCH));
    StepUntil([&] { return tunaPool->_pActiveCount() == 0; });
    EXPECT_EQ(InventoryController::GetNumFish(), 10);
    // The landings take the hull from 8 to 9 and then 10. C's fish finds no room, so C waits at
    // once; A and B notice on the next step.
    EXPECT_EQ(States(rods),
              (std::vector<ERodState>{ERodState::FISHING, ERodState::FISHING, ERodState::HULL_FULL}));
    h.Step();
    EXPECT_EQ(States(rods), std::vector<ERodState>(3, ERodState::HULL_FULL));
    InventoryController::RemoveFish(EFishType::TUNA, 1);
    h.Step();
    // One free place is enough for all three, since each rod looks at the current count and none
    // reserves a place.
    EXPECT_EQ(States(rods), std::vector<ERodState>(3, ERodState::FISHING));
}

TEST_F(RodTest, ACatchWithoutAModelToThrowIsAddedAtOnceAndTheRodFishesOn) {
    StartRods(0, 1, EFishType::CLOWNFISH);  // no clownfish pool
    auto rod = MakeRod("Rod", {4, DECK_TOP, 4}, 1);
    Work(rod, 0);
    // The throw completes inside the catch, so by the end of this step the fish is counted and the
    // rod has already left CATCH.
    StepUntil([&] { return catches == 1; });
    EXPECT_EQ(InventoryController::GetNumFish(), 1);
    EXPECT_EQ(rod->_pState(), ERodState::FISHING);
    EXPECT_EQ(rod->_pFishingProgress(), 0.0f);
    // A second catch proves the rod really goes on after a jump that completed at once.
    StepUntil([&] { return catches == 2; });
    EXPECT_EQ(InventoryController::GetNumFish(), 2);
}

}  // namespace
