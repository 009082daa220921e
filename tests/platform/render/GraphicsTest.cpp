/*
 * Checks that DrawMesh records each accepted call with its arguments, that a bad mesh or sub-mesh
 * leaves no record, and that renderers share materials by reference. A small component draws from
 * its frame callback, so stepping the harness shows how long a record lives: it is dropped when
 * the next frame begins, before components draw again.
 */
#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// Vertices go in first because SetTriangles checks its indices against them.
Ref<Mesh> MakeTriangle() {
    auto mesh = Mesh::Create("Triangle");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

// Draws its mesh every frame, as a renderer would.
class EveryFrameDrawer : public Component {
    KELMO_OBJECT(EveryFrameDrawer, Component, "EveryFrameDrawer")
public:
    Ref<Mesh> mesh;

protected:
    void OnFrame() override { Graphics::DrawMesh(mesh, Matrix4::identity(), {}, 3); }
};

TEST(Graphics, RecordsDrawsAndClearsThemWhenTheNextFrameBegins) {
    kelmo::test::EngineHarness h;
    auto mesh = MakeTriangle();
    auto material = Material::Create("Sand");
    auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    const Matrix4 placement = Matrix4::Translate({1, 2, 3});

    Graphics::DrawMesh(mesh, placement, material, 5, camera, 0);
    ASSERT_EQ(Graphics::frameDraws().size(), 1u);
    // This refers into the frame's list, which the step below empties, so it must not be read
    // after that.
    const DrawCall& draw = Graphics::frameDraws().front();
    EXPECT_EQ(draw.mesh, mesh);
    EXPECT_EQ(draw.matrix, placement);
    EXPECT_EQ(draw.material, material);
    EXPECT_EQ(draw.layer, 5);
    EXPECT_EQ(draw.camera, camera);
    EXPECT_EQ(draw.subMeshIndex, 0);

    h.Step();
    EXPECT_TRUE(Graphics::frameDraws().empty());

    SceneObject::Create("Drawer")->AddComponent<EveryFrameDrawer>(
        [&](EveryFrameDrawer& d) { d.mesh = mesh; });
    // Three frames each draw once, yet one record remains because every new frame discards the one
    // before.
    h.Step(3);
    ASSERT_EQ(Graphics::frameDraws().size(), 1u);
    EXPECT_EQ(Graphics::frameDraws().front().layer, 3);
    EXPECT_FALSE(Graphics::frameDraws().front().camera.IsSet());
}

TEST(Graphics, RefusesAMissingMeshAndAnUnknownSubMesh) {
    kelmo::test::EngineHarness h;
    // A missing mesh throws, while a bad sub-mesh index only logs an error. The triangle has one
    // sub-mesh, so index 0 is valid and index 1 is not.
    EXPECT_THROW(Graphics::DrawMesh({}, Matrix4::identity(), {}, 0), ArgumentNullError);
    auto mesh = MakeTriangle();
    Graphics::DrawMesh(mesh, Matrix4::identity(), {}, 0, {}, 1);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "sub-mesh index 1 is out of range"));
    // A reference to a destroyed mesh is treated like a null one, even though the variable still
    // exists.
    DestroyNow(mesh);
    EXPECT_THROW(Graphics::DrawMesh(mesh, Matrix4::identity(), {}, 0), ArgumentNullError);
    EXPECT_TRUE(Graphics::frameDraws().empty());
}

TEST(Renderer, SharesMaterialsBySubMesh) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("Hull");
    auto renderer = object->AddComponent<MeshRenderer>();
    EXPECT_FALSE(renderer->sharedMaterial().IsSet());
    auto wood = Material::Create("Wood");
    auto paint = Material::Create("Paint");
    renderer->SetSharedMaterial(wood);
    ASSERT_EQ(renderer->sharedMaterials().size(), 1u);
    renderer->SetSharedMaterials({wood, paint});
    // The single setter replaces slot 0 and keeps the list's length: {wood, paint} becomes {paint,
    // paint}.
    renderer->SetSharedMaterial(paint);
    EXPECT_EQ(renderer->sharedMaterials()[0], paint);
    EXPECT_EQ(renderer->sharedMaterials()[1], paint);

    auto other = SceneObject::Create("Deck")->AddComponent<MeshRenderer>();
    other->SetSharedMaterial(paint);
    // Both renderers point at the same material, so one colour change shows through each of them,
    // while wood keeps its default white.
    paint->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(renderer->sharedMaterial()->color(), other->sharedMaterial()->color());
    EXPECT_EQ(wood->color(), Color::white());
}

}  // namespace

KELMO_REGISTER_TYPE(EveryFrameDrawer)
