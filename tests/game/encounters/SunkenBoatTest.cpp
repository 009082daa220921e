// The sunken boat, its shark and survivor, and the garbage island's ending.

#include <gtest/gtest.h>

#include "game/encounters/GarbageIsland.h"
#include "game/encounters/Shark.h"
#include "game/encounters/SunkenBoat.h"
#include "game/world/CrewCharacter.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/game/world/GameWorldTestTypes.h"

using namespace platform;
using EBehaviour = GameDefines::EBehaviour;
using Facade = VeskaEngine::SaveData::SaveDataFacade;

namespace {

constexpr int kFramesPerSecond = 60;

// StartManager must run before MakeWreck: the wreck looks at the room left in the crew as it
// wakes, and from that decides whether its survivor appears.
class SunkenBoatTest : public kelmo::test::GameWorldTest {
protected:
    /// A manager over a level with room for `maxCrew`.
    void StartManager(int maxCrew) {
        auto level = MakeLevel();
        level->_maxCrew = maxCrew;
        PlaceLevel(level);
        manager = MakeManager();
    }
    /// A wreck at the origin with a survivor on it and a shark whose fin sits `finDistance` to
    /// the side; the shark chases at `chaseSpeed`.
    Ref<SunkenBoat> MakeWreck(float finDistance = 30, float chaseSpeed = 10) {
        // Built inactive, so that everything wakes together as in a template's copy.
        auto root = SceneObject::Create("Wreck");
        root->SetActive(false);
        root->AddComponent<BoxShape>();
        auto rootTransform = Ref<Transform>(&root->transform());
        bubbles = SceneObject::Create("Bubbles", rootTransform);
        // Starts hidden, so that finding the bubbles active later proves that the wreck switched
        // them on.
        bubbles->SetActive(false);
        auto survivorObject = SceneObject::Create("Survivor", rootTransform);
        survivorObject->transform().SetLocalPosition({0, 1, 0});
        survivor = survivorObject->AddComponent<CrewCharacter>();
        auto sharkObject = SceneObject::Create("Shark", rootTransform);
        fin = SceneObject::Create("Fin", Ref<Transform>(&sharkObject->transform()));
        fin->transform().SetLocalPosition({finDistance, 0, 0});
        shark = sharkObject->AddComponent<Shark>([&](Shark& s) {
            s._rotateSpeed = 90;
            s._chaseSpeed = chaseSpeed;
            s._fin = Ref<Transform>(&fin->transform());
        });
        auto wreck = root->AddComponent<SunkenBoat>([&](SunkenBoat& w) {
            w._shark = shark;
            w._bubbles = bubbles;
        });
        // Comes last, when the shark, the fin and the bubbles are all wired, so nothing wakes with
        // a reference still missing.
        root->SetActive(true);
        return wreck;
    }

