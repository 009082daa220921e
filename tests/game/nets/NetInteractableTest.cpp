// Nets: the cast, gathering and haul loop driven by the net model's clip events, the player's
// dial, the pieces placed around the resource point, banking through flying icons, and a
// working player leaving.

#include "game/interact/NetInteractable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/interact/NetAnimationEvents.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/StateAnimator.h"
#include "platform/content/AssetDatabase.h"
#include "tests/game/gathering/GatheringTestTypes.h"

using namespace platform;
using ENetState = GameDefines::ENetState;
using EResourceType = GameDefines::EResourceType;
using Weight = ResourceSpawner::ResourcePoolItem;

namespace {

/// Reaches the zone's trigger steps as the physics world would.
struct ZoneAccess : Component {
    // Naming the step through ZoneAccess passes the access check, yet the pointer belongs to the
    // base class that declares the step, so it applies to a zone of another type. Calling through
    // it still dispatches a virtual step to the zone's own override.
    static void Enter(Component& zone, Collider& other) { (zone.*&ZoneAccess::OnTriggerEnter)(other); }
    static void Exit(Component& zone, Collider& other) { (zone.*&ZoneAccess::OnTriggerExit)(other); }
};

// Holds one net at a time: each MakeNet call overwrites net, animator and foam, so a test that
// builds several must destroy the old zone itself.
class NetTest : public kelmo::test::GatheringTest {
protected:
    static constexpr const char* kController = "data/anim/NetAnimation";
    // Well away from the origin on purpose: a piece left at the zone's origin would be about 4.47
    // from this point and fail the radius of 1 checked after a haul.
    static constexpr Vector3 kPoint{0, 2, 4};

    void SetUp() override {
        StartGame();
        MakeScreen(8);
        ShowScreen();
    }
    // A logged warning, error or exception fails the test, even when its own checks pass. The
    // count is taken before the base teardown, so whatever that logs is not included.
    void TearDown() override {
        EXPECT_EQ(h.log().Count(LogType::Error) + h.log().Count(LogType::Exception) +
                      h.log().Count(LogType::Warning),
                  0u)
            << h.log().Dump();
        GatheringTest::TearDown();
    }

    /// The shipped net controller, with the cast and haul clips (and their end events) set to
    /// the given lengths; 0 keeps the shipped length.
    static Ref<AnimationController> Controller(float cast = 0, float haul = 0) {
        // The cast gives null for a missing asset or one of another type. The expectation records
        // that but does not stop the helper, so the next branch returns an empty Ref.
        auto* shipped = dynamic_cast<AnimationController*>(AssetDatabase::Current().Load(kController));
        EXPECT_TRUE(shipped && shipped->prepared());
        if (!shipped || (cast == 0 && haul == 0))
            return Ref<AnimationController>(shipped);
        // A copy, so the edits below stay off the loaded asset's own layers, which other tests
        // load again.
        std::vector<AnimLayer> layers = shipped->layers();
        for (AnimState& state : layers[0].states) {
            // States other than the two clips get 0 and are skipped, as is a clip whose argument
            // was left at 0.
            const float length = state.name == "Cast" ? cast : state.name == "Haul" ? haul : 0;
            if (length > 0) {
                state.clip.length = length;
                // The end event has to move with the clip: left at the shipped 2 s, a cast
                // shortened to 0.5 s would end before its event was due. at() throws if a clip
                // carries no event.
                state.clip.events.at(0).time = length;
            }
        }
        // The parameters are carried over unchanged, so the bools the net sets and the tests read
        // still exist in the new controller.
        auto controller = DataAsset::Create<AnimationController>();
        controller->SetContent(shipped->parameters(), layers);
        return controller;
    }

