// The first-time tutorial on a small scene: the gathering run and its save, the rod stage's
// price and its unlock, resuming a saved stage, the arrow at a rod and the off-screen pointer.

#include "game/tutorial/FtueController.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/interact/InteractableBase.h"
#include "game/world/BoatUpgrade.h"
#include "platform/math/Quaternion.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/game/gathering/GatheringTestTypes.h"

using namespace platform;
using EStage = FtueController::EStage;
using EResourceType = GameDefines::EResourceType;
using EBehaviour = GameDefines::EBehaviour;
using EInteractableType = GameDefines::EInteractableType;
using Facade = VeskaEngine::SaveData::SaveDataFacade;
using Price = std::vector<InventoryController::Resource>;

namespace {

constexpr int kFramesPerSecond = 60;
// Local to the arrow's parent. That parent is never moved from the origin, so the pointer test can
// also use it as a world position.
const Vector3 kFishArrow{-10.85f, 4.3f, -7.15f};

// A test fills holding, if it needs any, before it calls StartTutorial, which reads it while the
// game starts.
class FtueTest : public kelmo::test::GatheringTest {
protected:
    /// The game under a main camera behind the boat looking along +z; the rod upgrade (unless
    /// `withRod` is false, priced `rodPrice` and `rodCoins`), another upgrade with an id and one
    /// without; then the tutorial, with "fc_s" = `savedStage` when given.
    void StartTutorial(std::optional<int> savedStage, bool withRod = true,
                       Price rodPrice = {{EResourceType::WOOD, 20}}, double rodCoins = 5) {
        // Written before the game starts, so the tutorial finds its stage when it is made. Without
        // a value the key stays absent, which is a fresh save.
        if (savedStage)
            Facade::SetInt("fc_s", *savedStage);
        StartGame({{5, 0}}, [&] {
            for (const auto& [type, amount] : holding)
                InventoryController::AddInventory(type, amount);
        });
        // The selling stage calls a merchant, so the template must be there before the tutorial
        // runs.
        level->_merchant = MakeTemplate<kelmo::test::TestMerchant>("Merchant");
        auto cameraObject = SceneObject::Create("Camera");
        // The tag marks this as the main camera, the one the off-screen check needs.
        cameraObject->SetTag("Main");
        cameraObject->transform().SetPosition({0, 10, -50});
        camera = cameraObject->AddComponent<Camera>();
        // A fixed aspect keeps what is in view independent of the window running the tests.
        camera->SetAspect(1.0f);
        // Without a rod the Ref stays empty, so such a test must not reach through it.
        if (withRod)
            rod = MakeUpgrade("BT_1_ROD_1", std::move(rodPrice), rodCoins);
        // An upgrade for a net, not a net zone. Its id is what separates it from the plain one,
        // which the gathering stage leaves visible.
        net = MakeUpgrade("BT_1_NET_1", {{EResourceType::WOOD, 3}}, 0);
        plain = MakeUpgrade("", {}, 0);

        // The arrow has a parent of its own, and the tests compare its local position.
        auto arrowParent = SceneObject::Create("Ftue");
        arrow = SceneObject::Create("Arrow", Ref<Transform>(&arrowParent->transform()));
        pointer = SceneObject::Create("Pointer");
        tutorial = SceneObject::Create("Tutorial")->AddComponent<FtueController>([&](FtueController& f) {
            f._arrow = Ref<Transform>(&arrow->transform());
            f._playerPointer = Ref<Transform>(&pointer->transform());
        });
        // Runs the tutorial's first frame, so tests start with the stage's arrow and upgrades
        // already set.
        h.Step();
    }

    Ref<BoatUpgrade> MakeUpgrade(const std::string& id, Price price, double coins) {
        return SceneObject::Create("Upgrade " + id)->AddComponent<BoatUpgrade>([&](BoatUpgrade& u) {
            u._id = id;
            u._resourceRequirements._resources = std::move(price);
            u._coinRequirements = coins;
        });
    }

    // -1 is no stage's number, so it means that nothing has been saved.
    static int SavedStage() { return Prefs::GetInt("fc_s", -1); }
    bool ArrowAt(Vector3 local) const {
        // A hidden arrow fails even when it stands at the right place.
        return arrow->activeSelf() && arrow->transform().localPosition() == local;
    }
    // Adding 0.5 before the cast rounds to the nearest frame; a product that came out just under
    // 54 would otherwise lose one.
    void Seconds(float seconds) { h.Step(static_cast<int>(seconds * kFramesPerSecond + 0.5f)); }

