/*
 * Moves a capsule through small scenes of boxes and checks where it ends up and what velocity it
 * reports. Move is called directly and its effect is read back right after the call, with no frame
 * stepped in between. The fixture keeps hold of the boxes it creates, so that a table of cases can
 * clear one scene before building the next.
 */
#include "platform/physics/CharacterMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// A capsule of radius 0.5 and height 2 at the origin (bottom at y = -1), skin 0.08.
class CharacterMoverMoves : public ::testing::Test {
public:
    void SetUp() override {
        h.Step();  // a frame's time for the velocity
        mover = SceneObject::Create("Player")->AddComponent<CharacterMover>();
    }
    Ref<BoxShape> Wall(Vector3 position, Vector3 size, int layer = 0) {
        auto o = SceneObject::Create("Wall");
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        // Kept so that the case loop can remove the wall again.
        walls.push_back(o);
        return o->AddComponent<BoxShape>([&](BoxShape& b) { b.SetSize(size); });
    }
    Vector3 position() const { return mover->transform().position(); }

    kelmo::test::EngineHarness h;
    Ref<CharacterMover> mover;
    std::vector<Ref<SceneObject>> walls;
};

// Comes to 0.92, the x at which the capsule's centre halts.
constexpr float kStop = 1.5f - 0.5f - 0.08f;  // a wall face at 1.5 less radius and skin

TEST_F(CharacterMoverMoves, CollideAndSlide) {
    struct Case {
        const char* name;
        std::function<void(CharacterMoverMoves&)> scene;
        Vector3 motion;
        Vector3 expected;
    };
    const Case cases[] = {
        {"free", [](auto&) {}, {1, 0, 2}, {1, 0, 2}},
        {"wall stops it short by the skin",
         [](auto& t) {
             // Centred at 2 and 1 wide, the box has its near face at x = 1.5.
             t.Wall({2, 0, 0}, {1, 4, 10});
         },
         {3, 0, 0},
         {kStop, 0, 0}},
        {"45 degrees slides along the wall",
         [](auto& t) {
             // The wall takes away the rest of the x motion while the z motion is kept in full.
             t.Wall({2, 0, 0}, {1, 4, 10});
         },
         {2, 0, 2},
         {kStop, 0, 2}},
        {"corner",
         [](auto& t) {
             t.Wall({2, 0, 0}, {1, 4, 10});
             t.Wall({0, 0, 2}, {10, 4, 1});
         },
         {3, 0, 3},
         {kStop, 0, kStop}},
        {"the floor it stands on does not block",
         [](auto& t) {
             // The top of the box is at -1.5 + 0.5 = -1, exactly the bottom of the capsule.
             t.Wall({0, -1.5f, 0}, {20, 1, 20});
         },
         {2, 0, 1},
         {2, 0, 1}},
        {"a trigger does not block",
         [](auto& t) {
             t.Wall({2, 0, 0}, {1, 4, 10})->SetIsTrigger(true);
         },
         {3, 0, 0},
         {3, 0, 0}},
        {"a layer outside the mask does not block",
         [](auto& t) {
             t.Wall({2, 0, 0}, {1, 4, 10}, 3);
             // Clears the bit of layer 3 and leaves the others set.
             t.mover->SetCollisionMask(~(1 << 3));
         },
         {3, 0, 0},
         {3, 0, 0}},
        {"starting inside a wall it is pushed out first",
         [](auto& t) {
             // The near face is at 0.8 - 0.5 = 0.3, so the capsule overlaps it at the start. It is
             // pushed back to 0.3 - 0.5 = -0.2 and then moves along z.
             t.Wall({0.8f, 0, 0}, {1, 4, 10});
         },
         {0, 0, 1},
         {0.3f - 0.5f, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.scene(*this);
        // Undoes the previous case's motion before the start is recorded.
        mover->transform().SetPosition({});
        const Vector3 start = position();
        mover->Move(c.motion);
        EXPECT_NEAR(position().x, c.expected.x, 0.02f);
        EXPECT_NEAR(position().y, c.expected.y, 0.02f);
        EXPECT_NEAR(position().z, c.expected.z, 0.02f);
        const Vector3 velocity = mover->velocity();
        // Velocity is the distance really covered, including sliding and pushing out, over a frame
        // of 1/60 second; it is not the requested motion.
        const Vector3 moved = (position() - start) / (1.0f / 60.0f);
        EXPECT_NEAR((velocity - moved).magnitude(), 0.0f, 1e-2f);
        // Removed at once, because a leftover wall would block the next case.
        for (const auto& wall : walls)
            h.engine().DestroyNow(wall);
        walls.clear();
        // -1 has all bits set, so each case starts out colliding with every layer.
        mover->SetCollisionMask(-1);
    }
}

TEST_F(CharacterMoverMoves, WritingTheTransformTeleports) {
    Wall({2, 0, 0}, {1, 4, 10});
    // Writing the position carries the capsule past the wall, which spans 1.5 to 2.5, without a
    // collision. The next Move has to start from there.
    mover->transform().SetPosition({5, 0, 0});
    mover->Move({1, 0, 0});
    EXPECT_NEAR(position().x, 6.0f, 1e-4f);
    mover->transform().SetPosition({0, 0, 0});
    mover->Move({3, 0, 0});
    EXPECT_NEAR(position().x, kStop, 0.02f);
}

TEST_F(CharacterMoverMoves, DisabledOrNonFiniteMovesNothing) {
    mover->Move({1, 0, 0});
    EXPECT_GT(mover->velocity().magnitude(), 0.0f);
    // Disabling clears the velocity left by the last move.
    mover->SetEnabled(false);
    EXPECT_EQ(mover->velocity().magnitude(), 0.0f);
    mover->Move({1, 0, 0});
    EXPECT_NEAR(position().x, 1.0f, 1e-5f);

    mover->SetEnabled(true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A motion that is not finite is dropped whole and logged as an error, so the two calls
    // account for the count of 2 below.
    mover->Move({nan, 0, 0});
    mover->Move({0, std::numeric_limits<float>::infinity(), 0});
    EXPECT_NEAR(position().x, 1.0f, 1e-5f);
    EXPECT_EQ(mover->velocity().magnitude(), 0.0f);
    EXPECT_EQ(h.log().Count(LogType::Error), 2u);
}

}  // namespace
