// Crew members on the navigation mesh: roaming, assignment, a saved survivor's landing, and the
// link crossing.

#include <gtest/gtest.h>

#include <utility>

#include <ostream>
#include <string>

#include "game/encounters/SunkenBoat.h"
#include "game/interact/InteractableBase.h"
#include "game/world/AgentLinkMover.h"
#include "game/world/Boat.h"
#include "game/world/CrewCharacter.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using EBehaviour = GameDefines::EBehaviour;

namespace {

// Steps per second of game time, used to turn frame counts into seconds and back.
constexpr int kFramesPerSecond = 60;

/// A device that counts the workers that started on it.
class CountingDevice : public InteractableBase {
    KELMO_OBJECT(CountingDevice, InteractableBase, "Tests.CountingDevice")
public:
    int started = 0;
    void OnCharacterStartWork(Ref<CharacterBase> character) override {
        // The base class does its own part first, so the device behaves like a normal one and the
        // count is purely an addition. A count above 1 would reveal a worker that started twice.
        InteractableBase::OnCharacterStartWork(std::move(character));
        ++started;
    }
};

// A boat whose body carries a 20 × 20 deck (top at y = 0.1) with the navigation mesh.
class CrewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = SceneObject::Create("Boat");
        body = SceneObject::Create("Body", Ref<Transform>(&root->transform()));
        // The deck comes before the NavSurface, so the shape to walk on already exists under the
        // body when the surface is added. The spawn point lies at y 0.1, level with the top of the
        // deck.
        SceneObject::Create("Deck", Ref<Transform>(&body->transform()))
            ->AddComponent<BoxShape>([](BoxShape& b) {
                b.SetSize({20, 0.2f, 20});
            });
        body->AddComponent<NavSurface>();
        spawn = SceneObject::Create("Player Spawn Point", Ref<Transform>(&body->transform()));
        spawn->transform().SetLocalPosition({0, 0.1f, -2});
        boat = root->AddComponent<Boat>([&](Boat& b) {
            b._boatMainTrans = Ref<Transform>(&body->transform());
            b._playerSpawnPoint = Ref<Transform>(&spawn->transform());
        });
    }

    /// A crew member at `position` under `parent`, its agent woken before it.
    static Ref<CrewCharacter> AddCrew(Vector3 position, const Ref<Transform>& parent = {}) {
        auto object = SceneObject::Create("Crew", parent);
        // While the object is inactive its components do not wake. Activating it at the end wakes
        // the agent and then the crew member, with position and walk speed already set. Under an
        // inactive parent both keep waiting until the parent is activated.
        object->SetActive(false);
        object->transform().SetPosition(position);
        object->AddComponent<NavAgent>();
        auto crew = object->AddComponent<CrewCharacter>([](CrewCharacter& c) { c._walkSpeed = 4; });
        object->SetActive(true);
        return crew;
    }

    /// Steps until `done` holds (at most `limit` seconds); the seconds it took, or −1.
    template <class Done>
    float StepUntil(Done done, float limit = 10) {
        const float start = Time::time();
        // The condition is tested before the first step, so one that already holds returns 0
        // without advancing the game. Callers treat a negative result as a timeout, which is why
        // they assert at least 0.
        while (!done()) {
            if (Time::time() - start > limit)
                return -1;
            h.Step();
        }
        return Time::time() - start;
    }

    kelmo::test::EngineHarness h;
    Ref<SceneObject> body;
    Ref<SceneObject> spawn;
    Ref<Boat> boat;
};

TEST_F(CrewTest, ARoamerWaitsOneToThreeSecondsAtEachDestination) {
    auto crew = AddCrew({0, 0.5f, 0});
    EXPECT_EQ(crew->_pBehaviour(), EBehaviour::ROAM);
    EXPECT_FLOAT_EQ(crew->_pAgent()->speed, 4);
    // One leg is a wait followed by a walk. The flag is true during the wait, so its fall marks
    // the departure and its next rise the arrival, which also starts the next leg.
    for (int leg = 0; leg < 3; ++leg) {
        SCOPED_TRACE(leg);
        ASSERT_TRUE(crew->_pIsCalculatingPath());
        const float waited = StepUntil([&] { return !crew->_pIsCalculatingPath(); });
        EXPECT_GE(waited, 1.0f);
        // The upper bound allows two extra frames, 3.033 s in all, because the end of a wait is
        // noticed on a whole step.
        EXPECT_LE(waited, 3.0f + 2.0f / kFramesPerSecond);
        ASSERT_GE(StepUntil([&] { return crew->_pIsCalculatingPath(); }), 0.0f) << "it arrives";
        // Arriving means coming within the stopping distance, not standing exactly on the
        // destination.
        EXPECT_LE(crew->_pAgent()->remainingDistance(), crew->_pAgent()->stoppingDistance);
    }
}

TEST_F(CrewTest, AssigningStopsTheWaitWalksToTheStandPointAndWorksThere) {
    auto crew = AddCrew({-5, 0.5f, -5});
    // Ten frames are a sixth of a second, well below the shortest wait of one second, so the crew
    // member is certainly still waiting when it is assigned.
    h.Step(10);
    ASSERT_TRUE(crew->_pIsCalculatingPath()) << "waiting before its first destination";
    auto deviceObject = SceneObject::Create("Rod");
    auto stand = SceneObject::Create("Stand Point", Ref<Transform>(&deviceObject->transform()));
    // The stand point lies away from the device's own position at the origin, so ending near (5,
    // 5) shows that the crew member walked to the point and not to the device.
    stand->transform().SetPosition({5, 0.1f, 5});
    auto device = deviceObject->AddComponent<CountingDevice>(
        [&](CountingDevice& d) { d._standPoint = Ref<Transform>(&stand->transform()); });

    // The device is set first, because StartWorkInteractable takes no argument and works with the
    // one already set.
    crew->SetInteractable(device);
    crew->StartWorkInteractable();
    EXPECT_EQ(crew->_pBehaviour(), EBehaviour::WALK_TO_INTERACTABLE);
    EXPECT_FALSE(crew->_pIsCalculatingPath());
    ASSERT_GE(StepUntil([&] { return crew->_pBehaviour() == EBehaviour::WORK; }), 0.0f);
    EXPECT_EQ(device->started, 1);
    EXPECT_FALSE(crew->_pAgent()->enabled());
    const Vector3 at = crew->transform().position();
    EXPECT_NEAR(at.x, 5, 0.2f);
    EXPECT_NEAR(at.z, 5, 0.2f);
    // The stopped roaming wait never comes back.
    h.Step(4 * kFramesPerSecond);
    EXPECT_EQ(crew->_pBehaviour(), EBehaviour::WORK);
    EXPECT_EQ(device->started, 1);
}

TEST_F(CrewTest, ASavedSurvivorLandsOnThePlayerSpawnPointAfterThreeQuartersOfASecondThenRoams) {
    auto wreck = SceneObject::Create("Wreck");
    // The wreck stays inactive until the survivor and the SunkenBoat are both in place, so the
    // survivor finds the wreck above it when it wakes and starts on it instead of roaming.
    wreck->SetActive(false);
    wreck->transform().SetPosition({30, 0, 0});
    auto survivor = AddCrew({30, 1, 0}, Ref<Transform>(&wreck->transform()));
    wreck->AddComponent<SunkenBoat>();
    wreck->SetActive(true);
    EXPECT_EQ(survivor->_pBehaviour(), EBehaviour::ON_SUNKEN_BOAT);
    h.Step();

    survivor->SwitchBehaviour(EBehaviour::RETURN_TO_BOAT, {boat});
    // The survivor moves under the boat's body at once, before the flight has advanced, so it
    // travels along with the rocking deck.
    EXPECT_EQ(survivor->transform().parent(), &body->transform());
    // Three quarters of a second are 45 frames. After 43 the survivor is still on its way, and
    // after 45 it has landed and roams.
    h.Step(45 - 2);
    EXPECT_EQ(survivor->_pBehaviour(), EBehaviour::RETURN_TO_BOAT);
    h.Step(2);
    EXPECT_EQ(survivor->_pBehaviour(), EBehaviour::ROAM);
    const Vector3 landed = survivor->transform().position();
    const Vector3 point = spawn->transform().position();
    // The landing spot can be compared this closely because a roamer waits at least a second
    // before its first walk. The height gets more room, since the agent settles on the mesh.
    EXPECT_NEAR(landed.x, point.x, 1e-3f);
    EXPECT_NEAR(landed.z, point.z, 1e-3f);
    EXPECT_NEAR(landed.y, point.y, 0.1f) << "then placed on the mesh";
    EXPECT_TRUE(survivor->_pAgent()->enabled());
    EXPECT_TRUE(survivor->_pAgent()->isOnMesh()) << "placed on the boat's mesh";
}

