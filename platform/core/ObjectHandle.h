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
    static Object* Resolve(const ObjectHandle& handle) noexcept;
    /// Number of live registered objects.
    static std::size_t LiveCount();
};

}  // namespace platform
