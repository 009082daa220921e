/*
 * Checks the rules that keep a mesh consistent: indices must name existing vertices, and
 * per-vertex streams must match the vertex count. Wrong data is logged and refused with the old
 * data kept, whereas a sub-mesh index out of range throws. Vertices therefore have to be set
 * before the triangles and streams that depend on them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/render/Mesh.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using testing::ElementsAre;

namespace {

class MeshTest : public testing::Test {
protected:
    void SetUp() override {
        mesh = Mesh::Create("Quad");
        mesh->SetVertices({{-1, 0, 2}, {1, 0, 2}, {1, 3, 2}, {-1, 3, -4}});
    }
    kelmo::test::EngineHarness h;
    Ref<Mesh> mesh;
};

TEST_F(MeshTest, SettingTrianglesRecalculatesTheBounds) {
    // Setting vertices alone leaves the bounds empty; they are worked out when triangles arrive.
    EXPECT_EQ(mesh->bounds(), Box());
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    // Each axis is taken separately: z = -4 comes from the last vertex alone.
    EXPECT_EQ(mesh->bounds().min(), Vector3(-1, 0, -4));
    EXPECT_EQ(mesh->bounds().max(), Vector3(1, 3, 2));
    EXPECT_THAT(mesh->triangles(), ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_EQ(mesh->name(), "Quad");
}

TEST_F(MeshTest, RefusesIndicesThatNameNoVertexOrMakeNoWholeTriangles) {
    // A valid list goes in first, so the final check can show that none of the refused calls
    // replaced it.
    mesh->SetTriangles({0, 1, 2});
    mesh->SetTriangles({0, 1, 4});
    EXPECT_TRUE(h.log().Contains(LogType::Error, "index 4 names no vertex"));
    mesh->SetTriangles({0, 1, -1});
    mesh->SetTriangles({0, 1});
    EXPECT_TRUE(h.log().Contains(LogType::Error, "not a multiple of 3"));
    EXPECT_THAT(mesh->triangles(), ElementsAre(0, 1, 2));
    // A single vertex would leave indices 1 and 2 pointing at nothing, so the old four stay.
    mesh->SetVertices({{0, 0, 0}});
    EXPECT_TRUE(h.log().Contains(LogType::Error, "Mesh vertices refused"));
    EXPECT_EQ(mesh->vertexCount(), 4u);
}

TEST_F(MeshTest, StreamsMustMatchTheVertices) {
    mesh->SetNormals({{0, 0, -1}});
    EXPECT_TRUE(h.log().Contains(LogType::Error, "normals must be as many as its vertices"));
    EXPECT_TRUE(mesh->normals().empty());
    mesh->SetNormals(std::vector<Vector3>(4, {0, 0, -1}));
    mesh->SetUV(std::vector<Vector2>(4, {1, 1}));
    mesh->SetColors(std::vector<Color>(4, Color::white()));
    EXPECT_EQ(mesh->normals().size(), 4u);
    EXPECT_EQ(mesh->uv().size(), 4u);
    EXPECT_EQ(mesh->colors().size(), 4u);
    // New positions of another count drop the streams that no longer fit.
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Dropping from 4 vertices to 3 is accepted here because no triangles have been set.
    EXPECT_TRUE(mesh->normals().empty());
    EXPECT_TRUE(mesh->uv().empty());
}

TEST_F(MeshTest, SubMeshesHoldTheirOwnIndices) {
    EXPECT_EQ(mesh->subMeshCount(), 1);
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({0, 2, 3}, 1);
    EXPECT_THAT(mesh->GetTriangles(1), ElementsAre(0, 2, 3));
    // The full list joins the sub-meshes in index order.
    EXPECT_THAT(mesh->triangles(), ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_THROW(mesh->GetTriangles(2), IndexOutOfRangeError);
    EXPECT_THROW(mesh->SetTriangles({0, 1, 2}, -1), IndexOutOfRangeError);
    // A mesh keeps at least one sub-mesh, so a count of 0 changes nothing.
    mesh->SetSubMeshCount(0);
    EXPECT_EQ(mesh->subMeshCount(), 2);

    // Without a sub-mesh index the call replaces all the triangles and folds the mesh back to one
    // sub-mesh.
    mesh->SetTriangles({1, 2, 3});
    EXPECT_EQ(mesh->subMeshCount(), 1);
    mesh->Clear();
    EXPECT_EQ(mesh->vertexCount(), 0u);
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_EQ(mesh->bounds(), Box());
}

TEST_F(MeshTest, IsAnEngineAssetThatCanBeDestroyed) {
    EXPECT_EQ(mesh->GetType().qualifiedName, "platform.Mesh");
    // The reference turns false once its mesh is destroyed, without being reset.
    DestroyNow(mesh);
    EXPECT_FALSE(mesh);
}

}  // namespace
