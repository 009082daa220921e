// The shipped boat's devices and the tutorial object: the first rod as the upgrade the tutorial
// unlocks, where its arrows point, the second rod and the net behind it, each with the animator
// content it plays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hud/LockedUI.h"
#include "game/interact/NetAnimationEvents.h"
#include "game/interact/NetInteractable.h"
#include "game/interact/RodInteractable.h"
#include "game/interact/TriggerInteractables.h"
#include "game/tutorial/FtueController.h"
#include "game/world/Boat.h"
#include "game/world/BoatUpgrade.h"
#include "game/world/GameManager.h"
#include "game/world/LevelData.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/StateAnimator.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/game/content/ContentTestSupport.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::BoxOf;

namespace {

// Holds the upgrades of the running scene, collected once at the start. Tests take live ones to
// check links and visibility, and those of the boat template to check positions, which would shift
// on the rocking boat.
class DevicesContent : public ::testing::Test {
protected:
    void SetUp() override {
        kelmo::test::StartGameScene(h);
        // The `true` takes in inactive objects. Without it the second rod and the net, which start
        // out hidden, would not be found.
        for (const Ref<BoatUpgrade>& u : Scenes::FindAll<BoatUpgrade>(true))
            upgrades.push_back(u);
    }
    /// The live upgrade of that id; from the boat template with `inTemplate` (it does not rock).
    Ref<BoatUpgrade> Upgrade(const std::string& id, bool inTemplate = false) const {
        // The template's upgrades are different objects from the live ones, so a reference taken
        // from one set never equals its counterpart in the other.
        const std::vector<Ref<BoatUpgrade>> all = inTemplate
                                                      ? GameManager::_pLevelData()
                                                            ->_boatTemplate->sceneObject()
                                                            .FindComponentsInChildren<BoatUpgrade>(true)
                                                      : upgrades;
        // An unknown id gives an empty reference, so callers assert the result before they use it.
        for (const Ref<BoatUpgrade>& u : all)
            if (u->_pId() == id)
                return u;
        return {};
    }
    /// The length of the clip of the state `state` in the animator's controller; -1 without one.
    static float ClipLength(const StateAnimator& animator, const std::string& state) {
        // An animator without a controller gives -1 like a missing state does, so a check for a
        // length above 0 fails in both cases.
        if (!animator.controller())
            return -1;
        // All layers are searched in order and the first state of that name wins.
        for (const AnimLayer& layer : animator.controller()->layers())
            for (const AnimState& s : layer.states)
                if (s.name == state)
                    return s.clip.length;
        return -1;
    }

    // Declared before the upgrades, so it outlives the references to them.
    kelmo::test::EngineHarness h;
    std::vector<Ref<BoatUpgrade>> upgrades;
};

TEST_F(DevicesContent, TheFirstRodIsTheTutorialsUpgradeWhereItsArrowsPoint) {
    ASSERT_TRUE(Upgrade("BT_1_ROD_1"));
    EXPECT_TRUE(Upgrade("BT_1_ROD_1")->transform().IsChildOf(GameManager::Existing()->_pBoat()->transform()))
        << "on the boat";
    // From here on the template is used, since the positions below are compared to within a few
    // hundredths.
    const Ref<BoatUpgrade> rod = Upgrade("BT_1_ROD_1", true);
    ASSERT_TRUE(rod);
    // The upper limit is the 10 coins of a fresh save. The lower one makes sure that the rod has
    // to be bought at all.
    EXPECT_GE(rod->_coinRequirements, 1);
    EXPECT_LE(rod->_coinRequirements, 10) << "a fresh player's coins pay it";

    ASSERT_TRUE(rod->_locked && rod->_unlocked);
    // What the player sees before the purchase hangs under `_locked` and the working device under
    // `_unlocked`, so each is searched only in its own half.
    const auto zones = rod->_locked->FindComponentsInChildren<PurchaseInteractable>(true);
    ASSERT_EQ(zones.size(), 1u);
    // BoxOf ignores rotation and scale, so this holds only while the purchase zone has neither.
    const kelmo::test::WorldBox zone = BoxOf(*zones[0]->sceneObject().FindComponent<BoxShape>());
    EXPECT_NEAR(zone.Centre().x, -5.5f, 0.25f);
    EXPECT_NEAR(zone.Centre().z, -5.5f, 0.25f);
    // The centre checks allow a shift of a quarter unit; this one makes sure that the exact spot,
    // at a walker's height, is still inside.
    EXPECT_TRUE(zone.Contains({-5.5f, 2.5f, -5.5f})) << "a walking player stands in it";

    const Ref<LockedUI> panel = rod->_locked->FindComponentInChildren<LockedUI>(true);
    ASSERT_TRUE(panel);
    EXPECT_GE(panel->_resourceSlots.size(), 2u);
    EXPECT_TRUE(panel->_coinSlot);

    const Ref<RodInteractable> device = rod->_unlocked->FindComponentInChildren<RodInteractable>(true);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->_catchInterval, 4.0f);
    ASSERT_TRUE(device->_animator && device->_animator->controller());
    // Strictly above zero, so both a missing "Catch" state, which gives -1, and an empty clip
    // fail.
    EXPECT_GT(ClipLength(*device->_animator, "Catch"), 0.0f);
    ASSERT_TRUE(device->_fishTrans);
    // The fish point lies well outside the boat, whose side is taken to be at x -6.5 in the net
    // test.
    const Vector3 tip = device->_fishTrans->position();
    EXPECT_NEAR(tip.x, -10.85f, 0.01f);
    EXPECT_NEAR(tip.y, 3.0f, 0.01f);
    EXPECT_NEAR(tip.z, -7.15f, 0.01f);
    ASSERT_TRUE(device->_pStandPoint());
    EXPECT_GE(device->_pStandPoint()->position().x, -6.1f) << "a worker can stand there, inside the wall";
}

