#pragma once
// Object: the base of everything the engine owns (scene objects, components, assets).
// Each object has a name, an instance id that is never reused and a type descriptor, and is
// reachable through `Ref<T>` handles that read empty once it has been destroyed.

#include <cstdint>
#include <string>

#include "platform/core/TypeInfo.h"

namespace platform {

/// A stale-safe id: slot index plus the slot's generation when the object was made.
/// Slot 0 is never used, so a zero handle is the null handle.
struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    std::int32_t instanceId = 0;

    friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) {
        return a.slot == b.slot && a.generation == b.generation;
    }
};

/// The process-wide slot table behind every `Ref`. A freed slot keeps (and bumps) its
/// generation, so a handle to a destroyed object never resolves again, even after the slot is
/// reused. It only maps handles to live objects; it owns nothing.
class ObjectTable {
public:
    static ObjectHandle Register(Object* object);
    /// Makes every handle to this slot read empty and frees the slot for reuse.
    static void Release(const ObjectHandle& handle);
    static Object* Resolve(const ObjectHandle& handle) noexcept;
    /// Number of live registered objects.
    static std::size_t LiveCount();
};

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
    std::int32_t GetInstanceID() const { return handle_.instanceId; }
    const ObjectHandle& handle() const { return handle_; }

    /// "name (Qualified.Type)".
    std::string ToString() const;

    /// False once the object has been destroyed (its refs read empty).
    bool IsAlive() const { return alive_; }
    /// True from `Destroy` until the destruction phase has run.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    Object();
    explicit Object(std::string name);

private:
    friend class Engine;
    friend class ObjectLifecycle;
    void MarkDead();

    std::string name_;
    ObjectHandle handle_;
    bool alive_ = true;
    bool destroyPending_ = false;
};

}  // namespace platform
