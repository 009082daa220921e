#pragma once
// ObjectPool: the game's registry of the template pools it allocates from during play: two fish
// models, the two debris resources and two particle effects. Every allocation in the game goes
// through one of its six operations. It is a start-up job: its start initialises each pool that
// is set (clownfish, tuna, wood, plastic, splash, impact) and finishes in the same call, so the
// start-up order makes it finish before anything allocates.
//
// Not the framework's pool of plain objects (VeskaEngine::ObjectPool<T>).
//
// An allocation from an unset pool gives null without a message; one from a pool that has not
// been initialised gives null and the pool logs its "Not initialized" error. Callers skip null.

#include <optional>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/pools/PrefabPool.h"
#include "runtime/startup/InitialisationObject.h"

class ObjectPool : public InitialisationObject {
    KELMO_OBJECT(ObjectPool, InitialisationObject, "ObjectPool")
public:
    ObjectPool() = default;

    /// The registry in the loaded scenes: the cached one while it lives, else the first enabled
    /// ObjectPool on an active object (cached), else null (the next call searches again).
    static platform::Ref<ObjectPool> _pInstance();

    void startInitialising() override;

    using Position = std::optional<platform::Vector3>;
    using Rotation = std::optional<platform::Quaternion>;
    // Each: null when its pool is unset, else the pool's allocation, placed at `position` and
    // `rotation` where given and re-parented under `parent` (keeping its local scale) where given.
    platform::Ref<platform::SceneObject> AllocateClownfishFromPool(Position position = std::nullopt,
                                                                   Rotation rotation = std::nullopt,
                                                                   platform::Transform* parent = nullptr);
    platform::Ref<platform::SceneObject> AllocateTunaFromPool(Position position = std::nullopt,
                                                              Rotation rotation = std::nullopt,
                                                              platform::Transform* parent = nullptr);
    platform::Ref<platform::SceneObject> AllocateWoodFromPool(Position position = std::nullopt,
                                                              Rotation rotation = std::nullopt,
                                                              platform::Transform* parent = nullptr);
    platform::Ref<platform::SceneObject> AllocatePlasticFromPool(Position position = std::nullopt,
                                                                 Rotation rotation = std::nullopt,
                                                                 platform::Transform* parent = nullptr);
    platform::Ref<platform::SceneObject> AllocateSplashFromPool(Position position = std::nullopt,
                                                                Rotation rotation = std::nullopt,
                                                                platform::Transform* parent = nullptr);
    platform::Ref<platform::SceneObject> AllocateImpactPfxFromPool(Position position = std::nullopt,
                                                                   Rotation rotation = std::nullopt,
                                                                   platform::Transform* parent = nullptr);

    static void Reflect(platform::TypeBuilder<ObjectPool>& t);

    // Designer fields; any may be unset.
    platform::Ref<PrefabPool> _clownFishPool;
    platform::Ref<PrefabPool> _tunaPool;
    platform::Ref<PrefabPool> _woodPool;
    platform::Ref<PrefabPool> _plasticPool;
    platform::Ref<PrefabPool> _splashPfxPool;
    platform::Ref<PrefabPool> _impactPfxPool;

private:
    static platform::Ref<platform::SceneObject> Allocate(const platform::Ref<PrefabPool>& pool,
                                                         Position position, Rotation rotation,
                                                         platform::Transform* parent);

    static inline platform::Ref<ObjectPool> _instance;
};
