/*
 * Works on a scene object together with its descendants: naming, destroying, layer and tag
 * changes, child lookup, drawing and bounds. Drawing and bounds share RelativeTo, which expresses
 * a component's placement in the root object's space so that the whole group can be moved by one
 * matrix. The Draw overloads reduce their placement to a matrix and meet in the first one, which
 * passes sub-meshes to DrawSubMeshes. Layer and tag changes first collect the sub-tree into a list
 * and then edit it.
 */
#include "foundation/extensions/SceneObjectExtensions.h"

#include <string>
#include <vector>

#include "foundation/extensions/GeometryExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace Extensions {

using platform::Matrix4;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

namespace {

// Collecting before editing keeps the walk apart from the changes. The visitor hands out const
// objects; the cast only restores the access the caller already had through the non-const obj.
std::vector<SceneObject*> SubtreeIncludingInactive(SceneObject& obj) {
    std::vector<SceneObject*> objects;
    obj.VisitSubtree(true, [&](const SceneObject& o) {
        objects.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    return objects;
}

// The component's placement relative to `obj`.
Matrix4 RelativeTo(const SceneObject& obj, const platform::Component& component) {
    // Read right to left: component space to world, then world to the space of obj. With no
    // rotation or scale, obj at x = 10 and a component at x = 13 give an offset of 3, so drawing
    // at x = 100 puts that mesh at 103.
    return obj.transform().fromWorldMatrix() * component.transform().toWorldMatrix();
}

const platform::Ref<platform::Material>& MaterialAt(const platform::Renderer& renderer, int index) {
    const auto& materials = renderer.sharedMaterials();
    // The negative test must come before the cast, which would turn a negative index into a huge
    // unsigned one.
    if (index < 0 || static_cast<std::size_t>(index) >= materials.size()) {
        throw platform::IndexOutOfRangeError("Index was outside the bounds of the array.");
    }
    return materials[static_cast<std::size_t>(index)];
}

void DrawSubMeshes(const platform::Ref<platform::Mesh>& mesh, const Matrix4& matrix,
                   const platform::Renderer& renderer, int layer,
                   const platform::Ref<platform::Camera>& camera) {
    // Sub-mesh i uses material i, so the renderer needs at least as many materials as the mesh has
    // sub-meshes. Counting down means a missing material is met at the highest index, before any
    // sub-mesh of this mesh is submitted.
    for (int i = mesh->subMeshCount() - 1; i >= 0; --i) {
        platform::Graphics::DrawMesh(mesh, matrix, MaterialAt(renderer, i), layer, camera, i);
    }
}

}  // namespace

void hardDestroyObject(platform::Ref<SceneObject>& obj) {
    // The engine has no editing mode outside play, so the deferred destroy is always right.
    platform::Destroy(obj);
    // Emptied only after Destroy has received it; the other way round, the variable would no
    // longer name the object to destroy.
    obj = {};
    obj = SceneObject::Create();
    platform::Destroy(obj);
    obj = {};
}

// Recurses to the root and builds the name on the way back: "/Boat" first, then "/Boat" + "/" +
// "Mast". A separator inside an object's name is not escaped.
std::string GetFullName(const SceneObject& obj, char separator) {
    const SceneObject* parent = obj.parent();
    std::string prefix = parent ? GetFullName(*parent, separator) : std::string();
    return prefix + separator + obj.name();
}

std::string GetFullName(const platform::Component& component, char separator) {
    return GetFullName(component.sceneObject(), separator);
}

// Scale, then rotation, then position; changing the order changes the result. With position
// (10,0,0), scale 2 and no rotation, the point (1,0,0) becomes (12,0,0), while
// LocalTransformVector gives (2,0,0) and LocalTransformDirection (1,0,0).
Vector3 LocalTransformPoint(const Transform& t, Vector3 p) {
    return t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), p);
}

