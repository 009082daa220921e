/*
 * Tests a component that moves its transform toward a target, with a separate rule for each
 * position and angle coordinate. The rules are first tried as plain functions through
 * SmoothedTransformTestAccess. The scene tests then build a target and a follower, step the
 * harness frame by frame, and check in which kind of step the follower moves and by how much.
 * Expected values derive from the target placed in SetUp. The last test fixes the names and order
 * of the reflected fields.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/transform/SmoothedTransform.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;
using Type = SmoothedTransform::ESmoothingType;
using Spec = SmoothedTransform::SmoothingSpec;
using VeskaEngine::EUpdateType;

// Gives the tests direct access to the smoothing functions and designer fields, so they can choose
// a time step and configure a component without loading a scene.
struct SmoothedTransformTestAccess {
    static float Linear(float current, float target, Type type, float param, float dt) {
        return SmoothedTransform::SmoothLinear(current, target, type, param, dt);
    }
    static float Angular(float current, float target, Type type, float param, float dt) {
        return SmoothedTransform::SmoothAngular(current, target, type, param, dt);
    }
    // What a scene file sets.
    static void Design(SmoothedTransform& s, EUpdateType update, std::array<Spec, 3> pos,
                       std::array<Spec, 3> rot) {
        s._updateType = update;
        s._smoothingSpecPosX = pos[0];
        s._smoothingSpecPosY = pos[1];
        s._smoothingSpecPosZ = pos[2];
        s._smoothingSpecRotX = rot[0];
        s._smoothingSpecRotY = rot[1];
        s._smoothingSpecRotZ = rot[2];
    }
};

namespace {

using Access = SmoothedTransformTestAccess;

TEST(SmoothedTransform, LinearRulesCoverTheirShareOfTheDistance) {
    struct Case {
        Type type;
        float param;
        float dt;
        float expected;
    };
    // The distance is 10. EXP covers the share param whatever the time step: 5 after 0.1 s and
    // after 3 s. LAMBDA reads param as a half-life: 1 - 0.5^(1.0 / 0.5) = 0.75 gives 7.5, and zero
    // or less jumps to the target. IGNORE and a value outside the listed types keep the current
    // value.
    const Case cases[] = {
        {Type::EXP, 1.0f, 0.1f, 10.0f},
        {Type::EXP, 0.0f, 0.1f, 0.0f},
        {Type::EXP, 0.5f, 0.1f, 5.0f},
        {Type::EXP, 0.5f, 3.0f, 5.0f},
        {Type::LAMBDA, 0.5f, 0.5f, 5.0f},
        {Type::LAMBDA, 0.5f, 1.0f, 7.5f},
        {Type::LAMBDA, 0.0f, 0.01f, 10.0f},
        {Type::LAMBDA, -1.0f, 0.01f, 10.0f},
        {Type::NO_SMOOTH, 0.3f, 0.1f, 10.0f},
        {Type::IGNORE, 0.3f, 0.1f, 0.0f},
        {static_cast<Type>(7), 1.0f, 0.1f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Access::Linear(0.0f, 10.0f, c.type, c.param, c.dt), c.expected, 1e-5f)
            << static_cast<int>(c.type) << " " << c.param << " " << c.dt;
    }
}

TEST(SmoothedTransform, AnglesTakeTheShorterArcAndAHalfTurnIsNotWrapped) {
    // The current angle is first shifted by full turns to lie within half a turn of the target,
    // then smoothed linearly: 350 becomes -10, and halfway from there to 10 is 0.
    EXPECT_FLOAT_EQ(Access::Angular(350, 10, Type::NO_SMOOTH, 0, 0.1f), 10.0f);
    EXPECT_FLOAT_EQ(Access::Angular(350, 10, Type::EXP, 0.5f, 0.1f), 0.0f);
    // Even IGNORE returns the shifted angle, -10 for 350: the same direction under another number.
    EXPECT_FLOAT_EQ(Access::Angular(350, 10, Type::IGNORE, 0, 0.1f), -10.0f);
    EXPECT_FLOAT_EQ(Access::Angular(10, 350, Type::EXP, 0.5f, 0.1f), 360.0f);
    // More than one turn is taken off when needed: 730 - 2 * 360 = 10.
    EXPECT_FLOAT_EQ(Access::Angular(730, 0, Type::IGNORE, 0, 0.1f), 10.0f);
    // Exactly 180 degrees apart, either way, the difference stays as it is.
    EXPECT_FLOAT_EQ(Access::Angular(190, 10, Type::EXP, 0.5f, 0.1f), 100.0f);
    EXPECT_FLOAT_EQ(Access::Angular(-170, 10, Type::EXP, 0.5f, 0.1f), -80.0f);
}

class SmoothedTransformScene : public testing::Test {
protected:
    // The default rot holds default rules, which leave the angles alone. Needs SetUp to have run,
    // because the target is read here.
    Ref<SmoothedTransform> Follower(EUpdateType update, std::array<Spec, 3> pos, std::array<Spec, 3> rot = {},
                                    bool withTarget = true) {
        auto object = SceneObject::Create("Follower");
        // Rules and target are set in the initialiser passed along, so the follower is configured
        // before the first step.
        return object->AddComponent<SmoothedTransform>([&](SmoothedTransform& s) {
            Access::Design(s, update, pos, rot);
            if (withTarget)
                s.SetTarget(Ref<Transform>(target->transform()));
        });
    }

    void SetUp() override {
        target = SceneObject::Create("Target");
        target->transform().SetPosition({10, 20, 30});
        target->transform().SetEulerAngles({0, 90, 0});
    }

    // Declared before target, so it is built before SetUp creates objects and destroyed after the
    // reference to them.
    kelmo::test::EngineHarness h;
    Ref<SceneObject> target;
};

TEST_F(SmoothedTransformScene, EachCoordinateFollowsItsOwnRuleEveryFrame) {
    auto s = Follower(EUpdateType::UPDATE, {Spec{Type::EXP, 0.5f}, Spec{Type::NO_SMOOTH, 0}, Spec{}},
                      {Spec{}, Spec{Type::NO_SMOOTH, 0}, Spec{}});
    Transform& own = s->transform();
    // Starting z at -4 shows that a default rule keeps the follower's own value and does not take
    // the target's 30.
    own.SetPosition({0, 0, -4});
    h.Step();
    EXPECT_VECTOR3_NEAR(own.position(), Vector3(5, 20, -4), 1e-4f);
    EXPECT_NEAR(own.eulerAngles().y, 90.0f, 1e-3f);
    h.Step();
    // Half of what remains is covered: 5 + (10 - 5) / 2 = 7.5.
    EXPECT_VECTOR3_NEAR(own.position(), Vector3(7.5f, 20, -4), 1e-4f);
}

TEST_F(SmoothedTransformScene, DefaultRulesAndManualStepMoveNothing) {
    auto idle = Follower(EUpdateType::UPDATE, {});
    // NO_SMOOTH would put this follower at x 10, y 20 in the first step, so staying at zero proves
    // that no step ran.
    auto manual = Follower(EUpdateType::MANUAL, {Spec{Type::NO_SMOOTH, 0}, Spec{Type::NO_SMOOTH, 0}, Spec{}});
    h.Step(5);
    EXPECT_EQ(idle->transform().position(), Vector3::zero());
    EXPECT_EQ(manual->transform().position(), Vector3::zero());
    EXPECT_EQ(manual->transform().rotation(), Quaternion::identity());
}

TEST_F(SmoothedTransformScene, FixedUpdateRunsOnlyInPhysicsStepsWithTheFixedStep) {
    // A half-life of one physics step halves the distance per step.
    auto s = Follower(EUpdateType::FIXED_UPDATE, {Spec{Type::LAMBDA, 0.02f}, Spec{}, Spec{}});
    h.Step();  // 1/60 s: no physics step yet
    EXPECT_FLOAT_EQ(s->transform().position().x, 0.0f);
    // Two frames make 2/60 = 0.033 s, enough for one physics step of 0.02 s but not for two.
    h.Step();  // one physics step
    EXPECT_NEAR(s->transform().position().x, 5.0f, 1e-4f);
}

// Moves the target in its frame step, before any late step.
class TargetMover : public Component {
    KELMO_OBJECT(TargetMover, Component, "TargetMover")
public:
    // Has to be set before the first frame, since OnFrame uses it unchecked.
    Ref<Transform> target;

protected:
    void OnFrame() override { target->SetPosition(target->position() + Vector3(1, 0, 0)); }
};

TEST_F(SmoothedTransformScene, LateUpdateSeesTheTargetWhereTheFrameLeftIt) {
    auto late = Follower(EUpdateType::LATE_UPDATE, {Spec{Type::NO_SMOOTH, 0}, Spec{}, Spec{}});
    SceneObject::Create("Mover")->AddComponent<TargetMover>(
        [&](TargetMover& m) { m.target = Ref<Transform>(target->transform()); });
    h.Step(2);
    // Two frames take the target from 10 to 12. A follower that ran before the mover would lag one
    // frame behind, at 11.
    EXPECT_FLOAT_EQ(target->transform().position().x, 12.0f);
    EXPECT_FLOAT_EQ(late->transform().position().x, 12.0f);
}

TEST_F(SmoothedTransformScene, AMissingTargetFailsTheStepBeforeAnythingIsWritten) {
    auto s = Follower(EUpdateType::UPDATE, {Spec{Type::NO_SMOOTH, 0}, Spec{}, Spec{}},
                      {Spec{Type::NO_SMOOTH, 0}, Spec{}, Spec{}}, false);
    s->transform().SetPosition({1, 1, 1});
    // The error is logged and does not leave Step, so the test can go on and look at the untouched
    // position.
    h.Step();
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "NullReferenceError"));
    EXPECT_EQ(s->transform().position(), Vector3(1, 1, 1));

    s->SetTarget(Ref<Transform>(target->transform()));
    // A failed step does not stop the component: once it has a target, the next step moves it.
    h.Step();
    EXPECT_FLOAT_EQ(s->transform().position().x, 10.0f);

    // Cleared so that the check below sees just what the destroyed target causes, an error of
    // another kind than for a target never set.
    h.log().Clear();
    DestroyNow(target);
    h.Step();
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "DeadReferenceError"));
    EXPECT_FLOAT_EQ(s->transform().position().x, 10.0f);
}

TEST(SmoothedTransform, DesignerFieldsAreReflectedInOrder) {
    std::vector<std::string> names;
    for (const FieldInfo* f : SerializedFields(SmoothedTransform::StaticType()))
        names.push_back(f->name);
    // Compares the full list in order, so adding, renaming or moving a serialized field fails
    // here.
    EXPECT_THAT(names, testing::ElementsAre("_targetTransform", "_updateType", "_smoothingSpecPosX",
                                            "_smoothingSpecPosY", "_smoothingSpecPosZ", "_smoothingSpecRotX",
                                            "_smoothingSpecRotY", "_smoothingSpecRotZ"));
    std::vector<std::string> specNames;
    for (const FieldInfo* f : SerializedFields(Spec::StaticType()))
        specNames.push_back(f->name);
    EXPECT_THAT(specNames, testing::ElementsAre("_type", "_param"));
}

}  // namespace

// TargetMover sits in the unnamed namespace, so no other source file can name it and it has to be
// registered in this one.
KELMO_REGISTER_TYPE(TargetMover)
