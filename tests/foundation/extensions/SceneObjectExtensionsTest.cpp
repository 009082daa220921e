/*
 * Builds small scene trees and checks the Extensions helpers against them: path names, deferred
 * destruction, local-only transforms, subtree-wide layer and tag changes, deep child search,
 * drawing and mesh bounds. The first tests set up their own engine harness, while the drawing and
 * bounds tests share a fixture that owns the harness and two materials. The draw tests call Draw
 * and then read back the frame's list of recorded draws, so the order of that list and the frame
 * step that empties it both matter. Several expectations depend on sibling order, which follows
 * creation order unless a test moves an object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/extensions/SceneObjectExtensions.h"
#include "platform/core/Errors.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;

namespace {

// Dereferences the parent, so it needs a set reference. Siblings line up in the order of the
// calls, which the search and draw tests rely on.
Ref<SceneObject> Child(const Ref<SceneObject>& parent, const std::string& name) {
    return SceneObject::Create(name, Ref<Transform>(parent->transform()));
}

TEST(SceneObjectExtensions, FullNameJoinsTheAncestorsNames) {
    kelmo::test::EngineHarness h;
    auto boat = SceneObject::Create("Boat");
    auto mast = Child(boat, "Mast");
    auto flag = Child(mast, "Flag");
    EXPECT_EQ(Extensions::GetFullName(*boat), "/Boat");
    EXPECT_EQ(Extensions::GetFullName(*boat, '.'), ".Boat");
    EXPECT_EQ(Extensions::GetFullName(*mast), "/Boat/Mast");
    // The overload taking a Transform must give the same path as the one taking the object. The
    // separator also leads the first name, so a root alone reads ".Boat" and not "Boat".
    EXPECT_EQ(Extensions::GetFullName(flag->transform(), '.'), ".Boat.Mast.Flag");
}

TEST(SceneObjectExtensions, HardDestroyEmptiesTheVariableAndDestroysAtTheFrameEnd) {
    kelmo::test::EngineHarness h;
    auto boat = SceneObject::Create("Boat");
    // Two references to one object are needed: the call clears the one it is given, and the other
    // one stays to show when the object really dies.
    Ref<SceneObject> variable = boat;
    Extensions::hardDestroyObject(variable);
    EXPECT_FALSE(variable.IsSet());
    EXPECT_TRUE(boat);  // deferred
    // Finishing the frame carries out the pending destruction, after which the remaining reference
    // tests false although nobody cleared it.
    h.Step();
    EXPECT_FALSE(boat);
    EXPECT_TRUE(Scenes::FindAll<Transform>(true).empty());  // the helper object went too
}

TEST(SceneObjectExtensions, LocalTransformsUseOnlyTheOwnLocalPlacement) {
    kelmo::test::EngineHarness h;
    auto parent = SceneObject::Create("Parent");
    // If a helper used the world placement by mistake, this offset would show up as an x near 100
    // in the results below.
    parent->transform().SetPosition({100, 0, 0});
    auto t = Child(parent, "T");
    t->transform().SetLocalPosition({1, 0, 0});
    t->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    t->transform().SetLocalScale({2, 2, 2});
    // Scale, rotation and position apply in that order: (1,0,0) doubles to (2,0,0), the 90 degree
    // turn about y takes it to (0,0,-2), and the local position makes it (1,0,-2).
    EXPECT_VECTOR3_NEAR(Extensions::LocalTransformPoint(t->transform(), {1, 0, 0}), Vector3(1, 0, -2), 1e-5f);
    // A vector leaves out the position but keeps the scale, hence length 2.
    EXPECT_VECTOR3_NEAR(Extensions::LocalTransformVector(t->transform(), {1, 0, 0}), Vector3(0, 0, -2),
                        1e-5f);
    // A direction leaves out position and scale, so the unit length survives the turn.
    EXPECT_VECTOR3_NEAR(Extensions::LocalTransformDirection(t->transform(), {1, 0, 0}), Vector3(0, 0, -1),
                        1e-5f);
}

TEST(SceneObjectExtensions, LayerAndTagReachTheWholeSubtreeInactiveIncluded) {
    kelmo::test::EngineHarness h;
    auto root = SceneObject::Create("Root");
    auto hidden = Child(root, "Hidden");
    hidden->SetActive(false);
    // Deep is active itself but sits below an inactive object, so a walk that stops at inactive
    // objects would miss both.
    auto deep = Child(hidden, "Deep");

    Extensions::SetLayerRecursively(*root, 5);
    Extensions::SetTagRecursively(*root, "Player");
    for (const auto& o : {root, hidden, deep}) {
        EXPECT_EQ(o->layer(), 5);
        EXPECT_EQ(o->tag(), "Player");
    }
    EXPECT_EQ(h.log().Count(LogType::Log), 0u);

    // Layer 40 draws one log message for the whole call, not one for each of the three objects,
    // and the value is still written down to the deepest object.
    Extensions::SetLayerRecursively(*root, 40);
    EXPECT_EQ(h.log().Count(LogType::Log), 1u);
    EXPECT_TRUE(h.log().Contains(LogType::Log, "Layer: 40"));
    EXPECT_EQ(deep->layer(), 40);
    Extensions::SetLayerRecursively(*root, -1);
    EXPECT_TRUE(h.log().Contains(LogType::Log, "Layer: -1"));
}

TEST(SceneObjectExtensions, FindChildDeepPrefersDirectChildrenThenLowerIndexedSubtrees) {
    kelmo::test::EngineHarness h;
    auto root = SceneObject::Create("Root");
    auto a = Child(root, "A");
    auto b = Child(root, "B");
    // Both A and B get a child of this name. The one under A must win because A has the lower
    // sibling index.
    auto underA = Child(a, "Target");
    Child(b, "Target");
    auto inactive = Child(b, "Sleeper");
    inactive->SetActive(false);
    auto leaf = Child(inactive, "Leaf");

    EXPECT_EQ(Extensions::FindChildDeep(root->transform(), "Target"), &underA->transform());
    // Added last, so it has the highest index under the root, yet a direct child is preferred to
    // any deeper match.
    auto direct = Child(root, "Target");
    EXPECT_EQ(Extensions::FindChildDeep(root->transform(), "Target"), &direct->transform());
    EXPECT_EQ(Extensions::FindChildDeep(root->transform(), "Leaf"), &leaf->transform());
    // A name with a slash is matched as a path below some descendant: "Sleeper/Leaf" resolves from
    // B, not from the root itself. Inactive objects on the way do not hide the match.
    EXPECT_EQ(Extensions::FindChildDeep(root->transform(), "Sleeper/Leaf"), &leaf->transform());
    EXPECT_EQ(Extensions::FindChildDeep(root->transform(), "Nobody"), nullptr);
}

// A unit cube mesh centred at its local origin.
Ref<Mesh> MakeCube(int subMeshes = 1) {
    auto mesh = Mesh::Create("Cube");
    std::vector<Vector3> vertices;
    // Bits 0, 1 and 2 of i pick the sign of x, y and z. For i = 5, binary 101, the corner is (0.5,
    // -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    mesh->SetVertices(vertices);
    mesh->SetSubMeshCount(subMeshes);
    // Each sub-mesh gets the same two triangles. They do not close the cube, which is enough
    // because the tests look at draw records and bounds, not at the surface.
    for (int i = 0; i < subMeshes; ++i)
        mesh->SetTriangles({0, 1, 2, 7, 6, 5}, i);
    return mesh;
}

// Fixture for the drawing and bounds tests.
class SceneObjectDraw : public testing::Test {
protected:
    // An unset parent makes a root object. The mesh may be unset and the material list shorter
    // than the sub-mesh count, which is how the fault tests build their broken renderers.
    Ref<SceneObject> MeshObject(const std::string& name, const Ref<SceneObject>& parent,
                                const Ref<Mesh>& mesh, std::vector<Ref<Material>> materials, int layer) {
        auto o = parent ? Child(parent, name) : SceneObject::Create(name);
        o->SetLayer(layer);
        o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        o->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
        return o;
    }

    // Members are constructed in declaration order and destroyed in reverse, so the harness is up
    // before the materials are created and outlives them.
    kelmo::test::EngineHarness h;
    Ref<Material> red = Material::Create("Red");
    Ref<Material> blue = Material::Create("Blue");
};

TEST_F(SceneObjectDraw, DrawsEachRendererRelativeToTheObjectAtTheGivenPlacement) {
    auto root = MeshObject("Root", {}, MakeCube(), {red}, 1);
    root->transform().SetPosition({50, 0, 0});  // the object's own placement does not count
    auto twoPart = MakeCube(2);
    auto child = MeshObject("Child", root, twoPart, {red, blue}, 2);
    child->transform().SetLocalPosition({0, 3, 0});
    auto skin = Child(root, "Skin");
    skin->SetLayer(7);
    // The callback configures the new component. It captures by reference, as MakeCube and blue
    // are needed only during the call.
    skin->AddComponent<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& r) {
        r.SetSharedMesh(MakeCube());
        r.SetSharedMaterials({blue});
    });
    auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();

    const Matrix4 at = Matrix4::Translate({0, 0, 10});
    Extensions::Draw(root, at, camera);
    // Bound once as a reference and read again after each later call, so it shows the current list
    // and not a snapshot.
    const auto& draws = Graphics::frameDraws();
    // Two sub-meshes of Child, one mesh of Root and one of Skin make four.
    ASSERT_EQ(draws.size(), 4u);
    // Mesh renderers from the last found to the first, sub-meshes from the last to the first.
    EXPECT_EQ(draws[0].mesh, twoPart);
    EXPECT_EQ(draws[0].subMeshIndex, 1);
    EXPECT_EQ(draws[0].material, blue);
    EXPECT_EQ(draws[1].subMeshIndex, 0);
    EXPECT_EQ(draws[1].material, red);
    // Child's offset from Root (0,3,0) combined with the placement (0,0,10). Root's own x of 50
    // must not appear.
    EXPECT_VECTOR3_NEAR(draws[0].matrix.GetPosition(), Vector3(0, 3, 10), 1e-4f);
    EXPECT_EQ(draws[0].layer, 2);
    EXPECT_EQ(draws[0].camera, camera);
    EXPECT_VECTOR3_NEAR(draws[2].matrix.GetPosition(), Vector3(0, 0, 10), 1e-4f);
    EXPECT_EQ(draws[2].layer, 1);
    // Skinned renderers last, on their own layer in every camera.
    EXPECT_EQ(draws[3].layer, 7);
    EXPECT_FALSE(draws[3].camera.IsSet());
    EXPECT_EQ(draws[3].material, blue);

    // Starts a new frame and so empties the list; without it the next count would be eight.
    h.Step();
    // Here the placement comes as position, rotation and scale, with no camera and a layer of 5.
    // That layer replaces the own layers of the mesh renderers, but the skinned one stays on 7.
    Extensions::Draw(root, Vector3(0, 0, 10), Quaternion::identity(), Vector3::one(), {}, 5);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].layer, 5);
    EXPECT_EQ(draws[2].layer, 5);
    EXPECT_EQ(draws[3].layer, 7);
    EXPECT_FALSE(draws[0].camera.IsSet());

    h.Step();
    child->SetActive(false);
    // Passing the object's own transform as the placement draws it where it stands, at x = 50.
    // Root and Skin remain, one draw each.
    Extensions::Draw(root, root->transform());
    ASSERT_EQ(draws.size(), 2u);  // the inactive child is skipped
    EXPECT_VECTOR3_NEAR(draws[0].matrix.GetPosition(), Vector3(50, 0, 0), 1e-4f);
}

TEST_F(SceneObjectDraw, FaultsStopTheCallAndKeepEarlierDraws) {
    EXPECT_THROW(Extensions::Draw({}, Matrix4::identity()), NullReferenceError);

    auto root = MeshObject("Root", {}, MakeCube(), {red}, 0);
    auto short1 =
        MeshObject("Short", root, MakeCube(2), {red}, 0);  // drawn first: sub-mesh 1 has no material
    // Sub-meshes go from the last to the first, so index 1 fails against the single material
    // before index 0 could be recorded.
    EXPECT_THROW(Extensions::Draw(root, Matrix4::identity()), IndexOutOfRangeError);
    EXPECT_TRUE(Graphics::frameDraws().empty());

    short1->FindComponent<MeshRenderer>()->SetSharedMaterials({red, blue});
    auto bare = Child(root, "Bare");  // a renderer without a filter, drawn first
    bare->AddComponent<MeshRenderer>();
    EXPECT_THROW(Extensions::Draw(root, Matrix4::identity()), NullReferenceError);
    // Removes the object at once, so the next calls do not trip over the missing filter again.
    DestroyNow(bare);
    auto empty = MeshObject("Empty", root, {}, {red}, 0);
    auto last = MeshObject("Last", root, MakeCube(), {red}, 0);
    empty->transform().MoveToLastSibling();
    // Order now: Root, Short, Last, Empty; Empty is drawn first and has no mesh.
    EXPECT_THROW(Extensions::Draw(root, Matrix4::identity()), NullReferenceError);
    // No frame step has run since the test began, so an empty list shows that none of the failed
    // calls recorded a draw.
    EXPECT_TRUE(Graphics::frameDraws().empty());
    // Moves Last behind Empty, so that it is now drawn first.
    last->transform().MoveToLastSibling();
    EXPECT_THROW(Extensions::Draw(root, Matrix4::identity()), NullReferenceError);
    EXPECT_EQ(Graphics::frameDraws().size(), 1u);  // Last was drawn before Empty failed
}

TEST_F(SceneObjectDraw, LocalMeshBoundsEncloseEveryMeshAndTheOrigin) {
    auto root = SceneObject::Create("Root");
    // The root is moved and turned so that any leak of its world placement into the result would
    // break the expected numbers.
    root->transform().SetPosition({-30, 4, 2});
    root->transform().SetRotation(Quaternion::Euler(0, 30, 0));
    EXPECT_EQ(Extensions::GetLocalMeshBounds(*root), Box());

    auto cube = MeshObject("Cube", root, MakeCube(), {red}, 0);
    cube->transform().SetLocalPosition({10, 0, 0});
    // The cube covers x from 9.5 to 10.5, but the box also takes in the root's origin, so its
    // minimum x is 0.
    Box bounds = Extensions::GetLocalMeshBounds(*root);
    EXPECT_VECTOR3_NEAR(bounds.min(), Vector3(0, -0.5f, -0.5f), 1e-4f);
    EXPECT_VECTOR3_NEAR(bounds.max(), Vector3(10.5f, 0.5f, 0.5f), 1e-4f);

    auto tall = MeshObject("Tall", root, MakeCube(), {red}, 0);
    tall->transform().SetLocalScale({1, 4, 1});
    // Scale comes before rotation: the half height 0.5 * 4 = 2 turns onto the x axis, giving -2 to
    // 2. Only the minimum x of the joint box changes, as 10.5 is still the maximum.
    tall->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));  // lies along x
    bounds = Extensions::GetLocalMeshBounds(*root);
    EXPECT_VECTOR3_NEAR(bounds.min(), Vector3(-2, -0.5f, -0.5f), 1e-4f);
    EXPECT_VECTOR3_NEAR(bounds.max(), Vector3(10.5f, 0.5f, 0.5f), 1e-4f);

    tall->SetActive(false);
    EXPECT_VECTOR3_NEAR(Extensions::GetLocalMeshBounds(*root).min(), Vector3(0, -0.5f, -0.5f), 1e-4f);
    // A filter without a mesh is an error here, not an empty contribution.
    MeshObject("NoMesh", root, {}, {}, 0);
    EXPECT_THROW(Extensions::GetLocalMeshBounds(*root), NullReferenceError);
}

}  // namespace
