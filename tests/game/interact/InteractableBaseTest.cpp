// The interactable base in the play scene: starts on entry and on every step the player stays,
// the overlapping-zone rule, workable devices and their workers, and the player's presence while
// its mover is off.

#include <gtest/gtest.h>

#include "game/interact/InteractableHelpers.h"
#include "game/overlays/ScreenOverlayAssign.h"
#include "game/world/GameManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/CharacterMover.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/game/interact/InteractTestRig.h"
#include "tests/support/MathExpect.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenHelper.h"

using namespace platform;
using EBehaviour = GameDefines::EBehaviour;
using Facade = VeskaEngine::SaveData::SaveDataFacade;

namespace {

/// A device started the way rods and nets start: through the helpers.
class TestWorkable : public kelmo::test::TestDevice {
    KELMO_OBJECT(TestWorkable, kelmo::test::TestDevice, "Tests.TestWorkable")
public:
    // Rejects colliders other than the player's, then hands this device to the shared start helper
    // as an InteractableBase reference. The helper, not the device, decides between offering crew
    // and putting the player to work.
    void OnInteractionStart(Collider& other) override {
        if (IsPlayer(other))
            InteractableHelpers::OnWorkableInteractableStart(Ref<InteractableBase>(this));
    }
};

}  // namespace

KELMO_REGISTER_TYPE(TestWorkable)

namespace {

class InteractableBaseTest : public kelmo::test::InteractTest {
protected:
    // The middle of the 10 x 10 deck, 5 units from each edge. Zones in these tests are moved
    // around this point while the player stays on it.
    static constexpr Vector3 kStand{0, DECK_TOP, 0};

    // Builds the scene with a player who stays on kStand. The crew count goes into the save data
    // before Start, and the follow camera is set inside the init callback, so both are in place
    // before the manager starts.
    void StartStanding(int crew = 0) {
        Facade::SetInt(GameManager::SK_NUM_CREW, crew);
        Start([&](GameManager& m) {
            follow = SceneObject::Create("Follow Camera")->AddComponent<VirtualCamera>();
            m._followCamera = follow;
        });
        // With no walk speed, a pushed stick cannot carry the player out of a zone, so entries and
        // exits come from moving the zones.
        player->_walkSpeed = 0;
        PlaceOnDeck(kStand);
    }
    Ref<VirtualCamera> MakeCamera(const std::string& name) {
        return SceneObject::Create(name)->AddComponent<VirtualCamera>();
    }
    Ref<CharacterBase> Crew(std::size_t i) const { return manager->_pCrew().at(i); }