Vector3 LocalTransformVector(const Transform& t, Vector3 v) {
    return t.localRotation() * Vector3::Scale(t.localScale(), v);
}

Vector3 LocalTransformDirection(const Transform& t, Vector3 d) {
    return t.localRotation() * d;
}

void SetLayerRecursively(SceneObject& obj, int layer) {
    const std::vector<SceneObject*> objects = SubtreeIncludingInactive(obj);
    // The unsigned cast covers both ends in one test, since -1 becomes a very large number.
    if (static_cast<unsigned>(layer) >= 32u)
        platform::Log::Info("Layer: " + std::to_string(layer));
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->SetLayer(layer);
}

void SetTagRecursively(SceneObject& obj, const std::string& tag) {
    const std::vector<SceneObject*> objects = SubtreeIncludingInactive(obj);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->SetTag(tag);
}

// Direct children are tested before any descent, so a direct child wins over a deeper namesake.
// After that the search is depth first: a deep match under child 0 comes before a grandchild under
// child 1. The starting transform itself is not a candidate.
Transform* FindChildDeep(const Transform& t, std::string_view name) {
    if (Transform* found = t.Find(name))
        return found;
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        if (Transform* found = FindChildDeep(t.GetChild(i), name))
            return found;
    }
    return nullptr;
}

void Draw(const platform::Ref<SceneObject>& obj, const Matrix4& matrix,
          const platform::Ref<platform::Camera>& camera, int layer) {
    if (!obj)
        throw platform::NullReferenceError("");
    const SceneObject& root = *obj.Get();

    const auto renderers = root.FindComponentsInChildren<platform::MeshRenderer>();
    for (auto it = renderers.rbegin(); it != renderers.rend(); ++it) {
        const platform::MeshRenderer& renderer = **it;
        const platform::Ref<platform::MeshFilter> filter =
            renderer.sceneObject().FindComponent<platform::MeshFilter>();
        const platform::Ref<platform::Mesh> mesh = filter->sharedMesh();
        // Only -1 asks for the renderer's own layer, and it is resolved per renderer, so one call
        // can draw on several layers.
        const int drawLayer = layer == -1 ? renderer.sceneObject().layer() : layer;
        DrawSubMeshes(mesh, matrix * RelativeTo(root, renderer), renderer, drawLayer, camera);
    }

    // Skinned renderers hold their mesh themselves, so no filter is looked up.
    const auto skinned = root.FindComponentsInChildren<platform::SkinnedMeshRenderer>();
    for (auto it = skinned.rbegin(); it != skinned.rend(); ++it) {
        const platform::SkinnedMeshRenderer& renderer = **it;
        DrawSubMeshes(renderer.sharedMesh(), matrix * RelativeTo(root, renderer), renderer,
                      renderer.sceneObject().layer(), {});
    }
}

void Draw(const platform::Ref<SceneObject>& obj, const Transform& transform,
          const platform::Ref<platform::Camera>& camera, int layer) {
    Draw(obj, transform.toWorldMatrix(), camera, layer);
}

void Draw(const platform::Ref<SceneObject>& obj, Vector3 position, platform::Quaternion rotation,
          Vector3 scale, const platform::Ref<platform::Camera>& camera, int layer) {
    Draw(obj, Matrix4::TRS(position, rotation, scale), camera, layer);
}

platform::Box GetLocalMeshBounds(const SceneObject& obj) {
    // Growth starts from the default box at the origin, so a single mesh spanning x = 4 to 6 gives
    // 0 to 6. With no filters that default box is returned.
    platform::Box bounds;
    const auto filters = obj.FindComponentsInChildren<platform::MeshFilter>();
    for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
        const platform::MeshFilter& filter = **it;
        // Each mesh box is brought into the space of obj before merging, as boxes from different
        // spaces cannot be joined.
        bounds.Encapsulate(TransformBounds(RelativeTo(obj, filter), filter.sharedMesh()->bounds()));
    }
    return bounds;
}

}  // namespace Extensions
