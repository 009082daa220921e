#pragma once
// ISerializationCallbackReceiver: components (and data assets) that implement it hear when
// their designer fields are about to be written and when they have been read: content loading
// calls OnAfterDeserialize after reading a component's fields; Instantiate calls
// OnBeforeSerialize on each source component and OnAfterDeserialize on each copy; the record
// serializer calls them around ObjectToJson / ObjectFromJson.

#include "platform/core/Object.h"

namespace platform {

class ISerializationCallbackReceiver {
    KELMO_INTERFACE(ISerializationCallbackReceiver, "platform.ISerializationCallbackReceiver")
public:
    virtual ~ISerializationCallbackReceiver() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

/// Calls the hook when `object` implements the interface.
inline void NotifyBeforeSerialize(Object& object) {
    if (auto* r = dynamic_cast<ISerializationCallbackReceiver*>(&object)) r->OnBeforeSerialize();
}
inline void NotifyAfterDeserialize(Object& object) {
    if (auto* r = dynamic_cast<ISerializationCallbackReceiver*>(&object)) r->OnAfterDeserialize();
}

}  // namespace platform
