/*
 * Drives the shared character behaviour through a TestPlayer, frame by frame: announcing behaviour
 * switches, diving, and tweening the weights of animator layers. MakeCharacter supplies a
 * character with a small three-layer animator, and MakeSplashes a registry whose pooled splashes
 * the dive draws on. A dive is a routine, so it advances only while the harness steps, and a test
 * reads position, splashes and layer weights after a chosen number of frames. The registry and the
 * animator are both optional for a dive, and one test leaves them out.
 */
#include "game/world/CharacterBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/AnimationController.h"
#include "platform/anim/StateAnimator.h"
#include "tests/game/world/GameWorldTestTypes.h"

using namespace platform;
using kelmo::test::TestPlayer;
using EBehaviour = GameDefines::EBehaviour;

namespace {

class CharacterBaseTest : public kelmo::test::GameWorldTest {
protected:
    /// A character with an animator of three layers (base, walking, swimming at weight 0) and the
    /// "Dive" trigger.
    Ref<TestPlayer> MakeCharacter(Vector3 at) {
        // The animator needs content before it wakes, so the controller is filled first and handed
        // over in the callback that configures the component. Each layer gets a single "Idle"
        // state.
        auto controller = DataAsset::Create<AnimationController>();
        std::vector<AnimLayer> layers(3);
        for (std::size_t i = 0; i < layers.size(); ++i) {
            layers[i].name = "Layer " + std::to_string(i);
            layers[i].states.resize(1);
            layers[i].states[0].name = "Idle";
        }
        // The swimming layer starts at 0 and the walking layer keeps its default weight, so the
        // change a dive makes to each of them can be seen.
        layers[2].weight = 0.0f;
        AnimParameter dive;
        dive.name = "Dive";
        dive.kind = AnimParameterKind::Trigger;
        controller->SetContent({dive}, layers);
        auto object = SceneObject::Create("Character");
        object->transform().SetPosition(at);
        auto animator =
            object->AddComponent<StateAnimator>([&](StateAnimator& a) { a.SetController(controller); });
        return object->AddComponent<TestPlayer>([&](TestPlayer& p) { p._animator = animator; });
    }

