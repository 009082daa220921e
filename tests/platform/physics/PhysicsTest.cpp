/*
 * Casts rays into a small fixed scene and compares what they hit with distances worked out by
 * hand, then reads the reflected fields of the collider types. The fixture builds the scene anew
 * for each ray test, so a test may move, resize, disable or destroy its boxes freely. Several
 * tests cast again right after such a change, with no engine step between, because a query has to
 * answer from the state at the call. The engine log is checked too, since bad input must be
 * reported while a plain miss must not.
 */
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// The box keeps its default size of 1, so its front face lies half the scale before its position:
// at z = 5 with scale 1 the face is at 4.5.
Ref<BoxShape> AddBox(const char* name, Vector3 position, int layer = 0, Vector3 scale = {1, 1, 1}) {
    auto o = SceneObject::Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(scale);
    return o->AddComponent<BoxShape>();
}

// Along +z from the origin: a trigger at 2, a disabled box at 3, an inactive one at 3.5, box
// "Near" at 5 (front face 4.5, layer 1), box "Far" at 10 (front face 9.5, layer 2). Along +x: a
// box at 10 stretched four times along x (front face 8). Below: a mesh floor at y = -1.
class PhysicsRays : public ::testing::Test {
protected:
    void SetUp() override {
        AddBox("Trigger", {0, 0, 2})->SetIsTrigger(true);
        AddBox("Disabled", {0, 0, 3})->SetEnabled(false);
        AddBox("Inactive", {0, 0, 3.5f})->sceneObject().SetActive(false);
        near = AddBox("Near", {0, 0, 5}, 1);
        far = AddBox("Far", {0, 0, 10}, 2);
        AddBox("Stretched", {10, 0, 0}, 0, {4, 1, 1});
        auto mesh = Mesh::Create("Floor");
        mesh->SetVertices({{-5, -1, -5}, {-5, -1, 5}, {5, -1, 5}, {5, -1, -5}});
        // The winding decides which way the floor faces: edges (0, 0, 10) and (10, 0, 10) of the
        // first triangle have a cross product along +y, matching the normal (0, 1, 0) expected
        // from a ray shot downwards.
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        SceneObject::Create("Floor")->AddComponent<MeshShape>([&](MeshShape& m) { m.SetMesh(mesh); });
    }

    // Declared before the references, so the engine exists when SetUp creates objects and is
    // destroyed only after both references are gone.
    kelmo::test::EngineHarness h;
    Ref<BoxShape> near;
    Ref<BoxShape> far;
};

TEST_F(PhysicsRays, MeetTheNearestCollider) {
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        int mask;
        bool hits;
        const char* collider;
        float distance;
        Vector3 normal;
    };
    // Distances are in world units whatever the length of the direction: (0, 0, 2) still gives 4.5
    // for "Near", not 2.25. The mask has one bit per layer, so 1 << 2 admits layer 2 alone and -1
    // admits every layer. The range includes its end, hence a hit at 4.5 and a miss at 4.49.
    // "Stretched" starts at 10 - 4 * 0.5 = 8.
    const Case cases[] = {
        {"nearest, past a trigger, a disabled and an inactive box",
         {0, 0, 0},
         {0, 0, 2},
         100,
         -1,
         true,
         "Near",
         4.5f,
         {0, 0, -1}},
        {"mask skips the near layer", {0, 0, 0}, {0, 0, 1}, 100, 1 << 2, true, "Far", 9.5f, {0, 0, -1}},
        {"mask with no collider's layer", {0, 0, 0}, {0, 0, 1}, 100, 1 << 5, false, "", 0, {}},
        {"starting inside a box ignores it", {0, 0, 5}, {0, 0, 1}, 100, -1, true, "Far", 4.5f, {0, 0, -1}},
        {"exactly the distance to the surface",
         {0, 0, 0},
         {0, 0, 1},
         4.5f,
         -1,
         true,
         "Near",
         4.5f,
         {0, 0, -1}},
        {"just short of the surface", {0, 0, 0}, {0, 0, 1}, 4.49f, -1, false, "", 0, {}},
        {"box follows the world scale", {0, 0, 0}, {1, 0, 0}, 100, -1, true, "Stretched", 8.0f, {-1, 0, 0}},
        {"mesh floor", {0, 0, 0}, {0, -1, 0}, 10, -1, true, "Floor", 1.0f, {0, 1, 0}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, -1, false, "", 0, {}},
        {"negative distance", {0, 0, 0}, {0, 0, 1}, -1, -1, false, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RayHit hit;
        EXPECT_EQ(Physics::CastRay(c.origin, c.direction, c.maxDistance, c.mask), c.hits);
        // Both overloads must agree. This one asserts, because the checks below read a hit that is
        // filled in only on success.
        ASSERT_EQ(Physics::CastRay(c.origin, c.direction, hit, c.maxDistance, c.mask), c.hits);
        if (!c.hits)
            continue;
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->sceneObject().name(), c.collider);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The direction is normalized before scaling, or the first case would expect a point at z
        // = 9 instead of 4.5.
        const Vector3 expected = c.origin + c.direction.normalized() * c.distance;
        EXPECT_NEAR((hit.point - expected).magnitude(), 0.0f, 1e-3f);
        EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0.0f, 1e-3f);
    }
    // A zero direction and a negative distance are ordinary misses, so the whole table has to
    // leave the log free of errors.
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