    /// A net zone at the origin whose model runs `controller`.
    void MakeNet(Ref<AnimationController> controller, int pieces, std::vector<Weight> weights,
                 float gatherInterval = 1.0f) {
        auto object = SceneObject::Create("Net");
        object->AddComponent<BoxShape>([](BoxShape& b) { b.SetSize({2, 2, 2}); });
        const Ref<Transform> root(&object->transform());
        auto model = SceneObject::Create("Net Model", root);
        animator = model->AddComponent<StateAnimator>([&](StateAnimator& a) { a.SetController(controller); });
        // On the same object as the animator, which plays the clips whose events drive the net.
        auto events = model->AddComponent<NetAnimationEvents>();
        auto point = SceneObject::Create("Resource Point", root);
        point->transform().SetPosition(kPoint);
        foam = SceneObject::Create("Foam", root);
        net = object->AddComponent<NetInteractable>([&](NetInteractable& n) {
            n._resourcePoint = Ref<Transform>(&point->transform());
            n._numResources = pieces;
            n._resourcePool = std::move(weights);
            n._gatherInterval = gatherInterval;
            n._animator = animator;
            n._animationEvents = events;
            n._foamPfx = foam;
        });
    }

    Ref<Player> Worker() const { return RefCast<Player>(player); }
    void Work() { net->OnCharacterStartWork(player); }
    bool Retrieving() const { return animator->GetBool("IsRetrieve"); }
    // Sums the two types the weight tables use, so a piece of either type counts once.
    int Banked() const { return Amount(EResourceType::WOOD) + Amount(EResourceType::PLASTIC); }

    /// Steps frame by frame until `done` holds; the frames it took, or -1 after `limit`.
    template <class F>
    int FramesUntil(F done, int limit = 600) {
        // The condition is tested before the first step, so 0 means it already held. Callers that
        // assert a result above 0 therefore reject both that and a timeout. The default limit is
        // 10 s at 60 frames a second, and a timeout leaves the scene one step past the last test.
        for (int frame = 0; frame <= limit; ++frame) {
            if (done())
                return frame;
            h.Step();
        }
        return -1;
    }

