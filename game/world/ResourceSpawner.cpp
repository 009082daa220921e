/*
 * Fills an area with pickups drawn from a weighted table. OnWake finds the box, builds the table
 * from the designer's entries and starts the Spawn routine, which needs both. Spawn takes pieces
 * from the level data's pools and records them in _resources, the list OnDestroy uses to hand them
 * back.
 */
#include "game/world/ResourceSpawner.h"

#include "game/world/GameManager.h"
#include "game/world/LevelData.h"
#include "game/world/Resource.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"

KELMO_REGISTER_TYPE(ResourceSpawner)

using platform::Vector3;

void ResourceSpawner::ResourcePoolItem::Reflect(platform::TypeBuilder<ResourcePoolItem>& t) {
    t.Field("_type", &ResourcePoolItem::_type, platform::kSerialized);
    t.Field("_probability", &ResourcePoolItem::_probability, platform::kSerialized);
}

void ResourceSpawner::Reflect(platform::TypeBuilder<ResourceSpawner>& t) {
    t.Field("_numResources", &ResourceSpawner::_numResources, platform::kSerialized);
    t.Field("_resourcePool", &ResourceSpawner::_resourcePool, platform::kSerialized);
}

void ResourceSpawner::OnWake() {
    _collider = sceneObject().FindComponent<platform::BoxShape>();
    if (!_collider)
        return;
    _collider->SetIsTrigger(true);
    for (const ResourcePoolItem& item : _resourcePool)
        _weightedResources.AddEntry(item._type, item._probability);
    if (_weightedResources._pEntries().empty())
        return;
    StartRoutine(Spawn());
}

// The pieces belong to their pools, so they are returned rather than left to go with this object.
// Entries that are already empty are skipped.
void ResourceSpawner::OnDestroy() {
    for (const platform::Ref<Resource>& resource : _resources) {
        if (resource)
            resource->ReturnToPool();
    }
    _resources.clear();
}

// The offsets are drawn in the box's local space and then converted to world space. A size of (4,
// 2, 6) gives x in -2..2, y in -1..1 and z in -3..3. Without a collider the size is zero and the
// result is this object's own origin.
Vector3 ResourceSpawner::RandomPointInBounds() const {
    const Vector3 s = _collider ? _collider->size() : Vector3();
    const float x = platform::Random::Range(-s.x / 2.0f, s.x / 2.0f);
    const float y = platform::Random::Range(-s.y / 2.0f, s.y / 2.0f);
    const float z = platform::Random::Range(-s.z / 2.0f, s.z / 2.0f);
    const platform::Transform& frame = _collider ? _collider->transform() : transform();
    return frame.TransformPoint({x, y, z});
}

platform::Routine ResourceSpawner::Spawn() {
    for (int i = 0; i < _numResources; ++i) {
        const Vector3 point = RandomPointInBounds();
        const GameDefines::EResourceType type = _weightedResources.GetRandom();
        // Looked up again on each pass because the routine is suspended between pieces. A pass
        // that yields no piece still counts towards _numResources and still waits.
        if (const platform::Ref<LevelData>& level = GameManager::_pLevelData()) {
            const platform::Ref<platform::SceneObject> piece =
                level->GetResourceFromPool(type, point, platform::Quaternion::identity(), &transform());
            if (piece) {
                if (const platform::Ref<Resource> resource = piece->FindComponent<Resource>()) {
                    // Must follow the placement, since the pickup state casts its ray from where
                    // the piece now stands.
                    resource->SetState(Resource::EState::PICKUP);
                    _resources.push_back(resource);
                }
            }
        }
        co_await platform::WaitSeconds(SPAWN_DELAY);
    }
}