    // The tests keep these references past the life of their objects. A reference to a destroyed
    // object tests false, which is how they notice that the fin or the survivor has gone.
    Ref<GameManager> manager;
    Ref<CrewCharacter> survivor;
    Ref<Shark> shark;
    Ref<SceneObject> fin;
    Ref<SceneObject> bubbles;
};

TEST_F(SunkenBoatTest, AFullCrewMeetsAnEmptyWreckAndTheSharkSinksAtTheEnd) {
    // Room for 0 crew counts as a full crew, although nobody is aboard.
    StartManager(0);
    auto wreck = MakeWreck();
    EXPECT_EQ(wreck->_pType(), GameDefines::EEncounterType::SUNKEN_BOAT);
    EXPECT_EQ(wreck->_pSurvivor(), Ref<CharacterBase>(survivor));
    // Checked before the first step, because the survivor is hidden while the wreck wakes. The
    // wreck still holds its reference to it.
    EXPECT_FALSE(survivor->sceneObject().activeSelf());
    h.Step();
    wreck->OnEndEncounter();
    EXPECT_TRUE(bubbles->activeSelf());
    h.Step(kFramesPerSecond);
    // With nobody to chase, the shark never leaves its circling state, even as it goes down.
    EXPECT_EQ(shark->_pState(), Shark::EState::CIRCLE_BOAT);
    // The shark went down to −10 in 0.5 s; the sinking wreck carries it lower since.
    EXPECT_LT(shark->transform().position().y, -10.0f);
    EXPECT_LT(shark->transform().position().y, wreck->transform().position().y - 8.0f);
    EXPECT_NEAR(fin->transform().position().y, shark->transform().position().y, 1e-3f)
        << "the fin went with it";
}

TEST_F(SunkenBoatTest, ASavedSurvivorIsNotChased) {
    StartManager(2);
    auto wreck = MakeWreck();
    h.Step();
    ASSERT_EQ(survivor->_pBehaviour(), EBehaviour::ON_SUNKEN_BOAT);
    // Has to come before the encounter ends, since the end is what would set the shark on a
    // survivor still on the wreck.
    survivor->SwitchBehaviour(EBehaviour::RETURN_TO_BOAT, {manager->_pBoat()});
    wreck->OnEndEncounter();
    // Asks for the kill directly, after the end has already passed it over: the answer is still
    // no, and neither the shark's state nor the survivor's behaviour changes.
    EXPECT_FALSE(wreck->SharkKillSurvivor());
    EXPECT_EQ(shark->_pState(), Shark::EState::CIRCLE_BOAT);
    EXPECT_EQ(survivor->_pBehaviour(), EBehaviour::RETURN_TO_BOAT);
}

TEST_F(SunkenBoatTest, AChaseEndsInTheEatingRoutineAndTheFlagIsSavedFiveSecondsLater) {
    StartManager(2);
    auto wreck = MakeWreck();
    h.Step(10);
    wreck->OnEndEncounter();
    EXPECT_EQ(survivor->_pBehaviour(), EBehaviour::SWIM_FROM_SHARK);
    EXPECT_EQ(shark->_pState(), Shark::EState::SWIM_AFTER_SURVIVOR);
    EXPECT_EQ(fin->transform().parent(), nullptr) << "the fin leaves the shark";
    float caughtAt = -1;
    const float start = Time::time();
    // Steps frame by frame to catch the moment of the change, and gives up after 10 s. The time
    // starts at −1, so a chase that never ends fails the assertion below instead of hanging the
    // test.
    for (int i = 0; i < 10 * kFramesPerSecond && caughtAt < 0; ++i) {
        h.Step();
        if (shark->_pState() == Shark::EState::EAT_SURVIVOR)
            caughtAt = Time::time();
    }
    ASSERT_GT(caughtAt, 0) << "the fin reached the survivor";
    // Swimming the whole 30 units at 10 per second would take 3 s; the catch must come sooner.
    EXPECT_LT(caughtAt - start, 3.0f);
    EXPECT_FALSE(Facade::GetBool(Shark::SAVE_KEY_USED_CAMERA, false));
    // Reaches 290 frames after the catch, about 4.83 s, with the flag unsaved and the fin still
    // there. The 15 frames that follow pass the five-second mark, where the flag is saved and the
    // fin is destroyed.
    h.Step(5 * kFramesPerSecond - 10);
    EXPECT_FALSE(Facade::GetBool(Shark::SAVE_KEY_USED_CAMERA, false));
    EXPECT_TRUE(fin);
    h.Step(15);
    EXPECT_TRUE(Facade::GetBool(Shark::SAVE_KEY_USED_CAMERA, false));
    EXPECT_FALSE(fin);
}

TEST_F(SunkenBoatTest, AChasedSurvivorIsDestroyedFiveAndAHalfSecondsAfterItsDiveAndAFinLeftBehindSinks) {
    StartManager(2);
    auto wreck = MakeWreck(30, 0);  // a fin that never gets there
    h.Step();
    wreck->OnEndEncounter();
    // The dive takes 0.75 s; then 4 + 0.5 + 1 s.
    h.Step(static_cast<int>((0.75f + 5.5f) * kFramesPerSecond) - 6);
    // 6.25 s are 375 frames. The survivor must be alive after 369 and gone after 381, a window of
    // 0.1 s on either side.
    ASSERT_TRUE(survivor);
    EXPECT_EQ(survivor->transform().parent(), nullptr);
    h.Step(12);
    EXPECT_FALSE(survivor);
    ASSERT_TRUE(fin);
    h.Step(kFramesPerSecond);
    EXPECT_FALSE(fin) << "no fin stays behind";
    // The flag belongs to the eating routine, which a fin with speed 0 never reaches.
    EXPECT_FALSE(Facade::GetBool(Shark::SAVE_KEY_USED_CAMERA, false));
}

TEST_F(SunkenBoatTest,
       AnEndedIslandOrWreckDriftsThirtyBackInFiveSecondsAndIsDestroyedFifteenSecondsAfterItsEnd) {
    // No room in the crew keeps the wreck's survivor hidden, so no chase mixes with the drift
    // being measured.
    StartManager(0);
    for (bool island : {true, false}) {
        SCOPED_TRACE(island ? "island" : "wreck");
        Ref<Encounter> encounter;
        if (island) {
            auto root = SceneObject::Create("Island");
            // The island's collider sits on a child while the wreck's sits on its root, so ending
            // the encounter has to switch off both kinds.
            SceneObject::Create("Raft", Ref<Transform>(&root->transform()))->AddComponent<BoxShape>();
            encounter = root->AddComponent<GarbageIsland>();
            EXPECT_EQ(encounter->_pType(), GameDefines::EEncounterType::GARBAGE_ISLAND);
        } else {
            encounter = MakeWreck();
        }
        encounter->transform().SetPosition({0, 0, 50});
        h.Step();
        encounter->OnEndEncounter();
        for (const Ref<Collider>& collider : encounter->sceneObject().FindComponentsInChildren<Collider>())
            EXPECT_FALSE(collider->enabled());
        h.Step(5 * kFramesPerSecond + 1);
        ASSERT_TRUE(encounter);
        // From 50 back by 30 leaves 20; the extra frame lets the drift settle on its final value.
        EXPECT_NEAR(encounter->transform().position().z, 20.0f, 1e-3f);
        // Brings the count to 893 frames, about 14.9 s after the end. Ten more make 903, just past
        // 15 s.
        h.Step(10 * kFramesPerSecond - 8);
        EXPECT_TRUE(encounter);
        h.Step(10);
        EXPECT_FALSE(encounter);
    }
}

}  // namespace