TEST_F(PhysicsRays, SeePlacementsAndFlagsAsTheyAreAtTheCall) {
    RayHit hit;
    near->transform().SetPosition({0, 0, 20});  // now behind "Far"
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider, Ref<Collider>(far));

    far->SetEnabled(false);
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider, Ref<Collider>(near));

    // With "Far" disabled and "Near" a trigger, nothing solid remains on the +z axis, although
    // both boxes are still in the scene.
    near->SetIsTrigger(true);
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, 100));

    far->SetEnabled(true);
    // The size grows around the centre: 10 - 4 / 2 puts the face at 8, where the unit box had it
    // at 9.5.
    far->SetSize({1, 1, 4});  // front face at 8
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);

    // "Near" is still a trigger, so the miss that follows shows that the destroyed collider has
    // left the query at once.
    h.engine().DestroyNow(far);
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, 100));
}

TEST_F(PhysicsRays, NonFiniteInputMeetsNothingAndLogsAnError) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
    };
    const Case cases[] = {{{nan, 0, 0}, {0, 0, 1}, 10},
                          {{0, 0, 0}, {0, inf, 1}, 10},
                          {{0, 0, 0}, {0, 0, 1}, nan},
                          {{0, 0, 0}, {0, 0, 1}, inf}};
    for (const Case& c : cases) {
        // Cleared for each case so that the count below proves exactly one error per bad query,
        // not a total over several.
        h.log().Clear();
        RayHit hit;
        EXPECT_FALSE(Physics::CastRay(c.origin, c.direction, hit, c.maxDistance));
        // The hit must stay unset on a rejected query, so a caller cannot mistake a leftover for a
        // result.
        EXPECT_FALSE(hit.collider.IsSet());
        EXPECT_EQ(h.log().Count(LogType::Error), 1u);
    }
}

TEST_F(PhysicsRays, CollidersWithBadSizesOrEmptyMeshesTakeNoPart) {
    // Placed in front of "Near": if the broken size were let through or replaced by a default,
    // this box could be hit first.
    auto bad = AddBox("Bad", {0, 0, 1});
    bad->SetSize({1, std::numeric_limits<float>::quiet_NaN(), 1});
    SceneObject::Create("Empty")->AddComponent<MeshShape>(
        [](MeshShape& m) { m.SetMesh(Mesh::Create("Nothing")); });
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider, Ref<Collider>(near));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "not a finite number"));
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "no triangles"));

    // Logged once per shape, not on every query; a mended size brings it back.
    h.log().Clear();
    Physics::CastRay({0, 0, 0}, {0, 0, 1}, 100);
    EXPECT_EQ(h.log().entries().size(), 0u) << h.log().Dump();
    // The face is now at 1 - 0.5 = 0.5, nearer than the 4.5 of "Near", so the next hit shows the
    // shape has rejoined the queries.
    bad->SetSize({1, 1, 1});
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider, Ref<Collider>(bad));
}

TEST(Collider, ShapesAreReflectedDesignerFields) {
    struct Case {
        const TypeInfo& type;
        const char* name;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {BoxShape::StaticType(), "platform.BoxShape", {"isTrigger", "center", "size"}},
        {SphereShape::StaticType(), "platform.SphereShape", {"isTrigger", "center", "radius"}},
        {CapsuleShape::StaticType(), "platform.CapsuleShape", {"isTrigger", "center", "radius", "height"}},
        {MeshShape::StaticType(), "platform.MeshShape", {"isTrigger", "mesh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares addresses, so the registry must hand back the very type object that StaticType
        // returns, not an equal copy.
        EXPECT_EQ(TypeRegistry::FindByName(c.name), &c.type);
        EXPECT_TRUE(c.type.IsA(Collider::StaticType()));
        for (const char* f : c.fields) {
            const FieldInfo* field = FindField(c.type, f);
            ASSERT_NE(field, nullptr) << f;
            EXPECT_TRUE(field->serialized);
        }
    }
}

}  // namespace
