#pragma once
// ObjectSpawner: places objects in the world through any IObjectInstantiator (a template pool,
// or BasicPrefabInstantiator which creates and destroys for real), keeps the spawned objects in
// spawn order, tells an optional owner and the spawned objects themselves when they are spawned
// and despawned, and gives them back to the instantiator when they are despawned.
//
// - Wake resolves the designer references (each to the first component of that object that
//   implements the interface) and logs "[ObjectSpawner] Bad owner", "... Bad object
//   instantiator", "... No object instantiator" or "... Bad spawn points" when that fails.
// - The spawner is valid once it has an instantiator and has woken; spawning on an invalid
//   spawner yields nothing ("Cannot spawn objects" warning when `_isFailedSpawnError`).
// - A spawn: instance → (respawn of a still-spawned object: its despawn notification first) →
//   under the container, keeping world placement → world position → activated → owner's
//   OnSpawned → spawn object's spawner set, its OnSpawned → the caller's callback.
// - A despawn notification (nothing once the object is gone): spawn object's OnDespawn, its
//   spawner cleared, then the owner's OnDespawn.
// - Each frame, records of objects destroyed elsewhere are dropped without notification.

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "runtime/pools/IObjectInstantiator.h"

namespace VeskaEngine {

class ObjectSpawner : public platform::Component {
    KELMO_OBJECT(ObjectSpawner, platform::Component, "VeskaEngine.ObjectSpawner")
public:
    static constexpr const char* LOG_TAG = "[ObjectSpawner] ";

    using SpawnedCallback = std::function<void(const platform::Ref<platform::SceneObject>&)>;

    /// A component on the owner object: hears of every spawn and despawn.
    class IOwner {
        KELMO_INTERFACE(IOwner, "VeskaEngine.ObjectSpawner.IOwner")
    public:
        virtual ~IOwner() = default;
        virtual void OnSpawned(const platform::Ref<platform::SceneObject>& obj) = 0;
        virtual void OnDespawn(const platform::Ref<platform::SceneObject>& obj) = 0;
    };

    /// A component on a spawned object: hears of its own spawn and despawn.
    class ISpawnObject {
        KELMO_INTERFACE(ISpawnObject, "VeskaEngine.ObjectSpawner.ISpawnObject")
    public:
        virtual ~ISpawnObject() = default;
        virtual platform::Ref<platform::SceneObject> _pSceneObject() const = 0;
        /// The spawner that spawned it, or empty.
        virtual platform::Ref<ObjectSpawner> _pSpawner() const = 0;
        virtual void _pSpawner(const platform::Ref<ObjectSpawner>& spawner) = 0;
        virtual void OnSpawned() = 0;
        virtual void OnDespawn() = 0;
    };

    /// A source of spawn points: a component on the spawn-point object, or any object.
    class ISpawnPoints {
        KELMO_INTERFACE(ISpawnPoints, "VeskaEngine.ObjectSpawner.ISpawnPoints")
    public:
        virtual ~ISpawnPoints() = default;
        /// False when no point is available (`position` is then left as it was).
        virtual bool ChooseSpawnPoint(platform::Vector3& position) = 0;
    };

    /// One spawned object and its ISpawnObject component (empty when it has none).
    struct ObjectData {
        platform::Ref<platform::SceneObject> _sceneObject;
        platform::Ref<ISpawnObject> _spawnObject;

        ObjectData() = default;
        explicit ObjectData(const platform::Ref<platform::SceneObject>& obj);
        void Clear();
    };

    /// A spawn-point source that always gives the same point.
    class SimpleSpawnPoint : public ISpawnPoints {
    public:
        explicit SimpleSpawnPoint(platform::Vector3 pos) : _pos(pos) {}
        bool ChooseSpawnPoint(platform::Vector3& position) override {
            position = _pos;
            return true;
        }
        platform::Vector3 _pos;
    };

    // Designer data.
    platform::Ref<platform::SceneObject> _owner;
    platform::Ref<platform::SceneObject> _objectInstantiator;
    platform::Ref<platform::SceneObject> _objectContainer;
    platform::Ref<platform::SceneObject> _defaultSpawnPoints;
    /// Failed spawns are reported as warnings.
    bool _isFailedSpawnError = false;

    bool _pIsValid() const { return _objectInstantiatorInt && _objects.has_value(); }
    /// The spawned objects in spawn order (empty before wake).
    const std::vector<ObjectData>& _pObjects() const;

    /// Spawns one object at `spawnPos`; empty when nothing could be spawned.
    platform::Ref<platform::SceneObject> SpawnObject(platform::Vector3 spawnPos);
    /// Spawns `count` objects, all at `spawnPos`; `onSpawned` (may be empty) hears of each.
    void SpawnObjects(int count, platform::Vector3 spawnPos, const SpawnedCallback& onSpawned);
    /// Spawns up to `count` objects at points chosen one by one, stopping when the source has
    /// no more; a null source means the default spawn points, and without any source every
    /// object goes to the spawner's own position. `spawnPoints` is used during the call only.
    void SpawnObjects(int count, ISpawnPoints* spawnPoints, const SpawnedCallback& onSpawned);
    /// Despawns one object this spawner spawned ("Cannot despawn object" warning otherwise).
    void DespawnObject(const platform::Ref<platform::SceneObject>& obj);
    /// Despawns every spawned object, in spawn order, and empties the list.
    void DespawnAll();

    static void Reflect(platform::TypeBuilder<ObjectSpawner>& t) {
        t.Field("_owner", &ObjectSpawner::_owner, platform::kSerialized);
        t.Field("_objectInstantiator", &ObjectSpawner::_objectInstantiator, platform::kSerialized);
        t.Field("_objectContainer", &ObjectSpawner::_objectContainer, platform::kSerialized);
        t.Field("_defaultSpawnPoints", &ObjectSpawner::_defaultSpawnPoints, platform::kSerialized);
        t.Field("_isFailedSpawnError", &ObjectSpawner::_isFailedSpawnError, platform::kSerialized);
    }

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    platform::Ref<platform::SceneObject> Spawn(platform::Vector3 spawnPos, const SpawnedCallback& onSpawned);
    void NotifyDespawn(const ObjectData& record);
    ObjectData* FindRecord(const platform::Ref<platform::SceneObject>& obj);

    platform::Ref<IOwner> _ownerInt;
    platform::Ref<IObjectInstantiator> _objectInstantiatorInt;
    platform::Ref<ISpawnPoints> _defaultSpawnPointsInt;
    std::optional<std::vector<ObjectData>> _objects;
    bool _isCheckRespawn = false;
};

/// Despawning from the spawned object's side.
class SpawnObjectUtils {
public:
    /// Asks the spawner recorded in `spawnObj` to despawn its scene object; nothing when it has
    /// no spawner (or `spawnObj` is null).
    static void Despawn(ObjectSpawner::ISpawnObject* spawnObj);
};

}  // namespace VeskaEngine