    std::vector<std::pair<EResourceType, int>> holding;
    Ref<Camera> camera;
    Ref<BoatUpgrade> rod, net, plain;
    Ref<SceneObject> arrow, pointer;
    Ref<FtueController> tutorial;
};

TEST_F(FtueTest, AFreshSaveGathersDivingCollectingBoardingAndBankingThenSavesTheRodStageASecondLater) {
    StartTutorial(std::nullopt);
    MakeStack();
    auto marked = Piece(EResourceType::WOOD, Resource::EState::DEBRIS, {0, 0, 10});
    auto mark = SceneObject::Create("Mark", Ref<Transform>(&marked->transform()));
    marked->_ftueArrow = mark;
    // Off at first, so the later check can only pass if the tutorial turned it on.
    marked->ToggleFtueArrow(false);
    EXPECT_EQ(FtueController::_pStage(), EStage::GATHER_RESOURCES);
    // The first arrow shows where to go on the boat; diving hides it and hands over to the arrows
    // on the debris.
    EXPECT_TRUE(ArrowAt({6, 4.3f, -1}));
    EXPECT_FALSE(rod->sceneObject().activeSelf());
    EXPECT_FALSE(net->sceneObject().activeSelf());
    EXPECT_TRUE(plain->sceneObject().activeSelf()) << "an upgrade without an id stays";

    player->SwitchBehaviour(EBehaviour::DIVE);
    h.Step();
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(mark->activeSelf()) << "debris in the sea shows its arrow";

    player->SwitchBehaviour(EBehaviour::SWIM);
    // Collecting the piece removes its arrow and brings the boat's arrow back at another place,
    // until the player boards.
    Touch(marked);
    h.Step();
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_TRUE(ArrowAt({0, 4.3f, -9.5f}));

    player->SwitchBehaviour(EBehaviour::BOARD);
    h.Step();
    EXPECT_FALSE(arrow->activeSelf());
    // Banking takes a varying number of frames, so the loop gives it up to 2 s. The assertion
    // after it tells an empty stack from a timeout.
    for (int frame = 0; frame < 2 * kFramesPerSecond && DebrisStack::NumItemsInStack() != 0; ++frame)
        h.Step();
    ASSERT_EQ(DebrisStack::NumItemsInStack(), 0);
    // 54 frames here and 12 more below put the save between 0.9 s and 1.1 s after the stack is
    // empty.
    Seconds(0.9f);
    EXPECT_EQ(SavedStage(), -1) << "a second after banking, not before";
    Seconds(0.2f);
    EXPECT_EQ(FtueController::_pStage(), EStage::UNLOCK_ROD);
    EXPECT_EQ(SavedStage(), 1);
    EXPECT_TRUE(rod->sceneObject().activeSelf());
    EXPECT_FALSE(net->sceneObject().activeSelf()) << "shown, then hidden again by the rod stage";
}

TEST_F(FtueTest, TheRodCostsWhatThePlayerHoldsAndTheStageWaitsForItsUnlock) {
    // Differs from the rod's set price of 20 wood in both amount and kinds, so the new price can
    // only come from the inventory.
    holding = {{EResourceType::WOOD, 5}, {EResourceType::PLASTIC, 2}};
    StartTutorial(1);
    EXPECT_TRUE(ArrowAt({-5.5f, 4.3f, -5.5f}));
    EXPECT_FALSE(net->sceneObject().activeSelf());
    const Price& price = rod->GetRemainingResources()->_resources;
    // Stops here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(price.size(), 2u);
    EXPECT_EQ(price[0]._type, EResourceType::WOOD);
    EXPECT_EQ(price[0]._amount, 5);
    EXPECT_EQ(price[1]._type, EResourceType::PLASTIC);
    EXPECT_EQ(price[1]._amount, 2);

    // Three seconds is well past the one-second delay of the gathering stage: this stage does not
    // move on by time.
    Seconds(3);
    EXPECT_EQ(FtueController::_pStage(), EStage::UNLOCK_ROD);
    // Raised directly, without paying, so the test covers only the tutorial's reaction.
    rod->_OnUnlocked.Raise();
    h.Step();
    EXPECT_EQ(FtueController::_pStage(), EStage::FISH);
    EXPECT_EQ(SavedStage(), 2);
    EXPECT_TRUE(ArrowAt(kFishArrow));
    EXPECT_TRUE(rod->sceneObject().activeSelf());
    EXPECT_TRUE(rod->_OnUnlocked.empty()) << "unsubscribed";
}

// Rod stages that do not wait for an unlock.
struct RodCase {
    // Also the ending of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool withRod;
    Price rodPrice;
    double rodCoins;
    // What the player holds when the stage starts, and so what the rod would be priced at.
    std::vector<std::pair<EResourceType, int>> holding;
    EStage expected;
};

// Lets the test framework print the case by its name in place of its raw bytes.
void PrintTo(const RodCase& c, std::ostream* out) {
    *out << c.name;
}

class FtueRodTest : public FtueTest, public testing::WithParamInterface<RodCase> {};

TEST_P(FtueRodTest, TheStageMovesOnAtOnce) {
    const RodCase& c = GetParam();
    holding = c.holding;
    StartTutorial(1, c.withRod, c.rodPrice, c.rodCoins);
    // One frame has run since the tutorial was made, so the stage did not wait for an unlock.
    EXPECT_EQ(FtueController::_pStage(), c.expected);
    EXPECT_EQ(SavedStage(), static_cast<int>(c.expected));
    // With no rod to unlock, the tutorial logs one warning, completes, and leaves the other
    // upgrades visible and both markers off.
    if (!c.withRod) {
        EXPECT_EQ(h.log().Count(LogType::Warning), 1u) << h.log().Dump();
        EXPECT_FALSE(arrow->activeSelf());
        EXPECT_FALSE(pointer->activeSelf());
        EXPECT_TRUE(net->sceneObject().activeSelf());
    } else if (c.rodCoins <= 0 && !c.holding.empty()) {
        // Re-pricing would have put the 5 wood the player holds here. The condition picks the paid
        // case: "RepricedAtNothing" also costs no coins, but its player holds nothing.
        EXPECT_EQ(rod->GetRemainingResources()->_resources[0]._amount, 0) << "a paid rod is not re-priced";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rod, FtueRodTest,
    testing::Values(
        // Paid in full in an earlier run: it loads unlocked and never raises its unlock.
        RodCase{"PaidInAnEarlierRun",
                true,
                {{EResourceType::WOOD, 0}},
                0,
                {{EResourceType::WOOD, 5}},
                EStage::FISH},
        RodCase{"RepricedAtNothing", true, {{EResourceType::WOOD, 3}}, 0, {}, EStage::FISH},
        RodCase{"NoRodUpgrade", false, {}, 0, {{EResourceType::WOOD, 5}}, EStage::COMPLETE}),
    [](const testing::TestParamInfo<RodCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A saved stage resumes where it stands.
struct ResumeCase {
    const char* name;
    int saved;
    bool arrowShown;
    // Empty when the arrow is hidden; its position is then not checked.
    std::optional<Vector3> arrowAt;
    bool othersHidden;  // every upgrade but the rod
    bool merchantCalled;
};

void PrintTo(const ResumeCase& c, std::ostream* out) {
    *out << c.name;
}

class FtueResumeTest : public FtueTest, public testing::WithParamInterface<ResumeCase> {};

TEST_P(FtueResumeTest, TheSavedStageResumes) {
    const ResumeCase& c = GetParam();
    // The number is the stage's own: 2 is fishing, 3 selling and 4 complete.
    StartTutorial(c.saved);
    if (c.saved == 4) {
        // Checked before the extra step below, so a finished tutorial is inactive from its first
        // frame.
        EXPECT_FALSE(FtueController::_pIsActive()) << "random encounters are allowed from the start";
    }
    h.Step();
    EXPECT_EQ(FtueController::_pStage(), static_cast<EStage>(c.saved));
    EXPECT_EQ(arrow->activeSelf(), c.arrowShown);
    if (c.arrowAt) {
        EXPECT_EQ(arrow->transform().localPosition(), *c.arrowAt);
    }
    EXPECT_FALSE(pointer->activeSelf()) << "the arrow is in view";
    EXPECT_TRUE(rod->sceneObject().activeSelf());
    EXPECT_EQ(!net->sceneObject().activeSelf(), c.othersHidden);
    // Fishing hides even the upgrade without an id, which the gathering stage leaves visible.
    EXPECT_EQ(!plain->sceneObject().activeSelf(), c.othersHidden);
    // The cast gives an empty Ref both for no encounter and for one of another kind, so only a
    // merchant counts.
    EXPECT_EQ(static_cast<bool>(RefCast<Merchant>(manager->_pCurrentEncounter())), c.merchantCalled);
}

INSTANTIATE_TEST_SUITE_P(Resume, FtueResumeTest,
                         testing::Values(ResumeCase{"Fishing", 2, true, kFishArrow, true, false},
                                         ResumeCase{"Selling", 3, false, std::nullopt, false, true},
                                         ResumeCase{"Complete", 4, false, std::nullopt, false, false}),
                         [](const testing::TestParamInfo<ResumeCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST_F(FtueTest, FishingHidesTheArrowAtARodAndACaughtFishMovesOnToSelling) {
    StartTutorial(2);
    auto device = SceneObject::Create("Rod Zone")->AddComponent<InteractableBase>();
    struct Step {
        EInteractableType at;  // NONE: no device
        bool arrowShown;
    };
    // The steps run in order on one scene: the arrow hides at the rod, comes back when the player
    // leaves, stays for a device of another type and hides again.
    for (Step s : {Step{EInteractableType::ROD, false}, Step{EInteractableType::NONE, true},
                   Step{EInteractableType::NET, true}, Step{EInteractableType::ROD, false}}) {
        device->_pInteractableType(s.at);
        // NONE detaches the player from any device; the type set on the unused device then has no
        // effect.
        player->SetInteractable(s.at == EInteractableType::NONE ? Ref<InteractableBase>() : device);
        h.Step();
        EXPECT_EQ(arrow->activeSelf(), s.arrowShown) << static_cast<int>(s.at);
    }
    // Put straight into the inventory: the stage watches for a fish held, and no rod has to be
    // worked.
    InventoryController::AddFish(GameDefines::EFishType::TUNA, 1);
    h.Step();
    EXPECT_EQ(FtueController::_pStage(), EStage::SELL_FISH);
    EXPECT_EQ(SavedStage(), 3);
    EXPECT_TRUE(net->sceneObject().activeSelf());
}

TEST_F(FtueTest, ThePointerShowsOnlyWhileTheArrowIsShownAndOutOfViewAndTurnsTowardsIt) {
    StartTutorial(2);
    // Off the origin and raised, so a direction taken from the origin or keeping its height would
    // not match below.
    player->transform().SetPosition({2, 1.5f, 3});
    struct Case {
        const char* name;
        float cameraYaw;
        bool atRod;
        bool pointerShown;
    };
    // The cases share one scene, so the last one also proves that a pointer shown earlier goes
    // away again.
    const Case cases[] = {
        {"in view", 0, false, false},
        {"behind the camera", 180, false, true},
        {"arrow hidden at the rod", 180, true, false},
        {"in view again", 0, false, false},
    };
    auto device = SceneObject::Create("Rod Zone")->AddComponent<InteractableBase>();
    device->_pInteractableType(EInteractableType::ROD);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The camera stands at z = -50 and the arrow near z = -7: ahead at yaw 0, behind at 180.
        camera->transform().SetRotation(Quaternion::Euler(0, c.cameraYaw, 0));
        player->SetInteractable(c.atRod ? device : Ref<InteractableBase>());
        // Two frames, which leaves room for a pointer that follows the arrow's state of the frame
        // before.
        h.Step(2);
        EXPECT_EQ(pointer->activeSelf(), c.pointerShown);
        // A hidden pointer's position and direction are not checked.
        if (!c.pointerShown)
            continue;
        EXPECT_EQ(pointer->transform().position(), player->transform().position());
        // Fish arrow less player is (-12.85, 2.8, -10.15). Dropping the height gives (-12.85, 0,
        // -10.15), about 16.4 long, so the pointer faces roughly (-0.78, 0, -0.62).
        const Vector3 towards = Vector3::Scale(kFishArrow - player->transform().position(), {1, 0, 1});
        EXPECT_EQ(pointer->transform().forward(), towards.normalized()) << "level, towards the arrow";
    }
}

}  // namespace
