#pragma once
// ObjectCensus: what the engine holds, for diagnostics. It walks every live engine object,
// whatever owns it: scene objects in any scene (inactive ones included), templates, loaded and
// run-time assets, and objects outside any scene. Destroyed objects are never counted, also
// while their memory is still kept for the frame.
//
// Memory figures are `Object::RuntimeMemorySize` estimates (see Object.h): a texture's width ×
// height × 4, a mesh's vertex streams and 32-bit indices, a clip's 16-bit samples at 44,100 Hz
// per channel, and Object::kFixedRuntimeMemorySize for everything else.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

namespace platform {

class ObjectCensus {
public:
    /// Every live object that is a `type` (derived types and implementers included), oldest
    /// first (in creation order).
    static std::vector<Object*> Find(const TypeInfo& type);
    template <class T>
    static std::vector<Ref<T>> FindAll() {
        std::vector<Ref<T>> out;
        for (Object* object : Find(T::StaticType()))
            out.push_back(Ref<T>(static_cast<T*>(object)));
        return out;
    }

    /// The number of live objects that are a `type`.
    static std::size_t Count(const TypeInfo& type);
    /// The number of all live objects.
    static std::size_t CountAll();
    /// The sum of the memory estimates of the live objects that are a `type`.
    static std::int64_t MemoryOf(const TypeInfo& type);
};

}  // namespace platform