    Ref<NetInteractable> net;
    Ref<StateAnimator> animator;
    Ref<SceneObject> foam;
};

TEST_F(NetTest, TheDialCoversCastAndGatheringAndResetsAtTheHaulASecondWorkerChangesNothing) {
    MakeNet(Controller(), 2, {{EResourceType::WOOD, 1}}, 10.0f);
    EXPECT_EQ(net->_pState(), ENetState::IDLE);
    EXPECT_EQ(net->_pInteractableType(), GameDefines::EInteractableType::NET);
    Work();
    EXPECT_EQ(net->_pState(), ENetState::CAST);
    EXPECT_TRUE(animator->GetBool("IsWorkingNet"));
    h.Step(60);
    // Counts the frames since work began, including those stepped by hand, so the total can be
    // held against the clip's length.
    int cast = 60;
    EXPECT_FLOAT_EQ(Worker()->_pDialTarget(), 15.0f);
    EXPECT_NEAR(Worker()->_pDialProgress(), 1.0f, 1e-3f);

    auto other = SceneObject::Create("Second Worker")->AddComponent<kelmo::test::TestCrew>();
    net->OnCharacterStartWork(other);
    EXPECT_EQ(net->_pCharacter(), player);
    h.Step();
    ++cast;
    EXPECT_EQ(net->_pState(), ENetState::CAST);
    // A restart would show about 1/60 here instead of 61/60.
    EXPECT_NEAR(Worker()->_pDialProgress(), 61.0f / 60.0f, 1e-3f) << "the dial was not restarted";

    // The shipped cast lasts 2 s: its end event starts the gathering.
    cast += FramesUntil([&] { return net->_pState() == ENetState::GATHERING; });
    EXPECT_NEAR(cast, 120, 1);
    float before = 0;
    // The haul resets the dial in the same frame the state changes, so the last value has to be
    // kept from the frame before. The 12 s are 2 s of cast plus the 10 s gather interval.
    ASSERT_GT(FramesUntil([&] {
                  if (net->_pState() == ENetState::RETRIEVE)
                      return true;
                  before = Worker()->_pDialProgress();
                  return false;
              }),
              0);
    EXPECT_NEAR(before, 12.0f, 0.05f) << "the dial counts the cast and the gathering";
    EXPECT_FLOAT_EQ(Worker()->_pDialProgress(), 0.0f);
    EXPECT_FLOAT_EQ(Worker()->_pDialTarget(), 15.0f);
    EXPECT_TRUE(foam->activeSelf());

    // The shipped haul clip lasts 1.5 s from "IsRetrieve", set after the two pieces' waits.
    EXPECT_NEAR(FramesUntil([&] { return net->_pIsAddingResourceToInventory(); }), 2 + 90, 1);
}

TEST_F(NetTest, AHaulPlacesPiecesAFrameApartAroundThePointBanksThemAndCastsAgain) {
    struct Case {
        std::string name;
        std::vector<Weight> weights;
        int wood;
        int plastic;
    };
    const std::vector<Case> cases = {
        {"wood only", {{EResourceType::WOOD, 1}}, 5, 0},
        {"a weight of 0 is never drawn", {{EResourceType::PLASTIC, 1}, {EResourceType::WOOD, 0}}, 0, 5},
        {"an empty table places nothing", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The inventory outlives each net: the second case starts with the five wood of the first,
        // so amounts are compared as differences.
        const int start = Banked();
        // With 5 s of gathering, a second haul cannot fall into the 90 frames watched below: the
        // new cast starts at frame 30, ends near 60 and gathers until about 360.
        MakeNet(Controller(0.5f, 0.5f), 5, c.weights, 5.0f);
        Work();
        ASSERT_GT(FramesUntil([&] { return net->_pState() == ENetState::RETRIEVE; }), 0);

        // One piece a frame (a 0.01 s wait at 60 frames a second), "IsRetrieve" the frame after.
        const std::size_t placed = c.wood + c.plastic;
        for (std::size_t frame = 0; frame <= 5; ++frame) {
            // The first piece is already there in the frame RETRIEVE is seen, so five pieces give
            // 1, 2, 3, 4, 5, 5. An empty table stays at 0 but still takes all five waits before
            // "IsRetrieve".
            EXPECT_EQ(net->_pResources().size(), std::min(placed, frame + 1)) << frame;
            EXPECT_EQ(Retrieving(), frame == 5) << frame;
            if (frame < 5)
                h.Step();
        }
        int wood = 0;
        for (const Ref<Resource>& piece : net->_pResources()) {
            EXPECT_EQ(piece->_pState(), Resource::EState::NET);
            EXPECT_EQ(piece->transform().parent(), net->_resourcePoint.Get());
            EXPECT_LE(Vector3::Distance(piece->transform().position(), kPoint), 1.0f + 1e-5f);
            // Adds 1 for each wood piece. The total was checked above, so the remainder is
            // plastic.
            wood += piece->_pResourceType() == EResourceType::WOOD;
        }
        EXPECT_EQ(wood, c.wood);

        // The haul's end event banks one piece every 0.1 s; each icon adds one as it lands, and
        // the net casts again after the fifth wait. Frames are counted from the haul's end.
        if (placed > 0) {
            ASSERT_GT(FramesUntil([&] { return net->_pIsAddingResourceToInventory(); }), 0);
            // A copy, because the net empties its own list while banking. A piece counts as gone
            // once its object is inactive.
            const std::vector<Ref<Resource>> pieces = net->_pResources();
            const auto out = [&] {
                return std::count_if(pieces.begin(), pieces.end(),
                                     [](const Ref<Resource>& p) { return !p->sceneObject().activeSelf(); });
            };
            std::vector<int> left;
            std::vector<int> landed;
            int castAt = -1;
            for (int frame = 0; frame < 90; ++frame) {
                // A while, not an if: two pieces leaving in one frame would record that frame
                // twice and break the expected spacing. Landings are recorded the same way.
                while (static_cast<long>(left.size()) < out())
                    left.push_back(frame);
                while (static_cast<int>(landed.size()) < Banked() - start)
                    landed.push_back(frame);
                if (castAt < 0 && net->_pState() == ENetState::CAST)
                    castAt = frame;
                h.Step();
            }
            // The first piece leaves without a wait and the others follow 0.1 s, or 6 frames,
            // apart.
            EXPECT_EQ(left, (std::vector<int>{0, 6, 12, 18, 24}))
                << "each piece back in its pool as its icon leaves";
            ASSERT_EQ(landed.size(), 5u);
            // 1 / 1.5 s is 40 frames. The icons share one flight time, so they land with the same
            // 6-frame spacing they left with.
            EXPECT_GE(landed[0], 40) << "an icon at speed 1.5 flies about 0.67 s";
            for (std::size_t i = 1; i < landed.size(); ++i)
                EXPECT_EQ(landed[i] - landed[i - 1], 6) << i;
            // The fifth wait ends at 24 + 6 = 30, before the first icon lands: the net does not
            // wait for the icons to cast again.
            EXPECT_EQ(castAt, 30);
            EXPECT_TRUE(net->_pResources().empty());
        } else {
            EXPECT_GE(FramesUntil([&] { return net->_pState() == ENetState::CAST; }, 60), 0)
                << "the haul's end casts again";
        }
        EXPECT_FALSE(Retrieving());
        EXPECT_EQ(Banked() - start, c.wood + c.plastic);
        // The old zone must go before the next case builds its own at the same place; the step
        // gives the removal a frame.
        Destroy(Ref<Object>(&net->sceneObject()));
        h.Step();
    }
}

TEST_F(NetTest, APlayerLeavingWithPiecesInTheNetBanksThemAndTheNetGoesIdle) {
    // A haul clip shorter than the banking: its end event comes while the pieces are banked.
    MakeNet(Controller(0.5f, 0.2f), 3, {{EResourceType::WOOD, 1}}, 0.5f);
    // Goes through the trigger, unlike Work(), so that the matching exit below has a worker to
    // release.
    ZoneAccess::Enter(*net, *playerCollider);
    ASSERT_EQ(net->_pCharacter(), player) << "no free crew member: the player works the net";
    ASSERT_GT(FramesUntil([&] { return Retrieving(); }), 0);
    ASSERT_EQ(net->_pResources().size(), 3u);

    // Leaving starts the banking at once, without waiting for the haul's end event.
    ZoneAccess::Exit(*net, *playerCollider);
    EXPECT_FALSE(net->_pCharacter());
    EXPECT_EQ(player->_pCurrentInteractable(), Ref<InteractableBase>());
    EXPECT_TRUE(net->_pIsAddingResourceToInventory());
    EXPECT_EQ(net->_pState(), ENetState::RETRIEVE) << "idle once the pieces are banked";

    // The 0.2 s haul ends at about frame 12 of the 18 that banking takes, so the state passes
    // through CAST although nobody works the net. The flag checked below shows the banking was not
    // cut short.
    const int haulEnd = FramesUntil([&] { return net->_pState() != ENetState::RETRIEVE; });
    EXPECT_EQ(net->_pState(), ENetState::CAST) << "the haul's end casts while the net is in RETRIEVE";
    EXPECT_FALSE(Retrieving());
    EXPECT_TRUE(net->_pIsAddingResourceToInventory());
    // Both counts start at the exit, so their sum is the whole banking time: 3 pieces at 6 frames
    // each.
    const int banked = haulEnd + FramesUntil([&] { return net->_pState() != ENetState::CAST; });
    EXPECT_EQ(net->_pState(), ENetState::IDLE);
    EXPECT_EQ(banked, 18) << "three pieces over 0.3 s";
    EXPECT_TRUE(net->_pResources().empty());
    EXPECT_FALSE(animator->GetBool("IsWorkingNet"));
    EXPECT_FALSE(foam->activeSelf());

    // Three seconds let the last icons land and would expose a cycle still running, since cast and
    // gathering together take only 1 s here.
    h.Step(180);
    EXPECT_EQ(net->_pState(), ENetState::IDLE);
    EXPECT_EQ(animator->CurrentState(0).nameHash, AnimNameHash("Idle"));
    // Exactly 3: the haul's end event arriving during the banking did not bank the pieces twice.
    EXPECT_EQ(Amount(EResourceType::WOOD), 3);
    EXPECT_FLOAT_EQ(Worker()->_pDialProgress(), 0.0f);
}

}  // namespace
