#pragma once
// Object: the base of everything the engine owns (scene objects, components, assets).
// Each object has a name, an instance id that is never reused and a type descriptor, and is
// reachable through `Ref<T>` handles that read empty once it has been destroyed.

#include <cstdint>
#include <string>

#include "platform/core/ObjectHandle.h"
#include "platform/core/TypeInfo.h"

namespace platform {

class Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    /// Unique for the life of the process, never reused.
    std::int32_t InstanceId() const { return handle_.instanceId; }
    const ObjectHandle& handle() const { return handle_; }

    /// "name (Qualified.Type)".
    std::string ToString() const;

    /// False once the object has been destroyed (its refs read empty).
    bool IsAlive() const { return alive_; }
    /// True from `Destroy` until the destruction phase has run.
    bool IsDestroyPending() const { return destroyPending_; }

    /// The fixed estimate of an object that holds no bulk data of its own.
    static constexpr std::int64_t kFixedRuntimeMemorySize = 256;
    /// An estimate, in bytes, of the memory the object takes while it is loaded: its bulk data
    /// (a texture's pixels, a mesh's streams and indices, a clip's samples) where it holds any,
    /// else kFixedRuntimeMemorySize. Used by diagnostics; never exact.
    virtual std::int64_t RuntimeMemorySize() const { return kFixedRuntimeMemorySize; }

protected:
    Object();
    explicit Object(std::string name);

private:
    friend class Engine;
    friend class AssetDatabase;
    void MarkDead();

    std::string name_;
    ObjectHandle handle_;
    bool alive_ = true;
    bool destroyPending_ = false;
};

}  // namespace platform
