/*
 * Mirrors colliders into a Bullet collision world and answers rays, character moves and trigger
 * events from it. Each collider has one heap-allocated entry, reachable from the collider and from
 * its Bullet object's user pointer. `Sync` copies shape, placement, layer and trigger state into
 * the entry, and it runs over all entries before a ray, a move or a step looks at Bullet. `Step`
 * then compares the touching pairs with those of the step before and sends enter, stay and exit
 * calls. The callbacks read the synced entry, not the collider, so a query made without a sync
 * would see old state.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace detail {

// Links one collider to its Bullet object. Bullet and the collider both hold raw pointers to it,
// so it must stay at one address while registered; that is why the world keeps entries behind
// unique pointers.
struct PhysicsEntry {
    Ref<Collider> collider;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;
    // The unscaled triangle tree, kept between builds so that a change of scale needs just a new
    // thin wrapper in `shape`. It reads from `triangles`, which must outlive it.
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    std::int32_t meshId = 0;
    // Its own position in `Impl::entries`, kept current by `Remove` so that removal needs no
    // search.
    std::size_t index = 0;
    std::uint64_t order = 0;  // when it joined: orders the pairs, and so the events of a step
    bool inWorld = false;
    bool placed = false;  // the object's world transform matches `position` and `rotation`
    bool built = false;   // `shape` matches `dims` and `scale`
    bool broken = false;  // the last build failed: out of physics until the shape changes
    bool trigger = false;
    bool agent = false;  // a character mover or under a rigid body
    int layer = 0;
    ColliderShape dims;
    Vector3 scale;
    Vector3 position;
    Quaternion rotation;
    // The built shape in the object's frame, for the "contains the ray's origin" test.
    btVector3 halfExtents{0, 0, 0};
    btScalar radius = 0;
    // From the capsule's centre to the centre of either end cap, along local y.
    btScalar halfSegment = 0;
};

}  // namespace detail

using detail::PhysicsEntry;

namespace {

// Not owned: whoever installs a world must also install null or another one before destroying it.
PhysicsWorld* g_world = nullptr;

// Upper bounds on the work of one `Move`; whatever motion or overlap is left after the last pass
// is dropped.
constexpr int kSlidePasses = 4;
constexpr int kPushOutPasses = 4;
// Overlaps shallower than this are contact noise, not a start inside geometry.
constexpr btScalar kPushOutSlop = btScalar(1e-4);
// A contact whose normal is not at least this much against the motion does not block it.
constexpr btScalar kOpposingDot = btScalar(1e-4);
// Rays reach this much (relative, at least absolute) beyond their length, so that a surface at
// exactly the length is met despite rounding.
constexpr float kRayReachTolerance = 1e-4f;

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Exact comparisons: any change of placement must reach the world.
// Bit for bit, so that a NaN compares equal to itself and is reported once.
bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(Vector3 a, Vector3 b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}
bool Same(Quaternion a, Quaternion b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}
bool Same(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && Same(a.center, b.center) && Same(a.size, b.size) && Same(a.radius, b.radius) &&
           Same(a.height, b.height) && a.mesh == b.mesh;
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

PhysicsEntry& EntryOf(const btCollisionObject* object) {
    return *static_cast<PhysicsEntry*>(object->getUserPointer());
}
// Bullet stores the collision object as the proxy's client object, so the entry is two pointer
// steps away.
PhysicsEntry& EntryOf(const btBroadphaseProxy* proxy) {
    return EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Mask -1 accepts even a layer outside 0 to 31. Under another mask such a layer matches nothing,
// which also keeps the shift below within the 32 bits where it is defined. Mask 5 (binary 101)
// accepts layers 0 and 2.
bool OnLayers(const PhysicsEntry& e, int mask) {
    if (mask == -1)
        return true;
    if (e.layer < 0 || e.layer > 31)
        return false;
    return ((static_cast<std::uint32_t>(mask) >> e.layer) & 1u) != 0;
}

// Judges the point in the object's own frame against the sizes `Build` stored, with scale already
// applied. A point exactly on the surface counts as inside.
bool Contains(const PhysicsEntry& e, const btVector3& worldPoint) {
    const btVector3 p = e.object.getWorldTransform().invXform(worldPoint);
    switch (e.dims.kind) {
        case ColliderShape::Kind::Box:
            return std::fabs(p.x()) <= e.halfExtents.x() && std::fabs(p.y()) <= e.halfExtents.y() &&
                   std::fabs(p.z()) <= e.halfExtents.z();
        case ColliderShape::Kind::Sphere:
            return p.length2() <= e.radius * e.radius;
        case ColliderShape::Kind::Capsule: {
            // The nearest point of the core segment. With halfSegment 0.5 and radius 0.5, the
            // point (0, 0.9, 0) clamps to y 0.5, is 0.4 away and so lies inside.
            const btScalar y = std::clamp(p.y(), -e.halfSegment, e.halfSegment);
            return (p - btVector3(0, y, 0)).length2() <= e.radius * e.radius;
        }
        case ColliderShape::Kind::Mesh:
            return false;  // open geometry has no inside
    }
    return false;
}

// Trigger pairs only: the broadphase keeps no other pair, so a step costs nothing for solids.
struct TriggerPairFilter final : btOverlapFilterCallback {
    // Replaces Bullet's group and mask test. The trigger and the agent may be the same collider: a
    // trigger under a rigid body pairs with a plain static collider.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const PhysicsEntry& ea = EntryOf(a);
        const PhysicsEntry& eb = EntryOf(b);
        return (ea.trigger || eb.trigger) && (ea.agent || eb.agent);
    }
};

struct TouchCallback final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0)
            touching = true;
        return 0;
    }
};

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask)
        : ClosestRayResultCallback(from, to), mask_(mask) {}
    // Runs before the exact ray test, so a collider around the origin is skipped as a whole and
    // cannot hide one further along the ray.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsEntry& e = EntryOf(proxy);
        return !e.trigger && OnLayers(e, mask_) && !Contains(e, m_rayFromWorld);
    }

private:
    int mask_;
};

// Solid colliders of the mover's mask, other than the mover itself.
bool Blocks(const PhysicsEntry& self, const PhysicsEntry& other, int mask) {
    return &self != &other && !other.trigger && OnLayers(other, mask);
}

// Keeps just the deepest overlap, the one `Move` resolves first. As `deepest` starts at 0,
// contacts that merely touch leave the result at zero.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const PhysicsEntry& self, int mask) : self_(self), mask_(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(self_, EntryOf(proxy), mask_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet gives overlap as a negative distance: -0.03 means 0.03 deep.
        const btScalar depth = -cp.getDistance();
        if (depth > deepest) {
            deepest = depth;
            // The manifold's normal points from B towards A: away from the other towards the mover.
            normal = a->getCollisionObject() == &self_.object ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
    btScalar deepest = 0;
    btVector3 normal{0, 0, 0};

private:
    const PhysicsEntry& self_;
    int mask_;
};

// Finds the first surface that stops a sweep. `direction` must be of unit length, since the facing
// test compares a plain dot product with a fixed limit.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const PhysicsEntry& self, int mask, const btVector3& from, const btVector3& to,
                  const btVector3& direction)
        : ClosestConvexResultCallback(from, to), self_(self), mask_(mask), direction_(direction) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(self_, EntryOf(proxy), mask_);
    }
    // Returning the current closest fraction ignores this hit and lets the search go on. Moving
    // along (1, 0, 0) over a floor with normal (0, 1, 0) gives a dot product of 0, so the floor is
    // ignored; a wall with normal (-1, 0, 0) gives -1 and blocks.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Sweeps report the normal towards the moving shape: only a surface facing the motion
        // blocks it (not the deck underfoot when walking).
        if (n.dot(direction_) > -kOpposingDot)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    const PhysicsEntry& self_;
    int mask_;
    btVector3 direction_;
};

}  // namespace

struct PhysicsWorld::Impl {
    // Two touching colliders under their joining numbers, the smaller first, so that the same two
    // colliders compare equal in every step. Joining numbers are not reused, so a new collider
    // cannot be taken for a destroyed one.
    struct Pair {
        std::uint64_t idA = 0;
        std::uint64_t idB = 0;
        Ref<Collider> a;
        Ref<Collider> b;
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool SameAs(const Pair& o) const { return idA == o.idA && idB == o.idB; }
    };
    enum class Kind { Enter, Stay, Exit };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    TriggerPairFilter filter;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    // `previous` holds the last step's touching pairs in sorted order; the others are working
    // lists, kept as members so their storage is reused.
    std::vector<Pair> previous, current, enters, stays, exits;
    std::uint64_t nextOrder = 0;

    Impl() { broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter); }

    // Takes the object out of Bullet, along with its broadphase pairs, but keeps the entry and its
    // built shape. `previous` is untouched, so a collider that is back by the next step still
    // continues its pairs. Calling it twice does no harm.
    void Leave(PhysicsEntry& e) {
        if (e.inWorld) {
            world.removeCollisionObject(&e.object);
            e.inWorld = false;
        }
    }

    bool Build(PhysicsEntry& e, const Collider& c, const ColliderShape& s, Vector3 scale);
    void Sync(PhysicsEntry& e);
    void SyncAll() {
        // By index: a log handler reached from a sync may destroy a collider.
        for (std::size_t i = 0; i < entries.size(); ++i)
            Sync(*entries[i]);
    }
    void Deliver(Kind kind, const std::vector<Pair>& pairs);

    // Exact touch test for a pair whose bounding boxes overlap. For two spheres the cores are
    // their centres and the margins their radii: radii 1 and 0.5 touch when the centres are at
    // most 1.5 apart.
    bool Touching(btCollisionObject& a, btCollisionObject& b) {
        const btCollisionShape* sa = a.getCollisionShape();
        const btCollisionShape* sb = b.getCollisionShape();
        if (sa->isConvex() && sb->isConvex()) {
            // Whether they touch is all a trigger needs: the distance between the shapes' cores
            // against their margins, without the cost of a penetration depth.
            const auto* ca = static_cast<const btConvexShape*>(sa);
            const auto* cb = static_cast<const btConvexShape*>(sb);
            btGjkEpaSolver2::sResults r;
            if (btGjkEpaSolver2::Distance(ca, a.getWorldTransform(), cb, b.getWorldTransform(),
                                          btVector3(1, 0, 0), r))
                return r.distance <= ca->getMargin() + cb->getMargin();
            // `Distance` also returns false when the cores themselves overlap, which is a sure
            // touch. Any other failure falls through to the contact test, as do shapes that are
            // not convex, such as meshes.
            if (r.status == btGjkEpaSolver2::sResults::Penetrating)
                return true;
        }
        TouchCallback touch;
        world.contactPairTest(&a, &b, touch);
        return touch.touching;
    }
};

// Makes the Bullet shape for `s` at `scale` and stores the sizes `Contains` needs. On false the
// object has not been given a new shape, so the caller must keep it out of the world.
bool PhysicsWorld::Impl::Build(PhysicsEntry& e, const Collider& c, const ColliderShape& s, Vector3 scale) {
    if (!Finite(s.center) || !Finite(s.size) || !std::isfinite(s.radius) || !std::isfinite(s.height) ||
        !Finite(scale)) {
        Log::Error("A collider's size, centre or scale is not a finite number; it takes no part in physics.",
                   &c);
        return false;
    }
    // Boxes, spheres and capsules look the same mirrored, so a negative scale counts by its size.
    // The mesh case passes the signed scale on, so a mirrored mesh stays mirrored.
    const Vector3 k = Abs(scale);
    std::unique_ptr<btCollisionShape> shape;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Size (2, 1, 4) at scale (1, -2, 0.5) gives half extents (1, 1, 1).
            const Vector3 half = Vector3::Scale(Abs(s.size), k) * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside the box: keep it within thin boxes.
            box->setMargin(std::min(box->getMargin(), std::min({half.x, half.y, half.z}) * 0.5f));
            e.halfExtents = ToBt(half);
            shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 3, 2) becomes 1.5.
            e.radius = std::fabs(s.radius) * std::max({k.x, k.y, k.z});
            shape = std::make_unique<btSphereShape>(e.radius);
            break;
        case ColliderShape::Kind::Capsule: {
            e.radius = std::fabs(s.radius) * std::max(k.x, k.z);
            // The height includes both caps, while Bullet wants the length between the cap
            // centres. Height 2 with radius 0.5 gives a half segment of 0.5 and a length of 1; a
            // height below the diameter gives 0, a plain sphere.
            const float height = std::fabs(s.height) * k.y;
            e.halfSegment = std::max(0.0f, height * 0.5f - e.radius);
            shape = std::make_unique<btCapsuleShape>(e.radius, e.halfSegment * 2);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const Mesh* mesh = s.mesh;
            const std::int32_t id = mesh ? mesh->InstanceId() : 0;
            // The tree is costly to build, so it is made anew just for another mesh or when the
            // last attempt left none.
            if (!e.meshShape || e.meshId != id) {
                // The tree goes before the triangles it reads from.
                e.meshShape.reset();
                e.triangles.reset();
                e.meshId = id;
                const std::vector<int> indices = mesh ? mesh->triangles() : std::vector<int>{};
                if (indices.size() < 3) {
                    Log::Warning("A mesh collider has no triangles; it takes no part in physics.", &c);
                    return false;
                }
                const std::vector<Vector3>& vertices = mesh->vertices();
                if (!std::all_of(vertices.begin(), vertices.end(), Finite)) {
                    Log::Error(
                        "A mesh collider's mesh has a vertex that is not finite; it takes no part in "
                        "physics.",
                        &c);
                    return false;
                }
                auto triangles = std::make_unique<btTriangleMesh>();
                // One or two indices left over at the end are ignored: 7 indices make two
                // triangles.
                for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
                    triangles->addTriangle(ToBt(vertices[indices[i]]), ToBt(vertices[indices[i + 1]]),
                                           ToBt(vertices[indices[i + 2]]));
                e.meshShape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
                e.triangles = std::move(triangles);
            }
            shape = std::make_unique<btScaledBvhTriangleMeshShape>(e.meshShape.get(), ToBt(scale));
            break;
        }
    }
    // The object must point at the new shape before the next line frees the old one.
    e.object.setCollisionShape(shape.get());
    e.shape = std::move(shape);
    return true;
}

// Brings one entry in line with its collider, in a fixed order: shape first, then flags and
// placement, then membership of the Bullet world. Adding an object lets pairs form, so everything
// the filter and the bounding box depend on must be set by then.
void PhysicsWorld::Impl::Sync(PhysicsEntry& e) {
    Collider* c = e.collider.Get();
    if (!c || !c->isActiveAndEnabled()) {
        Leave(e);
        return;
    }
    const ColliderShape s = c->shape();
    const Transform& t = c->transform();
    const Vector3 scale = t.worldScale();
    const bool reshaped = !e.built || !Same(s, e.dims) || !Same(scale, e.scale);
    if (reshaped) {
        // Recorded before the build, even if it fails: a broken shape is then neither rebuilt nor
        // logged again until its dimensions or scale change.
        e.dims = s;
        e.scale = scale;
        e.built = true;
        e.broken = !Build(e, *c, s, scale);
    }
    if (e.broken) {
        Leave(e);
        return;
    }
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const bool moved =
        reshaped || !e.placed || !e.inWorld || !Same(position, e.position) || !Same(rotation, e.rotation);
    // Read on each sync without a refilter, because the pair filter does not look at layers; the
    // query callbacks do.
    e.layer = c->sceneObject().layer();
    bool refilter = c->isTrigger() != e.trigger;
    e.trigger = c->isTrigger();
    if (moved) {
        // Re-judged when the collider moves: re-parenting under a rigid body shows from then on.
        const bool agent = dynamic_cast<const CharacterMover*>(c) != nullptr ||
                           static_cast<bool>(c->sceneObject().FindComponentInParents<Rigidbody>());
        refilter = refilter || agent != e.agent;
        e.agent = agent;
        e.position = position;
        e.rotation = rotation;
        e.placed = true;
        // The shape's centre is an offset in the object's local space. Position (10, 0, 0), centre
        // (1, 0, 0) and scale 2 without rotation put the Bullet object at (12, 0, 0).
        const Vector3 origin = position + rotation * Vector3::Scale(s.center, scale);
        e.object.setWorldTransform(
            btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBt(origin)));
    }
    if (e.inWorld && refilter)
        Leave(e);  // the pair filter only judges pairs as they form
    if (!e.inWorld) {
        world.addCollisionObject(&e.object);
        e.inWorld = true;
    } else if (moved) {
        // Bullet does not notice a changed transform or shape by itself; without this the
        // broadphase would go on using the old bounds.
        world.updateSingleAabb(&e.object);
    }
}

// Sends one kind of event for the given pairs, to the first collider's object and then to the
// second's. Handlers run arbitrary scene code, so liveness is judged anew before each pair and
// again between its two halves.
void PhysicsWorld::Impl::Deliver(Kind kind, const std::vector<Pair>& pairs) {
    const auto live = [](const Collider* c) {
        return c && c->isActiveAndEnabled() && !c->IsDestroyPending() && !c->sceneObject().IsDestroyPending();
    };
    const auto send = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
        // Handlers may add or remove components or destroy either collider, so the references and
        // the component count are read again on each round instead of being held across a call.
        for (std::size_t i = 0;; ++i) {
            Collider* s = self.Get();
            Collider* o = other.Get();
            if (!s || !o || i >= s->sceneObject().componentCount())
                return;
            Component& target = s->sceneObject().GetComponentAt(i);
            if (!target.isActiveAndEnabled())
                continue;
            SceneHost::Current().Guard(&target, [&] {
                switch (kind) {
                    case Kind::Enter:
                        target.OnTriggerEnter(*o);
                        break;
                    case Kind::Stay:
                        target.OnTriggerStay(*o);
                        break;
                    case Kind::Exit:
                        target.OnTriggerExit(*o);
                        break;
                }
            });
        }
    };
    for (const Pair& p : pairs) {
        if (!live(p.a.Get()) || !live(p.b.Get()))
            continue;
        send(p.a, p.b);
        // If the first side's handlers switched off or destroyed either collider, the second side
        // is not told.
        if (!live(p.a.Get()) || !live(p.b.Get()))
            continue;
        send(p.b, p.a);
    }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Clears the colliders' back pointers, so that one which outlives the world does not reach into a
// freed entry. Objects leave Bullet while its world still exists.
PhysicsWorld::~PhysicsWorld() {
    for (auto& e : impl_->entries) {
        impl_->Leave(*e);
        if (Collider* c = e->collider.Get())
            c->entry_ = nullptr;
    }
    impl_->entries.clear();
}

PhysicsWorld* PhysicsWorld::TryCurrent() noexcept {
    return g_world;
}
void PhysicsWorld::Install(PhysicsWorld* world) noexcept {
    g_world = world;
}

// Registers the collider without placing it: it enters the Bullet world at the next sync, if it is
// active and enabled. Adding it again changes nothing.
void PhysicsWorld::Add(Collider& collider) {
    if (collider.entry_)
        return;
    auto entry = std::make_unique<PhysicsEntry>();
    entry->collider = Ref<Collider>(collider);
    entry->object.setUserPointer(entry.get());
    entry->index = impl_->entries.size();
    entry->order = ++impl_->nextOrder;
    collider.entry_ = entry.get();
    impl_->entries.push_back(std::move(entry));
}

// Fills the gap with the last entry instead of shifting the rest: removing A from A, B, C leaves
// C, B with C's index set to 0. Event order rests on `order`, so this reshuffle does not affect
// it.
void PhysicsWorld::Remove(Collider& collider) {
    PhysicsEntry* e = collider.entry_;
    if (!e)
        return;
    collider.entry_ = nullptr;
    impl_->Leave(*e);
    auto& entries = impl_->entries;
    const std::size_t index = e->index;
    if (index + 1 != entries.size()) {
        // Frees the removed entry, so `e` must not be used from here on; its index was copied
        // beforehand.
        entries[index] = std::move(entries.back());
        entries[index]->index = index;
    }
    entries.pop_back();
}

std::size_t PhysicsWorld::participantCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->entries.begin(), impl_->entries.end(),
                                                  [](const auto& e) { return e->inWorld; }));
}

// Finds the touching trigger pairs, sorts them and merges them with the previous step's list to
// tell new, lasting and ended pairs apart. The lists are complete before the first handler runs.
void PhysicsWorld::Step() {
    Impl& m = *impl_;
    m.SyncAll();
    m.broadphase.calculateOverlappingPairs(&m.dispatcher);
    m.current.clear();
    btBroadphasePairArray& pairs = m.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        // The broadphase pairs bounding boxes, which may overlap while the shapes are still apart.
        if (!m.Touching(*a, *b))
            continue;
        Impl::Pair p{.idA = 0, .idB = 0, .a = EntryOf(a).collider, .b = EntryOf(b).collider};
        p.idA = EntryOf(a).order;
        p.idB = EntryOf(b).order;
        // Bullet may give the two sides in either order. The numbers and the references must swap
        // together.
        if (p.idB < p.idA) {
            std::swap(p.idA, p.idB);
            std::swap(p.a, p.b);
        }
        m.current.push_back(std::move(p));
    }
    std::sort(m.current.begin(), m.current.end());

    m.enters.clear();
    m.stays.clear();
    m.exits.clear();
    const auto partakes = [](const Ref<Collider>& c) { return c && c->isActiveAndEnabled(); };
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks both sorted lists side by side. With previous (1,2), (1,4) and current (1,2), (3,5):
    // (1,2) is in both and stays, (1,4) sorts before (3,5) and ends, then (3,5) enters.
    while (i < m.current.size() || j < m.previous.size()) {
        if (j == m.previous.size() || (i < m.current.size() && m.current[i] < m.previous[j])) {
            m.enters.push_back(m.current[i++]);
        } else if (i == m.current.size() || m.previous[j] < m.current[i]) {
            // A pair ended by a collider leaving physics ends without an exit.
            const Impl::Pair& p = m.previous[j++];
            if (partakes(p.a) && partakes(p.b))
                m.exits.push_back(p);
        } else {
            m.stays.push_back(m.current[i++]);
            ++j;
        }
    }
    // Done before delivery, so the next step compares against this step's touches whatever the
    // handlers do. The old list is now in `current` and is cleared at the next step.
    m.previous.swap(m.current);
    m.Deliver(Impl::Kind::Enter, m.enters);
    m.Deliver(Impl::Kind::Stay, m.stays);
    m.Deliver(Impl::Kind::Exit, m.exits);
}

bool PhysicsWorld::CastRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RayHit* hit) {
    if (!Finite(origin) || !Finite(direction) || !std::isfinite(maxDistance)) {
        Log::Error(
            "A physics ray's origin, direction or length is not a finite number; the ray meets nothing.");
        return false;
    }
    const Vector3 dir = direction.normalized();
    // These inputs are valid but meet nothing, so they return without a log entry and before the
    // cost of a sync.
    if (maxDistance < 0 || Same(dir, Vector3{}))
        return false;
    Impl& m = *impl_;
    m.SyncAll();
    // A length of 10 reaches to 10.001, one of 0.5 to 0.5001.
    const float reach = maxDistance + kRayReachTolerance * std::max(1.0f, maxDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    RayCallback ray(from, to, layerMask);
    m.world.rayTest(from, to, ray);
    if (!ray.hasHit())
        return false;
    if (hit) {
        // The fraction is relative to the lengthened ray, hence `reach`. The cap keeps a hit in
        // the extra stretch from being reported beyond the length asked for: 10.0005 on a ray of
        // 10 becomes 10.
        hit->distance = std::min(ray.m_closestHitFraction * reach, maxDistance);
        hit->point = FromBt(ray.m_hitPointWorld);
        hit->normal = FromBt(ray.m_hitNormalWorld.normalized());
        hit->collider = EntryOf(ray.m_collisionObject).collider;
    }
    return true;
}

// Moves in three stages: push out of overlaps, sweep and slide along what blocks, then write the
// result to the transform. The returned displacement includes the push-out, so it can be non-zero
// even for a zero motion.
Vector3 PhysicsWorld::Move(CharacterMover& mover, Vector3 motion) {
    Impl& m = *impl_;
    m.SyncAll();
    // Fetched after the sync, which may have taken the mover out of the world. A mover that takes
    // no part does not move at all.
    PhysicsEntry* e = mover.entry_;
    if (!e || !e->inWorld)
        return {};
    const int mask = mover.collisionMask();
    const btScalar skin = std::max(0.0f, mover.skinWidth());
    btTransform placement = e->object.getWorldTransform();
    const btVector3 start = placement.getOrigin();
    btVector3 p = start;
    // Shows the working position `p` to Bullet, so that the next contact test measures from there.
    const auto place = [&] {
        placement.setOrigin(p);
        e->object.setWorldTransform(placement);
        m.world.updateSingleAabb(&e->object);
    };

    // Sweeps do not see what they start inside of: get out of it first.
    for (int pass = 0; pass < kPushOutPasses; ++pass) {
        // One contact is resolved per pass, then the overlap is measured again, since leaving one
        // surface may change the depth in another, as in a corner.
        PenetrationCallback inside(*e, mask);
        m.world.contactTest(&e->object, inside);
        if (inside.deepest <= kPushOutSlop)
            break;
        // Out to the surface only: a mover standing on a deck it touches stays where it is.
        p += inside.normal * inside.deepest;
        place();
    }

    // The sweep takes convex shapes, so this cast requires that a mover's shape is not of the mesh
    // kind.
    const auto* capsule = static_cast<const btConvexShape*>(e->object.getCollisionShape());
    btVector3 remaining = ToBt(motion);
    for (int pass = 0; pass < kSlidePasses; ++pass) {
        const btScalar length = remaining.length();
        // Also keeps the division below away from a zero length.
        if (length < btScalar(1e-6))
            break;
        const btVector3 dir = remaining / length;
        const btTransform from(placement.getBasis(), p);
        const btTransform to(placement.getBasis(), p + remaining);
        SweepCallback sweep(*e, mask, from.getOrigin(), to.getOrigin(), dir);
        // The sweep starts from `p`, not from the object's place in Bullet, and the mover ignores
        // itself, so the object need not be updated between passes.
        m.world.convexSweepTest(capsule, from, to, sweep, 0);
        if (!sweep.hasHit()) {
            p += remaining;
            break;
        }
        const btScalar reached = sweep.m_closestHitFraction * length;
        const btVector3 n = sweep.m_hitNormalWorld.normalized();
        // Backing off along the motion so that the gap to the surface is the skin width.
        const btScalar backOff = skin / std::max(-n.dot(dir), btScalar(0.1));
        // Never negative, so a mover already closer than the skin stays put instead of stepping
        // back. With skin 0.08, a head-on hit backs off 0.08 and one at 60 degrees to the normal
        // 0.16; the floor of 0.1 limits grazing hits to ten times the skin.
        const btScalar advance = std::max(btScalar(0), reached - backOff);
        p += dir * advance;
        // The part not travelled slides along the surface, so motion along it is kept whole.
        btVector3 rest = remaining - dir * advance;
        // Removes the part pointing into the surface. Motion (3, 0, 4) against a wall with normal
        // (-1, 0, 0), stopped after 2.5 of its 5 units, has (1.5, 0, 2) left; this turns it into
        // (0, 0, 2), so the full 4 along z can still be travelled.
        rest -= n * rest.dot(n);
        remaining = rest;
    }
    place();

    const Vector3 moved = FromBt(p - start);
    Transform& t = mover.transform();
    // Adds the displacement instead of writing `p`, because `p` is the shape's centre, which may
    // be offset from the object's position.
    t.SetPosition(t.position() + moved);
    // The world follows the transform, so that the next look sees exactly where it was put.
    e->placed = false;
    // With `placed` cleared, the Bullet object is placed again from the transform even if the
    // position compares equal, which replaces the working position set above.
    m.Sync(*e);
    return moved;
}

}  // namespace platform
