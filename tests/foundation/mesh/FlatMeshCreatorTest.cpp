/*
 * Builds flat grids with FlatMeshCreator::CreateMesh and pins down their layout: vertex order,
 * texture coordinates, winding, bounds and the quad counts returned beside the mesh. The fixture's
 * Create packs its arguments into parameters and lets the call write the counts into the shared
 * res, which the tests then compare. Later cases cover rounding, other axes, a zero size and sizes
 * that give an empty mesh.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "foundation/mesh/FlatMeshCreator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;
using testing::ElementsAre;
using VeskaEngine::FlatMeshCreator;

namespace {

class FlatMeshCreatorTest : public testing::Test {
protected:
    Ref<Mesh> Create(Vector2 meshSize, Vector2 quadSize = {1, 1}, Vector2 textureSize = {1, 1},
                     Vector3 xAxis = {1, 0, 0}, Vector3 yAxis = {0, 1, 0}) {
        FlatMeshCreator::MeshParameters p;
        p._meshSize = meshSize;
        p._quadSize = quadSize;
        p._textureSize = textureSize;
        p._xAxis = xAxis;
        p._yAxis = yAxis;
        return FlatMeshCreator::CreateMesh(p, res);
    }
    kelmo::test::EngineHarness h;
    // Starts at -1, which no grid can have as a count, so a comparison passes only if CreateMesh
    // really wrote it.
    Vector2i res{-1, -1};
};

TEST_F(FlatMeshCreatorTest, TwoByOneGridHasItsVerticesCoordinatesAndTriangles) {
    auto mesh = Create({2, 1});
    EXPECT_EQ(res, Vector2i(2, 1));
    // Vertices run row by row from the -x, +y corner. Two quads make a row of three, so vertex 3
    // lies right below vertex 0.
    EXPECT_THAT(mesh->vertices(),
                ElementsAre(Vector3(-1, 0.5f, 0), Vector3(0, 0.5f, 0), Vector3(1, 0.5f, 0),
                            Vector3(-1, -0.5f, 0), Vector3(0, -0.5f, 0), Vector3(1, -0.5f, 0)));
    EXPECT_THAT(mesh->uv(), ElementsAre(Vector2(0, 1), Vector2(1, 1), Vector2(2, 1), Vector2(0, 0),
                                        Vector2(1, 0), Vector2(2, 0)));
    // Each quad gives two triangles, here 0, 1, 3 and 1, 4, 3, wound clockwise as seen from -z,
    // the side the normals face.
    EXPECT_THAT(mesh->triangles(), ElementsAre(0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4));
    EXPECT_THAT(mesh->normals(), testing::Each(Vector3(0, 0, -1)));
    EXPECT_THAT(mesh->colors(), testing::Each(Color::white()));
    EXPECT_EQ(mesh->bounds().min(), Vector3(-1, -0.5f, 0));
    EXPECT_EQ(mesh->bounds().max(), Vector3(1, 0.5f, 0));
}

TEST_F(FlatMeshCreatorTest, QuadCountsRoundUpSoTheGridCoversTheSize) {
    auto mesh = Create({2.5f, 0.4f});
    EXPECT_EQ(res, Vector2i(3, 1));  // a height below one quad still gives one row of quads
    ASSERT_EQ(mesh->vertexCount(), 8u);
    // The grid starts at minus half the requested size, 2.5 / 2 = 1.25, so the surplus from
    // rounding up falls on the far side: -1.25 + 3 = 1.75.
    EXPECT_VECTOR3_NEAR(mesh->vertices()[0], Vector3(-1.25f, 0.2f, 0), 1e-6f);
    EXPECT_VECTOR3_NEAR(mesh->vertices()[3], Vector3(1.75f, 0.2f, 0), 1e-6f);   // past +x/2
    EXPECT_VECTOR3_NEAR(mesh->vertices()[7], Vector3(1.75f, -0.8f, 0), 1e-6f);  // past -y/2
    EXPECT_EQ(mesh->triangles().size(), 18u);
}

TEST_F(FlatMeshCreatorTest, TextureRepeatsEveryTextureSize) {
    auto mesh = Create({2, 2}, {1, 1}, {2, 2});
    EXPECT_THAT(mesh->uv(), ElementsAre(Vector2(0, 1), Vector2(0.5f, 1), Vector2(1, 1), Vector2(0, 0.5f),
                                        Vector2(0.5f, 0.5f), Vector2(1, 0.5f), Vector2(0, 0),
                                        Vector2(0.5f, 0), Vector2(1, 0)));
}

TEST_F(FlatMeshCreatorTest, AxesLayTheGridInTheirPlane) {
    auto mesh = Create({2, 4}, {1, 2}, {1, 1}, {1, 0, 0}, {0, 0, 1});
    EXPECT_EQ(res, Vector2i(2, 2));
    EXPECT_EQ(mesh->vertices().front(), Vector3(-1, 0, 2));
    EXPECT_EQ(mesh->vertices().back(), Vector3(1, 0, -2));
    // The normal is the second axis crossed with the first: z cross x is +y, as y cross x is -z
    // for the default axes.
    EXPECT_THAT(mesh->normals(), testing::Each(Vector3(0, 1, 0)));
    EXPECT_EQ(mesh->bounds().size(), Vector3(2, 0, 4));
}

TEST_F(FlatMeshCreatorTest, ZeroMeshSizeGivesARowOfVerticesWithoutTriangles) {
    auto mesh = Create({0, 1});
    EXPECT_EQ(res, Vector2i(0, 1));
    // Zero columns still leave one line of vertices: (0 + 1) * (1 + 1) = 2.
    EXPECT_EQ(mesh->vertexCount(), 2u);
    EXPECT_TRUE(mesh->triangles().empty());
}

TEST_F(FlatMeshCreatorTest, UnusableQuadSizesGiveAnEmptyMesh) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero, negative and NaN sizes come first, then counts too large to build: 1 / 1e-30 is 1e30
    // quads a side, far beyond an int.
    const Vector2 cases[][2] = {
        {{2, 1}, {0, 1}},   {{2, 1}, {1, 0}},       {{2, 1}, {-1, 1}},          {{-2, 1}, {1, 1}},
        {{2, 1}, {nan, 1}}, {{1e9f, 1e9f}, {1, 1}}, {{1, 1}, {1e-30f, 1e-30f}},
    };
    for (const auto& c : cases) {
        // Without the reset, the zeros left by the previous case would pass for this one.
        res = {-1, -1};
        auto mesh = Create(c[0], c[1]);
        ASSERT_TRUE(mesh) << c[0] << " " << c[1];
        EXPECT_EQ(mesh->vertexCount(), 0u) << c[0] << " " << c[1];
        EXPECT_TRUE(mesh->triangles().empty());
        EXPECT_EQ(res, Vector2i(0, 0));
    }
    EXPECT_TRUE(h.log().Contains(LogType::Error, "quad sizes must be positive"));
}

TEST_F(FlatMeshCreatorTest, DefaultParametersMakeOneUnitQuad) {
    FlatMeshCreator::MeshParameters p;
    auto mesh = FlatMeshCreator::CreateMesh(p, res);
    EXPECT_EQ(res, Vector2i(1, 1));
    // A single quad has two vertices per row, so its lower corners are 2 and 3.
    EXPECT_THAT(mesh->triangles(), ElementsAre(0, 1, 2, 1, 3, 2));
    DestroyNow(mesh);
    EXPECT_FALSE(mesh);
}

}  // namespace