TEST_F(DevicesContent, TheSecondRodAndTheNetWaitForTheFirstRod) {
    const Ref<BoatUpgrade> first = Upgrade("BT_1_ROD_1");
    ASSERT_TRUE(first);
    for (const char* id : {"BT_1_ROD_2", "BT_1_NET_1"}) {
        SCOPED_TRACE(id);
        const Ref<BoatUpgrade> upgrade = Upgrade(id);
        ASSERT_TRUE(upgrade);
        // Both sides are live objects. A dependency that still pointed into the boat template
        // would fail here, even though its id is the same.
        EXPECT_EQ(upgrade->_dependency, first);
        EXPECT_TRUE(upgrade->_locked && upgrade->_unlocked);
        EXPECT_TRUE(upgrade->_locked->FindComponentInChildren<PurchaseInteractable>(true));
        EXPECT_TRUE(upgrade->_locked->FindComponentInChildren<LockedUI>(true));
        // Asks for the object's own flag, so a hidden parent would not be enough.
        EXPECT_FALSE(upgrade->sceneObject().activeSelf()) << "hidden while the first rod is locked";
    }
    // The loop above has already asserted that both upgrades exist, so they are used here without
    // another check.
    const Ref<RodInteractable> rod =
        Upgrade("BT_1_ROD_2")->_unlocked->FindComponentInChildren<RodInteractable>(true);
    ASSERT_TRUE(rod && rod->_animator && rod->_fishTrans);

    const Ref<NetInteractable> net =
        Upgrade("BT_1_NET_1")->_unlocked->FindComponentInChildren<NetInteractable>(true);
    ASSERT_TRUE(net);
    ASSERT_TRUE(net->_animator && net->_animationEvents && net->_resourcePoint);
    // The addresses are compared because it has to be the very same object, not one of the same
    // name.
    EXPECT_EQ(&net->_animationEvents->sceneObject(), &net->_animator->sceneObject())
        << "the animator's events reach the relay on its object";
    EXPECT_FLOAT_EQ(ClipLength(*net->_animator, "Cast"), 2.0f);
    EXPECT_FLOAT_EQ(ClipLength(*net->_animator, "Haul"), 1.5f);
    EXPECT_GT(net->_numResources, 0);
    EXPECT_FALSE(net->_resourcePool.empty());
    EXPECT_LT(net->_resourcePoint->position().x, -6.5f) << "the haul comes up beside the boat";
}

TEST_F(DevicesContent, TheTutorialPlacesItsArrowUnderAParentAtTheOrigin) {
    // Inactive objects are searched too, so a second tutorial that is merely switched off would
    // also be counted.
    const std::vector<Ref<FtueController>> tutorials = Scenes::FindAll<FtueController>(true);
    ASSERT_EQ(tutorials.size(), 1u);
    const Ref<FtueController> tutorial = tutorials[0];
    ASSERT_TRUE(tutorial->_arrow && tutorial->_playerPointer);
    const Transform* parent = tutorial->_arrow->parent();
    ASSERT_NE(parent, nullptr);
    // With the parent at the origin and unturned, the arrow can be placed by local or world
    // position with the same result, as long as the parent is not scaled either.
    EXPECT_EQ(parent->position(), Vector3(0, 0, 0));
    EXPECT_EQ(parent->rotation(), Quaternion::identity());
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

}  // namespace
