/*
 * Stores a mesh's vertex streams and index lists, and checks new data against what is already held
 * before taking it. Streams and triangles are checked against the vertices, and new vertices
 * against the triangles. To go below the highest index in use, replace the triangles or call Clear
 * first. Bounds follow SetTriangles and Clear but not SetVertices, so call RecalculateBounds after
 * moving vertices.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace platform {

Ref<Mesh> Mesh::Create(std::string name) {
    Ref<Mesh> mesh = DataAsset::Create<Mesh>();
    if (mesh)
        mesh->SetName(std::move(name));
    return mesh;
}

// An empty stream passes at any vertex count, which lets a caller remove one. With 4 vertices,
// sizes 0 and 4 pass and 3 is refused.
bool Mesh::CheckStream(std::size_t size, const char* what) const {
    if (size == 0 || size == vertices_.size())
        return true;
    Log::Error(std::string("Mesh ") + what + " must be as many as its vertices (" + std::to_string(size) +
               " given, " + std::to_string(vertices_.size()) + " vertices): " + name());
    return false;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    std::size_t highest = 0;
    // Tells a mesh without indices from one whose highest index is 0; otherwise an empty vertex
    // list would be refused even with no triangles, since 0 >= 0.
    bool any = false;
    for (const auto& list : subMeshes_) {
        for (int index : list) {
            // The cast relies on SetTriangles having refused negative indices.
            highest = std::max(highest, static_cast<std::size_t>(index));
            any = true;
        }
    }
    // With a highest index of 5, six vertices are enough and five are refused.
    if (any && highest >= vertices.size()) {
        Log::Error("Mesh vertices refused: its triangles name vertex " + std::to_string(highest) + ": " +
                   name());
        return;
    }
    vertices_ = std::move(vertices);
    // Streams whose length no longer fits are dropped. Those of equal length stay, even if the
    // vertices moved, so the caller may need to set new normals.
    if (normals_.size() != vertices_.size())
        normals_.clear();
    if (colors_.size() != vertices_.size())
        colors_.clear();
    if (uv_.size() != vertices_.size())
        uv_.clear();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (CheckStream(normals.size(), "normals"))
        normals_ = std::move(normals);
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (CheckStream(colors.size(), "colours"))
        colors_ = std::move(colors);
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    if (CheckStream(uv.size(), "texture coordinates"))
        uv_ = std::move(uv);
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 1) {
        Log::Error("A mesh has at least one sub-mesh: " + name());
        return;
    }
    subMeshes_.resize(static_cast<std::size_t>(count));
}

// Builds a new list on each call. Indices are copied unshifted because all sub-meshes index the
// same vertex list.
std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& list : subMeshes_)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    subMeshes_.resize(1);
    SetTriangles(std::move(triangles), 0);
}

// The reference points into the mesh, so a later change to its triangles or sub-mesh count can
// alter or invalidate it.
const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw IndexOutOfRangeError("Sub-mesh index out of range");
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

// A bad sub-mesh index throws, while bad triangle data is logged and refused. The whole list is
// checked before any of it is stored, so a refusal leaves the old indices in place.
void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw IndexOutOfRangeError("Sub-mesh index out of range");
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh triangles refused: the index count is not a multiple of 3: " + name());
        return;
    }
    for (int index : triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices_.size()) {
            Log::Error("Mesh triangles refused: index " + std::to_string(index) +
                       " names no vertex: " + name());
            return;
        }
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Box();
        return;
    }
    // Starts from a real vertex, not from zero, so x values of 2 and 5 give 2..5 and not 0..5.
    // Vertices that no triangle names count too.
    Vector3 low = vertices_.front();
    Vector3 high = low;
    for (const Vector3& v : vertices_) {
        low = Vector3::Min(low, v);
        high = Vector3::Max(high, v);
    }
    bounds_.SetMinMax(low, high);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    // Puts back one empty list, so sub-mesh 0 still exists for the next SetTriangles.
    subMeshes_.assign(1, {});
    bounds_ = Box();
}

// Counts elements, not reserved capacity. Four vertices with normals and 6 indices give 48 + 48 +
// 24 = 120 bytes.
std::int64_t Mesh::RuntimeMemorySize() const {
    std::int64_t indices = 0;
    for (const std::vector<int>& subMesh : subMeshes_)
        indices += static_cast<std::int64_t>(subMesh.size());
    const auto bytes = [](std::size_t count, std::int64_t each) {
        return static_cast<std::int64_t>(count) * each;
    };
    return bytes(vertices_.size(), 12) + bytes(normals_.size(), 12) + bytes(colors_.size(), 16) +
           bytes(uv_.size(), 8) + indices * 4;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::Mesh)