// Two decks one unit apart along x, a link across the gap, and a crew member on deck A that is
// sent across.
struct LinkCase {
    AgentLinkMover::EOffMeshLinkMoveMethod method;
    const char* name;
    float minSeconds;
    float maxSeconds;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class LinkCrossingTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkCrossingTest, TheCrossingTakesItsTimeAndEndsOnTheLinksEnd) {
    const LinkCase& c = GetParam();
    kelmo::test::EngineHarness h;
    auto boat = SceneObject::Create("Boat");
    // Each deck is 4 units long, so they cover x -4.5 to -0.5 and 0.5 to 4.5. The link spans the
    // gap between those edges at the height of the deck tops.
    for (float x : {-2.5f, 2.5f}) {
        auto deck = SceneObject::Create("Deck", Ref<Transform>(&boat->transform()));
        deck->transform().SetPosition({x, 0, 0});
        deck->AddComponent<BoxShape>([](BoxShape& b) { b.SetSize({4, 0.2f, 3}); });
    }
    boat->AddComponent<NavSurface>();
    SceneObject::Create("Gangway", Ref<Transform>(&boat->transform()))->AddComponent<NavLink>([](NavLink& l) {
        l.startPoint = {-0.5f, 0.1f, 0};
        l.endPoint = {0.5f, 0.1f, 0};
    });
    auto crew = SceneObject::Create("Crew");
    crew->transform().SetPosition({-3, 0.5f, 0});
    auto agent = crew->AddComponent<NavAgent>([](NavAgent& a) { a.speed = 2; });
    crew->AddComponent<AgentLinkMover>([&](AgentLinkMover& m) { m._method = c.method; });
    h.Step();
    // The mover has switched off the agent's own crossing. With both active, two parts would move
    // the agent over the same link.
    EXPECT_FALSE(agent->autoCrossLinks);
    ASSERT_TRUE(agent->GoTo({3, 0.1f, 0}));

    int frames = 0;
    while (!agent->isOnLink() && frames++ < 600)
        h.Step();
    ASSERT_TRUE(agent->isOnLink());
    // Kept before the crossing starts, because the agent has no current link once it has left this
    // one.
    const Vector3 end = agent->currentLink().end;
    int onLink = 0;
    Vector3 last;
    while (agent->isOnLink() && onLink < 600) {
        // Recorded before each step, so at the end it holds the position from which the agent left
        // the link. Reading it after the step would include the first move along the far deck.
        last = crew->transform().position();
        h.Step();
        ++onLink;
    }
    const float seconds = static_cast<float>(onLink) / kFramesPerSecond;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    // A teleport covers the gap within a single step, so its last recorded position is still the
    // near side and the distance would mean nothing.
    if (c.method != AgentLinkMover::EOffMeshLinkMoveMethod::TELEPORT) {
        EXPECT_LT(Vector3::Distance(last, end), 0.05f) << "the crossing itself reached the link's end";
    }
    // The crossing must give control back to the agent, which then walks the remaining 2.5 units
    // along the path it already had.
    for (int walk = 0; agent->hasPath() && walk < 600; ++walk)
        h.Step();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(crew->transform().position().x, 3, 0.1f);
}

// A teleport may take one frame at most. A jump takes 0.6 s, which is 36 frames, with up to three
// more allowed. At normal speed the gap of 1 unit takes about 0.5 s at speed 2, inside the range
// of 0.3 to 1 s.
INSTANTIATE_TEST_SUITE_P(
    Methods, LinkCrossingTest,
    ::testing::Values(LinkCase{AgentLinkMover::EOffMeshLinkMoveMethod::TELEPORT, "Teleport", 0, 1.0f / 60},
                      LinkCase{AgentLinkMover::EOffMeshLinkMoveMethod::JUMP, "Jump", 0.6f, 0.6f + 3.0f / 60},
                      LinkCase{AgentLinkMover::EOffMeshLinkMoveMethod::NORMAL_SPEED, "Walk", 0.3f, 1.0f}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
