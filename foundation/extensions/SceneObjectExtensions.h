#pragma once
// Extensions (scene objects): the slash-separated full name of an object, destroying an
// object held in a variable, mapping through a transform's own local placement, setting a
// layer or tag on a whole sub-tree, finding a descendant by name at any depth, drawing the
// meshes of an object and its children at another placement, and the local box around all
// of an object's meshes.
//
// Objects are taken by reference (a missing one fails at the caller's dereference with the
// engine's null-object error), except where a member tests for a missing object itself.

#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/math/Box.h"
#include "platform/math/Matrix4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Extensions {

/// Destroys the object at the end of the frame and empties the variable. (It then also makes
/// and destroys one empty object through the variable, which is empty again afterwards.)
void hardDestroyObject(platform::Ref<platform::SceneObject>& obj);

/// The parent's full name, the separator and the object's name; a root gives the separator
/// and its name ("/Boat/Mast").
std::string GetFullName(const platform::SceneObject& obj, char separator = '/');
/// The full name of the component's object.
std::string GetFullName(const platform::Component& component, char separator = '/');

/// From t's own space into its parent's: P + R × (S ⊙ p) with t's local placement.
platform::Vector3 LocalTransformPoint(const platform::Transform& t, platform::Vector3 p);
/// R × (S ⊙ v).
platform::Vector3 LocalTransformVector(const platform::Transform& t, platform::Vector3 v);
/// R × d (no scale).
platform::Vector3 LocalTransformDirection(const platform::Transform& t, platform::Vector3 d);

/// Sets the layer on the object and all its descendants, inactive ones included; a layer
/// outside 0..31 logs "Layer: " and the number as info once and is set all the same.
void SetLayerRecursively(platform::SceneObject& obj, int layer);
/// Sets the tag on the object and all its descendants, inactive ones included.
void SetTagRecursively(platform::SceneObject& obj, const std::string& tag);

/// A direct child by name (or "a/b" path) first, then each child's sub-tree in index order;
/// inactive objects included. Null when none is found.
platform::Transform* FindChildDeep(const platform::Transform& t, std::string_view name);

/// Draws the meshes of the object and its descendants (objects inactive in the hierarchy
/// skipped) in this frame as if the object stood at `matrix`: each mesh renderer's filter
/// mesh, sub-meshes from the last to the first, with the renderer's shared material of that
/// index, on `layer` (its own object's layer for -1) in `camera` (empty: every camera); then
/// each skinned renderer's mesh on its own object's layer in every camera.
/// A missing object throws NullReferenceError; a renderer without a filter or mesh throws
/// NullReferenceError and one with too few materials IndexOutOfRangeError, keeping the draws
/// submitted before it.
void Draw(const platform::Ref<platform::SceneObject>& obj, const platform::Matrix4& matrix,
          const platform::Ref<platform::Camera>& camera = {}, int layer = -1);
/// As above at the transform's local-to-world placement.
void Draw(const platform::Ref<platform::SceneObject>& obj, const platform::Transform& transform,
          const platform::Ref<platform::Camera>& camera = {}, int layer = -1);
/// As above at the placement of the three.
void Draw(const platform::Ref<platform::SceneObject>& obj, platform::Vector3 position,
          platform::Quaternion rotation, platform::Vector3 scale,
          const platform::Ref<platform::Camera>& camera = {}, int layer = -1);

/// The box, in the object's local space, around the meshes of its mesh filters and those of
/// its descendants (objects inactive in the hierarchy skipped); it always holds the local
/// origin. A filter without a mesh throws NullReferenceError.
platform::Box GetLocalMeshBounds(const platform::SceneObject& obj);

}  // namespace Extensions
