/*
 * Gives access to six prefab pools, for two kinds of fish, two kinds of resource and two effects,
 * through one shared instance. The start-up job initialises each pool that is assigned; after that
 * the named methods choose a pool and Allocate forwards the request to it. A new pool needs a line
 * in Reflect, a place in the start-up list and a method of its own.
 */
#include "game/economy/ObjectPool.h"

#include "platform/scene/Scene.h"

KELMO_REGISTER_TYPE(ObjectPool)

void ObjectPool::Reflect(platform::TypeBuilder<ObjectPool>& t) {
    t.Field("_clownFishPool", &ObjectPool::_clownFishPool, platform::kSerialized);
    t.Field("_tunaPool", &ObjectPool::_tunaPool, platform::kSerialized);
    t.Field("_woodPool", &ObjectPool::_woodPool, platform::kSerialized);
    t.Field("_plasticPool", &ObjectPool::_plasticPool, platform::kSerialized);
    t.Field("_splashPfxPool", &ObjectPool::_splashPfxPool, platform::kSerialized);
    t.Field("_impactPfxPool", &ObjectPool::_impactPfxPool, platform::kSerialized);
}

// The scene is searched only while no instance is held, and the result is kept for later calls. If
// the search finds nothing the result is empty, and the next call searches again.
platform::Ref<ObjectPool> ObjectPool::_pInstance() {
    if (!_instance)
        _instance = platform::Scenes::FindFirstActive<ObjectPool>();
    return _instance;
}

void ObjectPool::startInitialising() {
    InitialisationObject::startInitialising();
    _currentState = InitialisationState::INITIALISING;
    // The list holds pointers to the fields, so no references are copied for the loop. The pools
    // are initialised in this order, within this one call.
    for (const platform::Ref<PrefabPool>* pool :
         {&_clownFishPool, &_tunaPool, &_woodPool, &_plasticPool, &_splashPfxPool, &_impactPfxPool}) {
        // An unassigned pool is skipped, and the job still finishes.
        if (*pool)
            (*pool)->Initialize();
    }
    _currentState = InitialisationState::FINISHED;
}

platform::Ref<platform::SceneObject> ObjectPool::Allocate(const platform::Ref<PrefabPool>& pool,
                                                          Position position, Rotation rotation,
                                                          platform::Transform* parent) {
    // With no pool assigned the caller gets an empty reference, so test the result before using
    // the object. Position, rotation and parent are then ignored.
    if (!pool)
        return {};
    return pool->AllocateFromPool(position, rotation, parent);
}

// This and the methods below differ only in the pool they pass on, so a rule for all allocations
// belongs in Allocate.
platform::Ref<platform::SceneObject> ObjectPool::AllocateClownfishFromPool(Position position,
                                                                           Rotation rotation,
                                                                           platform::Transform* parent) {
    return Allocate(_clownFishPool, position, rotation, parent);
}

platform::Ref<platform::SceneObject> ObjectPool::AllocateTunaFromPool(Position position, Rotation rotation,
                                                                      platform::Transform* parent) {
    return Allocate(_tunaPool, position, rotation, parent);
}

platform::Ref<platform::SceneObject> ObjectPool::AllocateWoodFromPool(Position position, Rotation rotation,
                                                                      platform::Transform* parent) {
    return Allocate(_woodPool, position, rotation, parent);
}

platform::Ref<platform::SceneObject> ObjectPool::AllocatePlasticFromPool(Position position, Rotation rotation,
                                                                         platform::Transform* parent) {
    return Allocate(_plasticPool, position, rotation, parent);
}

platform::Ref<platform::SceneObject> ObjectPool::AllocateSplashFromPool(Position position, Rotation rotation,
                                                                        platform::Transform* parent) {
    return Allocate(_splashPfxPool, position, rotation, parent);
}

platform::Ref<platform::SceneObject> ObjectPool::AllocateImpactPfxFromPool(Position position,
                                                                           Rotation rotation,
                                                                           platform::Transform* parent) {
    return Allocate(_impactPfxPool, position, rotation, parent);
}
