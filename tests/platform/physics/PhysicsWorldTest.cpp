/*
 * Drives the physics world step by step and compares the trigger events it sends with an exact,
 * ordered log. Logging components on the player and the zones write a line per event into a vector
 * owned by the fixture, reached through a global pointer, with a global step number in front. The
 * number is raised either by carriers during a full engine step or by hand when a test runs the
 * physics phase alone, and the expected lines depend on which way was used. The tests cover the
 * order of events, which pairs count, and what happens when a collider leaves or a handler throws.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// Points to the running test's log and is null between tests. Record uses it without a check, so
// trigger handlers may run only between SetUp and TearDown.
std::vector<std::string>* g_log = nullptr;
int g_step = 0;

// Counts the physics steps and carries its object along +x by `speed` in each.
class Carrier : public Component {
    KELMO_OBJECT(Carrier, Component, "Tests.Carrier")
public:
    float speed = 0.0f;

protected:
    void OnPhysicsStep() override {
        // Each carrier in the scene adds one, so with two carriers the number rises by two per
        // physics step.
        ++g_step;
        transform().SetPosition(transform().position() + Vector3{speed, 0, 0});
    }
};

// Logs "<step> <object> enter|stay|exit <other> <other's tag>", and runs `onEnter` if set.
class TriggerLog : public Component {
    KELMO_OBJECT(TriggerLog, Component, "Tests.TriggerLog")
public:
    std::function<void(Collider&)> onEnter;
    std::vector<Vector3> otherPositions;

protected:
    void OnTriggerEnter(Collider& other) override {
        // The line is written before the callback runs, so an event stays in the log even when the
        // callback switches colliders off.
        Record("enter", other);
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Record("stay", other); }
    void OnTriggerExit(Collider& other) override { Record("exit", other); }

private:
    void Record(const char* what, Collider& other) {
        g_log->push_back(std::to_string(g_step) + " " + sceneObject().name() + " " + what + " " +
                         other.sceneObject().name() + " " + other.tag());
        // Grows by one per logged line of this object, so index i here belongs to its i-th event.
        otherPositions.push_back(other.transform().position());
    }
};

class Thrower : public Component {
    KELMO_OBJECT(Thrower, Component, "Tests.Thrower")
protected:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("handler failed"); }
};

class PhysicsTriggers : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        g_step = 0;
        // With speed 0 this carrier stays put and serves only to raise the step number once per
        // physics step when the whole engine is stepped.
        SceneObject::Create("Clock")->AddComponent<Carrier>();
    }
    void TearDown() override { g_log = nullptr; }

    Ref<CharacterMover> AddPlayer(Vector3 position = {}) {
        auto o = SceneObject::Create("Player");
        // The tag ends up in the log lines of the other side; the zones get none, which reads as
        // "None" there.
        o->SetTag("Player");
        o->transform().SetPosition(position);
        o->AddComponent<TriggerLog>();
        return o->AddComponent<CharacterMover>();
    }
    Ref<BoxShape> AddZone(const char* name, Vector3 position, bool trigger = true) {
        auto o = SceneObject::Create(name);
        o->transform().SetPosition(position);
        o->AddComponent<TriggerLog>();
        // The flag is set in the setup callback, so the box already has its role when AddComponent
        // returns.
        return o->AddComponent<BoxShape>([&](BoxShape& b) { b.SetIsTrigger(trigger); });
    }
    // One physics step: the clock's OnPhysicsStep, then the physics phase.
    void PhysicsStep() {
        // Raised by hand because stepping the physics world directly does not run the carriers.
        // The expected numbers 1, 2, 3 depend on there being one increment per call.
        ++g_step;
        h.engine().physics().Step();
    }

    kelmo::test::EngineHarness h;
    std::vector<std::string> log;
};

TEST_F(PhysicsTriggers, ZoneCarriedByAMovingParentEntersStaysAndExitsOnBothObjects) {
    auto player = AddPlayer();
    auto boat = SceneObject::Create("Boat");
    boat->transform().SetPosition({-2.75f, 0, 0});
    boat->AddComponent<Carrier>([](Carrier& c) { c.speed = 0.5f; });
    auto zone = AddZone("Zone", {}, true);
    // Passing false keeps the local position, so the zone sits at the boat's -2.75 rather than
    // staying at the world origin.
    zone->transform().SetParent(boat->transform(), false);

    // Two carriers count each step twice: the step number is g_step / 2. Zone and capsule
    // (radius 0.5, box half size 0.5) overlap while |x| < 1: at -0.75, -0.25, 0.25, 0.75.
    std::vector<std::string> steps;
    // The boat moves before the physics phase: after step 4 it is at -2.75 + 4 * 0.5 = -0.75 and
    // enters, and after step 8 it is at 1.25 and exits. The loop runs on until x reaches 2, so
    // stray events after the exit would show, and 40 frames bound it should the boat not move.
    for (int frame = 0; frame < 40 && boat->transform().position().x < 2; ++frame)
        h.Step();
    for (std::string& line : log)
        line = std::to_string(std::stoi(line) / 2) + line.substr(line.find(' '));
    const std::vector<std::string> expected = {
        "4 Player enter Zone None",  "4 Zone enter Player Player", "5 Player stay Zone None",
        "5 Zone stay Player Player", "6 Player stay Zone None",    "6 Zone stay Player Player",
        "7 Player stay Zone None",   "7 Zone stay Player Player",  "8 Player exit Zone None",
        "8 Zone exit Player Player",
    };
    EXPECT_EQ(log, expected);
    // The other side is seen where it is in that step.
    const auto& seen = player->sceneObject().FindComponent<TriggerLog>()->otherPositions;
    // One enter, three stays and one exit reached the player, at boat positions -0.75 up to 1.25.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[0].x, -0.75f, 1e-5f);
    EXPECT_NEAR(seen[4].x, 1.25f, 1e-5f);
}

TEST_F(PhysicsTriggers, WithinAStepEntersComeFirstThenStaysThenExits) {
    AddPlayer();
    AddZone("Stayed", {0, 0, 0});
    auto left = AddZone("Left", {0, 0, 0.5f});
    auto entered = AddZone("Entered", {0, 0, 10});
    PhysicsStep();
    log.clear();
    // "Entered" was created last but has to be reported first, so the expected order follows the
    // kind of event and not the order of creation. Within each pair the player hears before the
    // zone.
    entered->transform().SetPosition({0, 0, -0.5f});
    left->transform().SetPosition({0, 0, 10});
    PhysicsStep();
    const std::vector<std::string> expected = {
        "2 Player enter Entered None", "2 Entered enter Player Player", "2 Player stay Stayed None",
        "2 Stayed stay Player Player", "2 Player exit Left None",       "2 Left exit Player Player",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsTriggers, OnlyPairsWithAMoverOrARigidBodyCount) {
    struct Case {
        const char* name;
        bool otherTrigger;
        bool rigidbodyOnParent;
        bool expectEvents;
    };
    // The zone is a trigger in every case and no mover exists, so the rigid body on the parent is
    // all that can make a pair count. The boxes overlap throughout, their centres being 0.5 apart
    // with half sizes of 0.5.
    const Case cases[] = {
        {"static solid in a trigger", false, false, false},
        {"two static triggers", true, false, false},
        {"solid under a rigid body", false, true, true},
        {"trigger under a rigid body", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto zone = AddZone("Zone", {0, 0, 0});
        auto holder = SceneObject::Create("Holder");
        if (c.rigidbodyOnParent)
            holder->AddComponent<Rigidbody>();
        auto other = AddZone("Other", {0, 0, 0.5f}, c.otherTrigger);
        other->transform().SetParent(holder->transform(), true);
        PhysicsStep();
        EXPECT_EQ(!log.empty(), c.expectEvents) << (log.empty() ? "" : log[0]);
        // Removed before the next case, where a leftover zone or rigid body could produce events
        // of its own.
        h.engine().DestroyNow(zone->sceneObject());
        h.engine().DestroyNow(holder);
    }
}

TEST_F(PhysicsTriggers, ABoxMadeATriggerAtRunTimeStartsCounting) {
    AddPlayer();
    auto zone = AddZone("Zone", {}, false);
    PhysicsStep();
    EXPECT_TRUE(log.empty());
    // The boxes overlapped in step 1 as well, but no pair was kept for a solid box, so step 2
    // reports an enter and not a stay.
    zone->SetIsTrigger(true);
    PhysicsStep();
    const std::vector<std::string> expected = {"2 Player enter Zone None", "2 Zone enter Player Player"};
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsTriggers, AMeshZoneCountsWhereItsTrianglesMeetTheMover) {
    AddPlayer();
    auto mesh = Mesh::Create("Sheet");
    mesh->SetVertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    auto sheet = SceneObject::Create("Sheet");
    sheet->AddComponent<TriggerLog>();
    sheet->AddComponent<MeshShape>([&](MeshShape& m) {
        m.SetMesh(mesh);
        m.SetIsTrigger(true);
    });
    PhysicsStep();
    // The sheet is flat and passed through the mover at y = 0; lifted to 3 it no longer touches
    // it, and the pair ends with a normal exit.
    sheet->transform().SetPosition({0, 3, 0});
    PhysicsStep();
    const std::vector<std::string> expected = {"1 Player enter Sheet None", "1 Sheet enter Player Player",
                                               "2 Player exit Sheet None", "2 Sheet exit Player Player"};
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsTriggers, LeavingPhysicsEndsAPairWithoutAnExit) {
    struct Case {
        const char* name;
        std::function<void(BoxShape&)> off;
        std::function<void(BoxShape&)> on;  // null: stays off
        bool onBeforeNextStep;
        std::vector<std::string> expected;
    };
    const auto disable = [](BoxShape& z) { z.SetEnabled(false); };
    const auto enable = [](BoxShape& z) { z.SetEnabled(true); };
    const auto deactivate = [](BoxShape& z) { z.sceneObject().SetActive(false); };
    const auto activate = [](BoxShape& z) { z.sceneObject().SetActive(true); };
    // Step 1 makes the pair and its lines are cleared, so the expected lines come from steps 2 and
    // 3. A zone that is off during step 2 logs nothing there, not even an exit, and enters afresh
    // in step 3. One that is back before step 2 keeps its pair and gets stays in both.
    const Case cases[] = {
        {"disabled, later enabled: a new enter",
         disable,
         enable,
         false,
         {"3 Player enter Zone None", "3 Zone enter Player Player"}},
        {"deactivated, later activated: a new enter",
         deactivate,
         activate,
         false,
         {"3 Player enter Zone None", "3 Zone enter Player Player"}},
        {"switched off and on between two steps: kept",
         disable,
         enable,
         true,
         {"2 Player stay Zone None", "2 Zone stay Player Player", "3 Player stay Zone None",
          "3 Zone stay Player Player"}},
        {"destroyed", [this](BoxShape& z) { h.engine().DestroyNow(z.sceneObject()); }, nullptr, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_step = 0;
        auto player = AddPlayer();
        auto zone = AddZone("Zone", {});
        PhysicsStep();
        log.clear();
        c.off(*zone);
        // An empty function would throw when called, so the destroyed case, which has no way back
        // on, is skipped here and below.
        if (c.on && c.onBeforeNextStep)
            c.on(*zone);
        PhysicsStep();
        if (c.on && !c.onBeforeNextStep)
            c.on(*zone);
        PhysicsStep();
        EXPECT_EQ(log, c.expected);
        h.engine().DestroyNow(player->sceneObject());
        // False after the destroyed case, where the zone's object is already gone and must not be
        // reached through the reference.
        if (zone)
            h.engine().DestroyNow(zone->sceneObject());
    }
}

TEST_F(PhysicsTriggers, AHandlerThatDisablesAColliderDropsItsRemainingEvents) {
    auto player = AddPlayer();
    AddZone("First", {0, 0, -0.25f});
    auto second = AddZone("Second", {0, 0, 0.25f});
    // Both zones overlap the player in the same step, so the enter for "Second" is already due
    // when this handler disables it. It must then reach neither side, while "First" still gets its
    // own half of the pair. The test relies on the pair with "First" being delivered before the
    // other.
    player->sceneObject().FindComponent<TriggerLog>()->onEnter = [&](Collider& other) {
        if (other.sceneObject().name() == "First")
            second->SetEnabled(false);
    };
    PhysicsStep();
    const std::vector<std::string> expected = {"1 Player enter First None", "1 First enter Player Player"};
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsTriggers, AThrowingHandlerEndsOnlyItsOwnCall) {
    AddPlayer();
    auto zone = AddZone("Zone", {});
    // Sits on the same object as the zone's logger, so the exception could cost that logger its
    // call if it were not contained.
    zone->sceneObject().AddComponent<Thrower>();
    PhysicsStep();
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "handler failed"));
    const std::vector<std::string> expected = {"1 Player enter Zone None", "1 Zone enter Player Player"};
    EXPECT_EQ(log, expected);
    PhysicsStep();
    // Two enters and two stays: the pair outlived the exception, and the second step reported it
    // as continuing.
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace
