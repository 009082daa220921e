/*
 * Asks the navigation queries for nearest points and paths directly, with no agent walking. The
 * fixture builds one surface over two separate decks, and the tests then vary the query, the
 * surface's area or the boat itself. No frame is stepped before a query, so the mesh has to be
 * ready as soon as it is asked for. A moved boat carries its mesh along, while a changed collider
 * shows after the next Build().
 */
#include "platform/navigation/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/navigation/NavSurface.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// The position is set after the parent. With the boat at the origin it means the same in world
// space and relative to the boat. A height of 0.2 around y = 0 puts the top at 0.1.
Ref<BoxShape> AddDeck(SceneObject& parent, const char* name, Vector3 position, Vector3 size) {
    auto o = SceneObject::Create(name);
    o->transform().SetParent(&parent.transform());
    o->transform().SetPosition(position);
    return o->AddComponent<BoxShape>([&](BoxShape& b) { b.SetSize(size); });
}

// Two decks 4 × 3 with tops at y = 0.1, one unit apart along x: x in [-4.5, -0.5] and [0.5, 4.5].
class TwoDecks : public ::testing::Test {
protected:
    // Both decks exist before the surface is added, so one build covers them together.
    void SetUp() override {
        boat = SceneObject::Create("Boat");
        AddDeck(*boat, "DeckA", {-2.5f, 0, 0}, {4, 0.2f, 3});
        AddDeck(*boat, "DeckB", {2.5f, 0, 0}, {4, 0.2f, 3});
        surface = boat->AddComponent<NavSurface>();
    }

    kelmo::test::EngineHarness h;
    Ref<SceneObject> boat;
    // Kept so that tests can change its area and build it again.
    Ref<NavSurface> surface;
};

TEST_F(TwoDecks, NearestPointWithinTheDistanceOnly) {
    // A NaN coordinate must come back as no result, not as some arbitrary polygon.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 expected;
    } cases[] = {
        {{-2, 0.6f, 0}, 1.0f, true, {-2, 0.1f, 0}},    // above deck A
        {{-2, 0.6f, 0}, 0.3f, false, {}},              // too far above
        {{0, 0.1f, 0}, 1.0f, true, {-0.7f, 0.1f, 0}},  // in the gap: the nearest deck edge
        {{0, 0.1f, 10}, 1.0f, false, {}},              // beside the boat
        {{nan, 0, 0}, 1.0f, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        const auto p = Navigation::NearestPoint(c.point, c.maxDistance);
        // This has to stop the test on a mismatch, because the lines below read the optional.
        ASSERT_EQ(p.has_value(), c.found);
        if (c.found) {
            EXPECT_NEAR(p->y, c.expected.y, 0.1f);
            EXPECT_NEAR(p->z, c.expected.z, 0.15f);
            // At x = 0 the two decks are equally near, so the sign of the result is open and its
            // distance from the middle is checked instead. The first row has one clear answer,
            // straight below the point.
            if (c.point.x != 0)
                EXPECT_NEAR(p->x, c.expected.x, 0.15f);
            else
                EXPECT_NEAR(std::abs(p->x), 0.7f, 0.15f);  // either deck's edge, inset by the radius
        }
    }
}

