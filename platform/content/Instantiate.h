#pragma once
// Instantiate: copies a template or a live object — the whole tree, names, tags, layers, each
// object's active flag, each component's enabled flag, local placement and every designer field
// (current values for a live source). References that point into the copied tree are remapped
// to the copies; references outside it are kept; run-time fields start from their defaults.
// The placement is applied and the whole copy exists before anything in it wakes. The copy's
// root is named after the source + "(Clone)"; children keep their names.

#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

/// A copy in the active scene (or under `parent`, keeping the source's local placement
/// relative to it unless `worldPositionStays`). Throws ArgumentNullError for an absent source.
Ref<SceneObject> Instantiate(const Ref<SceneObject>& source, Transform* parent = nullptr,
                             bool worldPositionStays = false);
/// A copy placed at a world position and rotation (under `parent` when given).
Ref<SceneObject> Instantiate(const Ref<SceneObject>& source, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);

/// Copies the component's whole tree and returns the corresponding component of the copy.
Ref<Component> InstantiateComponent(const Ref<Component>& source, Transform* parent, bool worldPositionStays);
Ref<Component> InstantiateComponent(const Ref<Component>& source, Vector3 position, Quaternion rotation,
                                    Transform* parent);

template <class T>
requires std::is_base_of_v<Component, T> Ref<T> Instantiate(const Ref<T>& source, Transform* parent = nullptr,
                                                            bool worldPositionStays = false) {
    return RefCast<T>(InstantiateComponent(Ref<Component>(source), parent, worldPositionStays));
}
template <class T>
requires std::is_base_of_v<Component, T> Ref<T> Instantiate(const Ref<T>& source, Vector3 position,
                                                            Quaternion rotation,
                                                            Transform* parent = nullptr) {
    return RefCast<T>(InstantiateComponent(Ref<Component>(source), position, rotation, parent));
}

/// A run-time copy of a data asset (its designer fields), named source + "(Clone)" and enabled.
Ref<DataAsset> InstantiateDataAsset(const Ref<DataAsset>& source);
template <class T>
requires std::is_base_of_v<DataAsset, T> Ref<T> Instantiate(const Ref<T>& source) {
    return RefCast<T>(InstantiateDataAsset(Ref<DataAsset>(source)));
}

}  // namespace platform