    // Kept so that a test can check that the manager's current camera has gone back to this one.
    Ref<VirtualCamera> follow;
};

// The zone appears around a player who is already diving, so the overlap begins during the dive.
// The zone must hold off until the dive ends and then take the player from a stay, because no
// second entry happens.
TEST_F(InteractableBaseTest, APlayerDivingIntoTheZoneGetsItOnlyAfterTheDive) {
    StartStanding();
    auto camera = MakeCamera("Zone Camera");
    player->SwitchBehaviour(EBehaviour::DIVE);
    // A box of 30 reaches 15 units to each side of the diver, which keeps the player inside for
    // the whole dive.
    auto zone = MakeZone<InteractableBase>("Zone", player->transform().position(), {30, 30, 30},
                                           [&](InteractableBase& z) { z._focusCamera = camera; });
    h.Step(3);
    EXPECT_FALSE(player->_pCurrentInteractable());
    // Priority 0 shows that the refused zone has not brought its focus camera forward either. It
    // becomes 1 together with the interaction below.
    EXPECT_EQ(camera->priority(), 0);
    while (player->_pBehaviour() == EBehaviour::DIVE)
        h.Step();
    h.Step(2);  // the first physics step after the dive
    EXPECT_EQ(player->_pCurrentInteractable(), zone);
    EXPECT_EQ(camera->priority(), 1);
}

TEST_F(InteractableBaseTest, OverlappingZonesKeepTheFirstAndLeavingTheOtherResetsTheCamera) {
    StartStanding();
    auto first = MakeZone<InteractableBase>("First", kStand, {4, 4, 4});
    h.Step(2);
    ASSERT_EQ(player->_pCurrentInteractable(), first);
    auto secondCamera = MakeCamera("Second Camera");
    // The first zone covers x from -2 to 2 and this one x from 0 to 4, so both touch the player's
    // body at x 0.
    auto second = MakeZone<InteractableBase>("Second", kStand + Vector3(2, 0, 0), {4, 4, 4},
                                             [&](InteractableBase& z) { z._focusCamera = secondCamera; });
    h.Step(3);
    EXPECT_EQ(player->_pCurrentInteractable(), first);
    EXPECT_EQ(secondCamera->priority(), 0);

    // Leave the second only, then the first: the second takes over on the next step.
    GameManager::SetCamera(secondCamera);
    // Now covers x from 3 to 7, clear of the player. The second camera was made current by hand
    // just before, otherwise a reset to the follow camera could not be told from no change at all.
    second->transform().SetPosition(kStand + Vector3(5, 0, 0));
    h.Step(3);
    EXPECT_EQ(player->_pCurrentInteractable(), first);
    EXPECT_EQ(GameManager::_currentCamera, follow);
    second->transform().SetPosition(kStand + Vector3(2, 0, 0));
    // The first zone now covers x from -7 to -3. Both moves are made before the next step, and the
    // three steps leave room for a later stay to pick up the second zone once the first has let
    // go.
    first->transform().SetPosition(kStand + Vector3(-5, 0, 0));
    h.Step(3);
    EXPECT_EQ(player->_pCurrentInteractable(), second);
}

TEST_F(InteractableBaseTest, AStandingPlayerWithItsMoverOffStaysAndLeavesZones) {
    StartStanding();
    ASSERT_FALSE(player->_characterController->enabled());  // standing still: the mover is off
    auto zone = MakeZone<InteractableBase>("Zone", kStand, {3, 4, 3});
    h.Step(2);
    EXPECT_EQ(player->_pCurrentInteractable(), zone);
    // Clearing the interaction by hand leaves the overlap as it was. No new entry follows, so only
    // a stay can give the zone back to the player.
    player->SetInteractable({});
    h.Step(2);  // picked up again from a stay
    EXPECT_EQ(player->_pCurrentInteractable(), zone);
    // The zone now begins 18.5 units ahead of the player. The exit has to arrive although the
    // player did not move and its mover is off.
    zone->transform().SetPosition(kStand + Vector3(0, 0, 20));
    h.Step(2);
    EXPECT_FALSE(player->_pCurrentInteractable());
}

// One row of the device test: how many crew exist, whether one already works the device, and
// whether the player should become its worker.
struct WorkCase {
    const char* name;
    int crew;
    // Needs a crew of at least 2, because the test then reads Crew(1) as the member left free.
    bool crewAlreadyWorks;
    // Also gives the expected count of ended work on leaving: 1 if the player worked, otherwise 0.
    bool playerWorks;
};

class WorkableDeviceTest : public InteractableBaseTest, public testing::WithParamInterface<WorkCase> {};

// Sets up the crew's side while the device is out of reach, brings the device to the player,
// checks who works and whether the offer shows, then takes it away again. Entry and exit are both
// caused by moving the device.
TEST_P(WorkableDeviceTest, EnteringADeviceOffersCrewOrStartsWork) {
    const WorkCase& c = GetParam();
    // The overlay is registered with the facade before the device can reach the player, so that
    // the offer has a screen to show and the query below has one to ask about.
    auto facade = SceneObject::Create("Facade")->AddComponent<ScreenFacade>();
    auto assign = SceneObject::Create("ScreenOverlayAssign")->AddComponent<ScreenOverlayAssign>();
    facade->RegisterScreen(ScreenHelper::ScreenRef(assign));
    StartStanding(c.crew);
    auto device = MakeZone<TestWorkable>("Rod", kStand + Vector3(0, 0, 20), {3, 4, 3});
    if (c.crewAlreadyWorks) {
        // Both ends of the link are set: the crew member points at the device, and the device
        // records the crew member as its worker.
        Crew(0)->SetInteractable(device);
        device->OnCharacterStartWork(Crew(0));
    }
    device->transform().SetPosition(kStand);
    h.Step(2);
    EXPECT_EQ(player->_pCurrentInteractable(), device);
    EXPECT_EQ(device->_pCharacter() == Ref<CharacterBase>(player), c.playerWorks);
    // The offer shows only while a crew member is free and the device has no worker.
    EXPECT_EQ(ScreenHelper::IsScreenShowing(ScreenHelper::ScreenRef(assign)),
              c.crew > 0 && !c.crewAlreadyWorks);
    if (c.crewAlreadyWorks) {
        // Assigning sends nobody more to a worked device.
        manager->AssignCrew();
        EXPECT_FALSE(Crew(1)->_pCurrentInteractable());
        EXPECT_EQ(device->_pCharacter(), Crew(0));
    }
    // Leaving: a working player stops, a crew worker keeps working.
    device->transform().SetPosition(kStand + Vector3(0, 0, 20));
    h.Step(2);
    EXPECT_FALSE(player->_pCurrentInteractable());
    // The device counts its end-of-work calls. A player who only passed through must not end the
    // work of the crew member there.
    EXPECT_EQ(device->endedWork, c.playerWorks ? 1 : 0);
    if (c.crewAlreadyWorks) {
        EXPECT_EQ(device->_pCharacter(), Crew(0));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkableDeviceTest,
                         testing::Values(WorkCase{"NoFreeCrew", 0, false, true},
                                         WorkCase{"FreeCrew", 1, false, false},
                                         WorkCase{"WorkedByCrew", 2, true, false}),
                         [](const testing::TestParamInfo<WorkCase>& p) { return std::string(p.param.name); });

TEST_F(InteractableBaseTest, AWorkingPlayerPushingTheStickIsNotPulledToTheStandPoint) {
    StartStanding();
    auto stand = SceneObject::Create("Stand");
    stand->transform().SetPosition(kStand + Vector3(1, 0, 0));
    const Ref<Transform> standPoint(&stand->transform());
    // The walk speed is 0, so a change of position below can only come from the helper. The push
    // is there to mark the player as steering.
    Push({0, 1});
    h.Step();
    const Vector3 before = player->transform().position();
    InteractableHelpers::UpdateCharacterPositionAndRotation(standPoint, Quaternion::identity(), player, 0.1f);
    EXPECT_VECTOR3_NEAR(player->transform().position(), before, 1e-6f);
    Release();
    h.Step();
    InteractableHelpers::UpdateCharacterPositionAndRotation(standPoint, Quaternion::identity(), player, 0.1f);
    // The stand point is 1 unit away along x, and a call with 0.1 s covers half of that. The pull
    // is therefore gradual and does not snap the player to the point.
    EXPECT_VECTOR3_NEAR(player->transform().position(), before + Vector3(0.5f, 0, 0), 1e-4f);
}

}  // namespace
