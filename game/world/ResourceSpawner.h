#pragma once
// ResourceSpawner: a box on an encounter that spawns a designer-set number of weighted random
// pickups when it wakes: the first at once, then one every 0.1 s, each at a random point of its
// box (centred on the collider's object; the centre offset is not applied) and parented to it.
// It spawns once per life and returns its pieces to their pools when destroyed. Without a box
// collider, or with an empty weighted table, it spawns nothing.

#include <vector>

#include "foundation/random/RandomWeightedOnProbability.h"
#include "game/world/GameDefines.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

class Resource;

class ResourceSpawner : public platform::Component {
    KELMO_OBJECT(ResourceSpawner, platform::Component, "ResourceSpawner")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ResourceSpawnArea] ";
    static constexpr float SPAWN_DELAY = 0.1f;

    /// One weighted type (a relative weight, not a fraction of 1).
    struct ResourcePoolItem {
        KELMO_RECORD(ResourcePoolItem, "ResourceSpawner.ResourcePoolItem")
    public:
        GameDefines::EResourceType _type = GameDefines::EResourceType::WOOD;
        float _probability = 0.0f;
        static void Reflect(platform::TypeBuilder<ResourcePoolItem>& t);
    };

    ResourceSpawner() = default;

    const std::vector<platform::Ref<Resource>>& _pResources() const { return _resources; }
    /// A uniform point of the box, in world space.
    platform::Vector3 RandomPointInBounds() const;

    static void Reflect(platform::TypeBuilder<ResourceSpawner>& t);

    // Designer fields.
    int _numResources = 0;
    std::vector<ResourcePoolItem> _resourcePool;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    platform::Routine Spawn();

    platform::Ref<platform::BoxShape> _collider;
    RandomWeightedOnProbability<GameDefines::EResourceType> _weightedResources;
    std::vector<platform::Ref<Resource>> _resources;
};
