#pragma once
// CharacterMover: a capsule collider that moves its object on request, colliding with and
// sliding along the solid colliders of the layers in its collision mask. It keeps no position of
// its own: writing its object's transform teleports it.
//
// `Move(motion)` (the capsule stands along the object's up axis):
// - a capsule that starts inside solid geometry is pushed out first;
// - the motion is swept in a few passes: each stops short of what it hits by the skin width and
//   slides the rest along the surface; a surface whose normal does not oppose the motion (the
//   deck the character stands on) does not block;
// - triggers, the mover itself and colliders outside the mask never block; there is no gravity,
//   no stepping and no slope limit;
// - while disabled (or inactive) it does nothing; a motion that is not finite moves nothing and
//   logs an error.
// `velocity()` is the last move's actual displacement divided by that frame's time, zero while
// disabled.

#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace platform {

class CharacterMover : public Collider {
    KELMO_OBJECT(CharacterMover, Collider, "platform.CharacterMover")
public:
    CharacterMover() = default;

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    float height() const { return height_; }
    void SetHeight(float height) { height_ = height; }
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width) { skinWidth_ = width; }
    /// The layers (bit per layer) whose colliders block the mover.
    int collisionMask() const { return collisionMask_; }
    void SetCollisionMask(int mask) { collisionMask_ = mask; }

    /// Moves by `motion` (world units) as described above.
    void Move(Vector3 motion);
    Vector3 velocity() const;

    ColliderShape shape() const override {
        return {.kind = ColliderShape::Kind::Capsule,
                .center = center_,
                .size = {},
                .radius = radius_,
                .height = height_,
                .mesh = nullptr};
    }

    static void Reflect(TypeBuilder<CharacterMover>& t) {
        t.Field("center", &CharacterMover::center_, kSerialized);
        t.Field("radius", &CharacterMover::radius_, kSerialized);
        t.Field("height", &CharacterMover::height_, kSerialized);
        t.Field("skinWidth", &CharacterMover::skinWidth_, kSerialized);
        t.Field("collisionMask", &CharacterMover::collisionMask_, kSerialized);
    }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float skinWidth_ = 0.08f;
    int collisionMask_ = -1;
    Vector3 velocity_;
};

}  // namespace platform
