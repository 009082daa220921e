#pragma once
// Collider: a shape on a scene object that rays, trigger zones and character movers see. The
// shapes are its subclasses: BoxShape, SphereShape, CapsuleShape, MeshShape (and the
// CharacterMover's capsule). Rules:
// - A collider takes part in physics while it has woken, is enabled and its object is active in
//   the hierarchy; it sits on its object's layer. A disabled or inactive collider is seen by
//   nothing and gets no trigger events.
// - Shapes follow the object's world placement and world scale as they are when physics next
//   looks (a query, a move or a physics step); nothing is simulated.
// - A trigger (`isTrigger`, settable at run time) blocks nothing and is ignored by rays; its
//   overlaps with character movers and with colliders under a Rigidbody raise
//   OnTriggerEnter/Stay/Exit on both objects (PhysicsWorld.h).
// - Sizes that are not finite keep the collider out of physics, with an error logged.

#include <memory>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {

namespace detail {
struct PhysicsEntry;
}

/// What a collider's shape is, in the object's own space (before world scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size;         // box
    float radius = 0.0f;  // sphere, capsule
    float height = 0.0f;  // capsule, end to end along its object's up axis
    const Mesh* mesh = nullptr;
};

class Collider : public Component {
    KELMO_OBJECT(Collider, Component, "platform.Collider")
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    /// The shape as it is now, in the object's space.
    virtual ColliderShape shape() const = 0;

    static void Reflect(TypeBuilder<Collider>& t) {
        t.Field("isTrigger", &Collider::isTrigger_, kSerialized);
    }

protected:
    Collider() = default;
    void OnWake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    detail::PhysicsEntry* entry_ = nullptr;  // owned by the physics world
};

class BoxShape : public Collider {
    KELMO_OBJECT(BoxShape, Collider, "platform.BoxShape")
public:
    BoxShape() = default;

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Box,
                .center = center_,
                .size = size_,
                .radius = 0,
                .height = 0,
                .mesh = nullptr};
    }

    static void Reflect(TypeBuilder<BoxShape>& t) {
        t.Field("center", &BoxShape::center_, kSerialized);
        t.Field("size", &BoxShape::size_, kSerialized);
    }

private:
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

/// A sphere; its radius scales with the largest axis of the world scale.
class SphereShape : public Collider {
    KELMO_OBJECT(SphereShape, Collider, "platform.SphereShape")
public:
    SphereShape() = default;

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Sphere,
                .center = center_,
                .size = {},
                .radius = radius_,
                .height = 0,
                .mesh = nullptr};
    }

    static void Reflect(TypeBuilder<SphereShape>& t) {
        t.Field("center", &SphereShape::center_, kSerialized);
        t.Field("radius", &SphereShape::radius_, kSerialized);
    }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

/// A capsule standing along its object's up axis; `height` is end to end (at least twice the
/// radius). The radius scales with the larger of the x and z world scale, the height with y.
class CapsuleShape : public Collider {
    KELMO_OBJECT(CapsuleShape, Collider, "platform.CapsuleShape")
public:
    CapsuleShape() = default;

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    float height() const { return height_; }
    void SetHeight(float height) { height_ = height; }

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Capsule,
                .center = center_,
                .size = {},
                .radius = radius_,
                .height = height_,
                .mesh = nullptr};
    }

    static void Reflect(TypeBuilder<CapsuleShape>& t) {
        t.Field("center", &CapsuleShape::center_, kSerialized);
        t.Field("radius", &CapsuleShape::radius_, kSerialized);
        t.Field("height", &CapsuleShape::height_, kSerialized);
    }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

/// Static triangle geometry from a mesh, read when the collider first takes part (and again when
/// the mesh reference changes). A mesh without triangles takes no part (a warning is logged).
class MeshShape : public Collider {
    KELMO_OBJECT(MeshShape, Collider, "platform.MeshShape")
public:
    MeshShape() = default;

    const Ref<Mesh>& mesh() const { return mesh_; }
    void SetMesh(Ref<Mesh> mesh) { mesh_ = std::move(mesh); }

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Mesh,
                .center = {},
                .size = {},
                .radius = 0,
                .height = 0,
                .mesh = mesh_.Get()};
    }

    static void Reflect(TypeBuilder<MeshShape>& t) { t.Field("mesh", &MeshShape::mesh_, kSerialized); }

private:
    Ref<Mesh> mesh_;
};

}  // namespace platform
