/*
 * Builds a grid mesh from a size, a quad size and two axes. The quad counts are worked out and
 * checked in floating point before anything is converted to int or allocated. Vertices are then
 * laid out row by row, and the triangle indices rely on that same layout. Both the success and the
 * failure path return a created mesh, so a caller tells them apart by `resOut` or the empty mesh.
 */
#include "foundation/mesh/FlatMeshCreator.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/math/Color.h"

namespace VeskaEngine {

using platform::Vector2;
using platform::Vector3;

namespace {

// A quad count usable as a grid size: a whole number from 0 whose grid can be indexed by int.
bool ValidCount(float count) {
    // The int maximum rounds up to 2147483648 as a float, which no longer fits an int, so the
    // comparison must be strict. The finite test also rejects the NaN from 0 / 0.
    return std::isfinite(count) && count >= 0.0f &&
           count < static_cast<float>(std::numeric_limits<int>::max());
}

}  // namespace

platform::Ref<platform::Mesh> FlatMeshCreator::CreateMesh(const MeshParameters& meshParams,
                                                          platform::Vector2i& resOut) {
    // Rounding up makes the grid cover the whole size: a width of 2.5 with quads of 1 gives 3
    // columns, with vertices at x = −1.25, −0.25, 0.75 and 1.75.
    const float countX = std::ceil(meshParams._meshSize.x / meshParams._quadSize.x);
    const float countY = std::ceil(meshParams._meshSize.y / meshParams._quadSize.y);
    platform::Ref<platform::Mesh> mesh = platform::Mesh::Create();
    // Set before the check so that the early return already reports zero counts.
    resOut = {0, 0};
    // Zero or negative quad sizes would make infinite or negative counts; a grid whose vertex
    // count does not fit an int index would overflow the index arithmetic.
    const bool valid = ValidCount(countX) && ValidCount(countY) &&
                       (static_cast<double>(countX) + 1.0) * (static_cast<double>(countY) + 1.0) <=
                           static_cast<double>(std::numeric_limits<int>::max());
    if (!valid) {
        platform::Log::Error(
            "FlatMeshCreator: the quad sizes must be positive and the grid small enough to index");
        return mesh;
    }
    const int nx = static_cast<int>(countX);
    const int ny = static_cast<int>(countY);
    const int rowWidth = nx + 1;
    const std::size_t vertexCount = static_cast<std::size_t>(rowWidth) * static_cast<std::size_t>(ny + 1);

    const Vector3 normal = Vector3::Cross(meshParams._yAxis, meshParams._xAxis);
    const Vector3 start = -(meshParams._meshSize.x / 2.0f) * meshParams._xAxis +
                          (meshParams._meshSize.y / 2.0f) * meshParams._yAxis;
    const Vector3 stepX = meshParams._quadSize.x * meshParams._xAxis;
    const Vector3 stepY = meshParams._quadSize.y * meshParams._yAxis;
    const float du = meshParams._quadSize.x / meshParams._textureSize.x;
    const float dv = meshParams._quadSize.y / meshParams._textureSize.y;

    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    positions.reserve(vertexCount);
    uvs.reserve(vertexCount);
    for (int j = 0; j <= ny; ++j) {
        for (int i = 0; i <= nx; ++i) {
            // Each position is computed from its indices rather than by adding steps up, so
            // rounding errors do not build up across the grid.
            positions.push_back(start + static_cast<float>(i) * stepX - static_cast<float>(j) * stepY);
            // Row j = ny, the bottom one, gets v = 0. With a quad of 1 and a texture of 2 the step
            // is 0.5, so one repeat spans two quads.
            uvs.emplace_back(static_cast<float>(i) * du, static_cast<float>(ny - j) * dv);
        }
    }

    std::vector<int> triangles;
    triangles.reserve(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) * 6);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // `v` is the quad's top-left vertex. With 3 columns `rowWidth` is 4, so the first quad
            // yields (0, 1, 4) and (1, 5, 4). Both triangles wind so that the cross product of
            // their edges points along `normal`; swapping two indices would turn a face against
            // its normal.
            const int v = j * rowWidth + i;
            triangles.insert(triangles.end(),
                             {v, v + 1, v + rowWidth, v + 1, v + rowWidth + 1, v + rowWidth});
        }
    }

    mesh->SetVertices(std::move(positions));
    // `positions` has been moved from by now, so the lengths come from `vertexCount`.
    mesh->SetNormals(std::vector<Vector3>(vertexCount, normal));
    mesh->SetColors(std::vector<platform::Color>(vertexCount, platform::Color::white()));
    mesh->SetUV(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    resOut = {nx, ny};
    return mesh;
}

}  // namespace VeskaEngine