TEST_F(TwoDecks, PathsOnADeckAreCompleteAndAcrossTheGapPartial) {
    // The same object is reused for each query, which also shows that a result replaces the one
    // before it.
    NavPath path;
    ASSERT_TRUE(Navigation::FindPath({-4, 0.1f, 1}, {-1, 0.1f, -1}, 1.0f, path));
    EXPECT_EQ(path.status, NavPath::Status::Complete);
    // A path holds at least its start and its end, and back() is undefined on an empty list, so
    // the test stops here if corners are missing.
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_NEAR(path.corners.back().x, -1, 0.05f);
    EXPECT_NEAR(path.corners.back().z, -1, 0.05f);

    // The far deck is unreachable: the path ends at the near deck's edge facing the target.
    ASSERT_TRUE(Navigation::FindPath({-4, 0.1f, 0}, {3, 0.1f, 0}, 1.0f, path));
    EXPECT_EQ(path.status, NavPath::Status::Partial);
    EXPECT_NEAR(path.corners.back().x, -0.7f, 0.15f);

    // A stand point beside the mesh: partial, ending at the nearest reachable point.
    ASSERT_TRUE(Navigation::FindPath({-4, 0.1f, 0}, {-2, 0.1f, 3}, 1.0f, path));
    EXPECT_EQ(path.status, NavPath::Status::Partial);
    // The deck ends at z = 1.5 and the mesh about 0.2 inside it, hence 1.3.
    EXPECT_NEAR(path.corners.back().z, 1.3f, 0.15f);

    // No mesh within the search distance of the start, or a NaN target: no path.
    EXPECT_FALSE(Navigation::FindPath({0, 0.1f, 10}, {-2, 0.1f, 0}, 1.0f, path));
    // The query before left a partial path with corners, so this shows that a failure resets both
    // the status and the list.
    EXPECT_EQ(path.status, NavPath::Status::Invalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(Navigation::FindPath({-2, 0.1f, 0}, {std::nanf(""), 0, 0}, 1.0f, path));
}

// Bit n of the mask admits area n: mask 1 admits area 0, ~1 admits everything but area 0, and 1 <<
// 3 admits area 3. Area 20 falls back to area 0 with an error in the log, so mask 1 still finds
// it.
TEST_F(TwoDecks, AreaMasksAdmitOnlyTheirAreas) {
    struct Case {
        int surfaceArea;
        int mask;
        bool found;
    } cases[] = {
        {0, Navigation::kAllAreas, true},
        {0, 1, true},
        {0, ~1, false},
        {3, 1 << 3, true},
        {3, 1, false},
        {20, 1, true},  // out of range: area 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.surfaceArea << ", mask " << c.mask);
        surface->area = c.surfaceArea;
        // Builds again in each pass so that the polygons are made with the area just set.
        surface->Build();
        EXPECT_EQ(Navigation::NearestPoint({-2, 0.3f, 0}, 1, c.mask).has_value(), c.found);
        NavPath path;
        // The start and end lie on the same deck, so the mask is the one thing that can make this
        // fail. Both queries must treat it alike.
        EXPECT_EQ(Navigation::FindPath({-4, 0.1f, 0}, {-1, 0.1f, 0}, 1, path, c.mask), c.found);
    }
    EXPECT_TRUE(h.log().Contains(LogType::Error, "NavSurface Boat: area 20 is not one of 0 to 15"));
}

TEST_F(TwoDecks, TheMeshMovesWithTheSurfaceAndRebuildsOnRequest) {
    // No build follows the move, so the mesh itself has to follow the boat. The deck's top is then
    // at 5.1, which is 0.2 below the query point and within its reach of 0.5.
    boat->transform().SetPosition({0, 5, 0});
    const auto moved = Navigation::NearestPoint({-2, 5.3f, 0}, 0.5f);
    ASSERT_TRUE(moved.has_value());
    EXPECT_NEAR(moved->y, 5.1f, 0.1f);

    // A deck switched off stays in the mesh until the surface builds again.
    boat->transform().Find("DeckB")->sceneObject().FindComponent<BoxShape>()->SetEnabled(false);
    EXPECT_TRUE(Navigation::NearestPoint({2, 5.3f, 0}, 0.5f).has_value());
    surface->Build();
    // Deck A is still in the mesh, but its nearest edge is about 2.7 away and cannot answer in
    // place of deck B.
    EXPECT_FALSE(Navigation::NearestPoint({2, 5.3f, 0}, 0.5f).has_value());
}

TEST(NavSurfaceBuild, EmptyAndOversizedSurfacesHaveNoMesh) {
    kelmo::test::EngineHarness h;
    SceneObject::Create("Empty")->AddComponent<NavSurface>();
    auto huge = SceneObject::Create("Huge");
    huge->AddComponent<BoxShape>([](BoxShape& b) { b.SetSize({10000, 0.2f, 10000}); });
    huge->AddComponent<NavSurface>();
    // The huge box covers the origin with its top at 0.1, well within 5, so finding nothing shows
    // that its surface was refused as a whole. The query comes before the log checks, so the
    // messages are there even if building waits for the first query.
    EXPECT_FALSE(Navigation::NearestPoint({0, 0, 0}, 5).has_value());
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "NavSurface Empty: no walkable geometry"));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "NavSurface Huge: a grid of"));
}

}  // namespace
