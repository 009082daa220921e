/*
 * Spawning and despawning run over one list of records, created on wake, that pairs each live
 * object with its optional ISpawnObject component. The public spawn calls check validity and pass
 * to Spawn, which gets an instance, records it, places it and then runs the callbacks. Despawning
 * goes the other way: notify, drop the record, hand the object back to the instantiator. Callbacks
 * may change the list or destroy objects midway, so records are copied before notifying and
 * references are read again afterwards.
 */
#include "runtime/pools/ObjectSpawner.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Transform.h"

using platform::Log;
using platform::Ref;
using platform::SceneObject;

namespace VeskaEngine {

// The component is looked up once here, and later notifications use the stored reference. An empty
// `obj` leaves both references empty.
ObjectSpawner::ObjectData::ObjectData(const Ref<SceneObject>& obj) : _sceneObject(obj) {
    if (SceneObject* object = obj.Get())
        _spawnObject = object->FindComponent<ISpawnObject>();
}

void ObjectSpawner::ObjectData::Clear() {
    _sceneObject.Reset();
    _spawnObject.Reset();
}

const std::vector<ObjectSpawner::ObjectData>& ObjectSpawner::_pObjects() const {
    // The result is a reference, so a lasting empty vector stands in until wake creates the list.
    static const std::vector<ObjectData> kNone;
    return _objects ? *_objects : kNone;
}

namespace {
template <class I>
Ref<I> Resolve(const Ref<SceneObject>& holder) {
    // An unset holder and a holder without the component both give an empty reference; OnWake
    // tests the holder first to tell them apart.
    SceneObject* object = holder.Get();
    return object ? object->FindComponent<I>() : Ref<I>();
}
}  // namespace

void ObjectSpawner::OnWake() {
    // The owner and the default spawn points are optional, so leaving them unset logs nothing,
    // unlike a missing instantiator.
    if (_owner) {
        _ownerInt = Resolve<IOwner>(_owner);
        if (!_ownerInt)
            Log::Error(std::string(LOG_TAG) + "Bad owner", &sceneObject());
    }
    if (_objectInstantiator) {
        _objectInstantiatorInt = Resolve<IObjectInstantiator>(_objectInstantiator);
        if (!_objectInstantiatorInt)
            Log::Error(std::string(LOG_TAG) + "Bad object instantiator", &sceneObject());
    } else {
        Log::Error(std::string(LOG_TAG) + "No object instantiator", &sceneObject());
    }
    if (_defaultSpawnPoints) {
        _defaultSpawnPointsInt = Resolve<ISpawnPoints>(_defaultSpawnPoints);
        if (!_defaultSpawnPointsInt)
            Log::Error(std::string(LOG_TAG) + "Bad spawn points", &sceneObject());
    }
    // Creating the list, even an empty one, is what marks the spawner as woken for `_pIsValid`.
    _objects.emplace();
    if (IObjectInstantiator* instantiator = _objectInstantiatorInt.Get()) {
        // Spawn searches the records for a repeated object only when the instantiator can reuse
        // instances; otherwise each spawn is simply appended.
        _isCheckRespawn = instantiator->_pCanReuseInstances();
    }
}

void ObjectSpawner::OnFrame() {
    if (_objects)
        std::erase_if(*_objects, [](const ObjectData& r) { return !r._sceneObject; });
}

// The pointer leads into the vector, so it holds only until a record is added or erased. Callers
// copy the record before they run any callback.
ObjectSpawner::ObjectData* ObjectSpawner::FindRecord(const Ref<SceneObject>& obj) {
    if (!_objects)
        return nullptr;
    for (ObjectData& record : *_objects) {
        if (record._sceneObject == obj)
            return &record;
    }
    return nullptr;
}

Ref<SceneObject> ObjectSpawner::SpawnObject(platform::Vector3 spawnPos) {
    if (!_pIsValid()) {
        if (_isFailedSpawnError)
            Log::Warning(std::string(LOG_TAG) + "Cannot spawn objects", &sceneObject());
        return {};
    }
    return Spawn(spawnPos, nullptr);
}

void ObjectSpawner::SpawnObjects(int count, platform::Vector3 spawnPos, const SpawnedCallback& onSpawned) {
    if (!_pIsValid()) {
        if (_isFailedSpawnError)
            Log::Warning(std::string(LOG_TAG) + "Cannot spawn objects", &sceneObject());
        return;
    }
    for (int i = 0; i < count; ++i)
        Spawn(spawnPos, onSpawned);
}

void ObjectSpawner::SpawnObjects(int count, ISpawnPoints* spawnPoints, const SpawnedCallback& onSpawned) {
    if (!_pIsValid()) {
        if (_isFailedSpawnError)
            Log::Warning(std::string(LOG_TAG) + "Cannot spawn objects", &sceneObject());
        return;
    }
    const bool useDefault = spawnPoints == nullptr;
    // With a count of 5 and a source that gives three points, three objects are spawned, the loop
    // breaks with count at 2, and the warning below may follow. A spawn that yields no instance
    // still uses up one of the count, so the loop cannot stall on it.
    while (count > 0) {
        platform::Vector3 position = transform().position();
        // The default source is read again each time: a spawn callback may have destroyed it.
        ISpawnPoints* source = useDefault ? _defaultSpawnPointsInt.Get() : spawnPoints;
        if (source && !source->ChooseSpawnPoint(position))
            break;
        Spawn(position, onSpawned);
        --count;
    }
    if (count > 0 && _isFailedSpawnError) {
        Log::Warning(std::string(LOG_TAG) + "Failed to choose spawn point", &sceneObject());
    }
}

Ref<SceneObject> ObjectSpawner::Spawn(platform::Vector3 spawnPos, const SpawnedCallback& onSpawned) {
    // Callers check `_pIsValid` first, because the instantiator and the list are used here without
    // a test.
    const Ref<SceneObject> obj = platform::RefCast<SceneObject>(_objectInstantiatorInt->CreateInstance());
    if (!obj) {
        if (_isFailedSpawnError) {
            Log::Warning(std::string(LOG_TAG) + "Failed to instantiate object", &sceneObject());
        }
        return {};
    }
    ObjectData record;
    // A reused object keeps its existing record, so the list gains no duplicate.
    if (ObjectData* held = _isCheckRespawn ? FindRecord(obj) : nullptr) {
        // The instantiator handed out an object that is still spawned: end that spawn first.
        record = *held;
        NotifyDespawn(record);
    } else {
        record = ObjectData(obj);
        _objects->push_back(record);
    }
    // Tested again because the despawn notification above may have destroyed the object.
    if (obj) {
        if (SceneObject* container = _objectContainer.Get())
            obj->transform().SetParent(&container->transform(), true);
        // Set after parenting, so the requested position is the one that stands.
        obj->transform().SetPosition(spawnPos);
        obj->SetActive(true);
    }
    if (IOwner* owner = _ownerInt.Get())
        owner->OnSpawned(obj);
    if (ISpawnObject* spawnObject = record._spawnObject.Get()) {
        // The spawner is set before OnSpawned so that the hook can already reach it, for example
        // to despawn itself.
        spawnObject->_pSpawner(Ref<ObjectSpawner>(this));
        spawnObject->OnSpawned();
    }
    if (onSpawned)
        onSpawned(obj);
    return obj;
}

void ObjectSpawner::NotifyDespawn(const ObjectData& record) {
    if (!record._sceneObject)
        return;
    if (ISpawnObject* spawnObject = record._spawnObject.Get()) {
        spawnObject->OnDespawn();
        // Read again because OnDespawn may have destroyed the component.
        if ((spawnObject = record._spawnObject.Get()))
            spawnObject->_pSpawner({});
    }
    if (IOwner* owner = _ownerInt.Get())
        owner->OnDespawn(record._sceneObject);
}

void ObjectSpawner::DespawnObject(const Ref<SceneObject>& obj) {
    if (!_pIsValid())
        return;
    const ObjectData* found = FindRecord(obj);
    if (!found) {
        Log::Warning(std::string(LOG_TAG) + "Cannot despawn object", obj.Get());
        return;
    }
    const ObjectData record = *found;
    NotifyDespawn(record);
    // The notifications may have changed the list, so the record is looked up again.
    std::erase_if(*_objects, [&](const ObjectData& r) { return r._sceneObject == obj; });
    // The object goes back last, once the hooks have seen it and its record is gone; a hook may
    // have destroyed it or the instantiator, so both are tested.
    IObjectInstantiator* instantiator = _objectInstantiatorInt.Get();
    if (record._sceneObject && instantiator)
        instantiator->DestroyInstance(Ref<platform::Object>(record._sceneObject));
}

void ObjectSpawner::DespawnAll() {
    if (!_pIsValid())
        return;
    // A copy: the notifications and returns may spawn or despawn meanwhile.
    const std::vector<ObjectData> records = *_objects;
    // A record whose object was destroyed during an earlier pass is skipped: its reference is
    // empty by then.
    for (const ObjectData& record : records) {
        NotifyDespawn(record);
        IObjectInstantiator* instantiator = _objectInstantiatorInt.Get();
        if (record._sceneObject && instantiator)
            instantiator->DestroyInstance(Ref<platform::Object>(record._sceneObject));
    }
    _objects->clear();
}

void SpawnObjectUtils::Despawn(ObjectSpawner::ISpawnObject* spawnObj) {
    if (!spawnObj)
        return;
    // Going through the spawner, rather than destroying the object directly, also notifies the
    // owner and returns the object to the instantiator.
    if (ObjectSpawner* spawner = spawnObj->_pSpawner().Get())
        spawner->DespawnObject(spawnObj->_pSceneObject());
}

}  // namespace VeskaEngine

KELMO_REGISTER_TYPE(VeskaEngine::ObjectSpawner)
