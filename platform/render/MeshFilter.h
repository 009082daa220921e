#pragma once
// MeshFilter: holds the mesh that the mesh renderer on the same object draws.

#include <utility>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {

class MeshFilter : public Component {
    KELMO_OBJECT(MeshFilter, Component, "platform.MeshFilter")
public:
    MeshFilter() = default;

    /// The mesh asset, shared with every other filter that names it; may be empty.
    const Ref<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(Ref<Mesh> mesh) { sharedMesh_ = std::move(mesh); }

    static void Reflect(TypeBuilder<MeshFilter>& t) {
        t.Field("sharedMesh", &MeshFilter::sharedMesh_, kSerialized);
    }

private:
    Ref<Mesh> sharedMesh_;
};

}  // namespace platform