    /// The registry with a splash pool of four.
    Ref<PrefabPool> MakeSplashes() {
        auto splashes = MakePieces("Splash", 4);
        SceneObject::Create("Pools")->AddComponent<ObjectPool>(
            [&](ObjectPool& r) { r._splashPfxPool = splashes; });
        return splashes;
    }
    static std::vector<Vector3> SplashesOut(const Ref<PrefabPool>& pool) {
        std::vector<Vector3> out;
        // The pool keeps its pieces as children, and a piece in use is an active child. Inactive
        // children are waiting in the pool and are skipped.
        for (std::size_t i = 0; i < pool->sceneObject().childCount(); ++i) {
            SceneObject& splash = pool->sceneObject().GetChild(i);
            if (splash.activeSelf())
                out.push_back(splash.transform().position());
        }
        return out;
    }
};

TEST_F(CharacterBaseTest, EverySwitchIsAnnouncedAlsoToTheBehaviourAlreadyHeld) {
    auto character = MakeCharacter({});
    std::vector<EBehaviour> heard;
    character->_OnBehaviourChanged.Subscribe(
        Delegate<void(EBehaviour)>::Keyed(1, [&](EBehaviour b) { heard.push_back(b); }));
    character->SwitchBehaviour(EBehaviour::WALK_BOAT);
    // The repeated switch must be heard as well: three calls give three entries, although the
    // behaviour changed just twice.
    character->SwitchBehaviour(EBehaviour::WALK_BOAT);
    character->SwitchBehaviour(EBehaviour::SWIM, {Ref<Transform>(&character->transform())});
    EXPECT_EQ(heard,
              (std::vector<EBehaviour>{EBehaviour::WALK_BOAT, EBehaviour::WALK_BOAT, EBehaviour::SWIM}));
    EXPECT_EQ(character->_pBehaviour(), EBehaviour::SWIM);
}

TEST_F(CharacterBaseTest, ADivePlaysOneSplashWhereItCrossesTheWaterLineAndNoneAboveIt) {
    struct Case {
        const char* name;
        Vector3 from, to;
        std::size_t splashes;
    };
    // The first dive drops from 10 to 7 and stays dry. The third starts at height 0, exactly on
    // the line, and still counts as a crossing.
    const Case cases[] = {
        {"ends above the water", {0, 10, 0}, {0, 7, 8}, 0},
        {"crosses the water line", {3, 1, 0}, {3, -3, 8}, 1},
        {"starts on the water line", {0, 0, 0}, {0, -4, 8}, 1},
    };
    auto splashes = MakeSplashes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the splash of the previous case, which would otherwise be counted again in
        // this one.
        splashes->DestroyAllInstances();
        auto character = MakeCharacter(c.from);
        int completed = 0;
        character->StartRoutine(character->Dive(c.to, Delegate<void()>::Keyed(
                                                          1, [&] { ++completed; }, Ref<Object>(character))));
        // The dive lasts about three quarters of a second, which is 45 frames. It must still be
        // running after 44 and be complete, exactly on its target, after 46.
        h.Step(44);
        EXPECT_EQ(completed, 0);
        h.Step(2);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(character->_pPosition(), c.to);
        const auto out = SplashesOut(splashes);
        ASSERT_EQ(out.size(), c.splashes);
        for (const Vector3& at : out) {
            // Each dive keeps its x from start to end, so the splash must have that x too. Its
            // height is fixed just above the water, not taken from the character.
            EXPECT_EQ(at.x, c.from.x);
            EXPECT_FLOAT_EQ(at.y, GameDefines::WATER_LEVEL + 0.2f);
        }
        // Walking off, swimming on, at once.
        EXPECT_EQ(character->_pAnimator()->LayerWeight(GameDefines::ANIMATOR_LOCOMOTION_LAYER), 0.0f);
        EXPECT_EQ(character->_pAnimator()->LayerWeight(GameDefines::ANIMATOR_SWIM_LAYER), 1.0f);
        // The step after Destroy lets the removal take effect before the next case creates its own
        // character.
        Destroy(Ref<Object>(&character->sceneObject()));
        h.Step();
    }
}

TEST_F(CharacterBaseTest, ADiveWithoutARegistryOrAnAnimatorStillLandsAndCompletes) {
    // With no pool to take a splash from and no animator to trigger, the dive has to skip both
    // steps without logging an error and still call its completion once.
    auto character = SceneObject::Create("Character")->AddComponent<TestPlayer>();
    int completed = 0;
    character->StartRoutine(character->Dive({0, -4, 8}, Delegate<void()>::Keyed(1, [&] { ++completed; })));
    h.Step(46);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(character->_pPosition(), Vector3(0, -4, 8));
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

TEST_F(CharacterBaseTest, LayerWeightTweensEaseFromTheCurrentWeightAndAZeroDurationSetsItAtTheNextStep) {
    auto character = MakeCharacter({});
    auto animator = character->_pAnimator();
    // Even with a duration of 0 the weight changes in the next step and not inside the call, so a
    // caller cannot read the new weight straight away.
    character->TweenAnimatorLayerWeight(GameDefines::ANIMATOR_SWIM_LAYER, 1, 0.0f);
    EXPECT_EQ(animator->LayerWeight(GameDefines::ANIMATOR_SWIM_LAYER), 0.0f);
    h.Step();
    EXPECT_EQ(animator->LayerWeight(GameDefines::ANIMATOR_SWIM_LAYER), 1.0f);

    character->TweenAnimatorLayerWeight(GameDefines::ANIMATOR_LOCOMOTION_LAYER, 0, 0.5f);
    // Half of the 30 frames. The weight is merely bounded here because the tween is eased and need
    // not pass any particular value at its middle.
    h.Step(15);
    const float halfway = animator->LayerWeight(GameDefines::ANIMATOR_LOCOMOTION_LAYER);
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    h.Step(15);
    EXPECT_EQ(animator->LayerWeight(GameDefines::ANIMATOR_LOCOMOTION_LAYER), 0.0f);
}

}  // namespace
