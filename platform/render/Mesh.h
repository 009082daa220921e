#pragma once
// Mesh: triangle geometry held by the engine as an asset. Per-vertex streams (positions,
// normals, colours, one set of texture coordinates) and one triangle index list per sub-mesh.
// Meshes made at run time (`Mesh::Create`) are owned by the engine until destroyed with
// `platform::Destroy`/`DestroyNow`; holders keep a `Ref<Mesh>`.
//
// Rules:
// - Set the positions first: the other streams must be empty or as long as the positions,
//   and triangle indices must name existing vertices. A stream or index list that breaks
//   this is refused with a logged error and the mesh stays as it was.
// - Setting triangles recalculates the bounds; `RecalculateBounds` does it on demand.

#include <string>
#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/math/Box.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class Mesh : public DataAsset {
    KELMO_OBJECT(Mesh, DataAsset, "platform.Mesh")
public:
    Mesh() = default;

    /// A new empty mesh with one (empty) sub-mesh, owned by the engine.
    static Ref<Mesh> Create(std::string name = "");

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices);
    std::size_t vertexCount() const { return vertices_.size(); }

    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> colors);
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);

    /// At least 1. Growing adds empty sub-meshes; shrinking drops the last ones.
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);

    /// Every sub-mesh's indices, concatenated in sub-mesh order.
    std::vector<int> triangles() const;
    /// Makes the mesh a single sub-mesh holding `triangles`.
    void SetTriangles(std::vector<int> triangles);
    /// The indices of one sub-mesh; an index outside 0..subMeshCount-1 throws
    /// IndexOutOfRangeError.
    const std::vector<int>& GetTriangles(int subMesh) const;
    void SetTriangles(std::vector<int> triangles, int subMesh);

    /// The local-space box around the vertices ((0, 0, 0) with zero size when there are none).
    const Box& bounds() const { return bounds_; }
    void SetBounds(const Box& bounds) { bounds_ = bounds; }
    void RecalculateBounds();

    /// Removes all vertices, streams and indices (one empty sub-mesh stays).
    void Clear();

    /// The bytes of the vertex streams it holds (12 a position or normal, 16 a colour, 8 a
    /// texture coordinate) and of its indices (4 each).
    std::int64_t RuntimeMemorySize() const override;

private:
    bool CheckStream(std::size_t size, const char* what) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<int>> subMeshes_ = std::vector<std::vector<int>>(1);
    Box bounds_;
};

}  // namespace platform
