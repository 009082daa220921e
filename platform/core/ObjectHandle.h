#pragma once
// Handles behind every Ref: slot index plus generation, resolved through one slot table.

#include <cstddef>
#include <cstdint>

namespace platform {

class Object;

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
    /// The live object the handle names, or null (the null handle, a destroyed object).
    static Object* Resolve(const ObjectHandle& handle) noexcept {
        // Slot 0 stands for null: its object is null, and a null handle's generation 0 never
        // matches a slot's, which start at 1.
        if (handle.slot >= slotCount_)
            return nullptr;
        const Slot& slot = slots_[handle.slot];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    /// Number of live registered objects.
    static std::size_t LiveCount();
    /// Calls `visit(Object&)` for every live registered object, in slot order. `visit` must not
    /// create objects (a new object may move the table).
    template <class Visit>
    static void ForEachLive(Visit&& visit) {
        for (std::uint32_t i = 1; i < slotCount_; ++i) {
            if (Object* object = slots_[i].object)
                visit(*object);
        }
    }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    struct Storage;
    static Storage& GetStorage();

    // The storage's slots as Resolve reads them, updated whenever the storage grows; constant
    // initialised, so they read as an empty table before any object exists.
    static inline constinit const Slot* slots_ = nullptr;
    static inline constinit std::uint32_t slotCount_ = 0;
};

}  // namespace platform
