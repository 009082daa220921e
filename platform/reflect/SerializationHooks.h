#pragma once
// ISerializationHooks: components (and data assets) that implement it hear when
// their designer fields are about to be written and when they have been read: content loading
// calls OnAfterRead after reading a component's fields; Instantiate calls
// OnBeforeWrite on each source component and OnAfterRead on each copy; the record
// serializer calls them around ObjectToJson / ObjectFromJson.

#include "platform/core/Object.h"

namespace platform {

class ISerializationHooks {
    KELMO_INTERFACE(ISerializationHooks, "platform.ISerializationHooks")
public:
    virtual ~ISerializationHooks() = default;
    virtual void OnBeforeWrite() = 0;
    virtual void OnAfterRead() = 0;
};

/// Calls the hook when `object` implements the interface.
inline void NotifyBeforeWrite(Object& object) {
    if (auto* r = dynamic_cast<ISerializationHooks*>(&object)) r->OnBeforeWrite();
}
inline void NotifyAfterRead(Object& object) {
    if (auto* r = dynamic_cast<ISerializationHooks*>(&object)) r->OnAfterRead();
}

}  // namespace platform
