#pragma once
// VeskaEngine::IObjectInstantiator: the small creation interface the object spawner works
// through; template pools reuse instances, BasicPrefabInstantiator creates and destroys.

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace VeskaEngine {

class IObjectInstantiator {
    KELMO_INTERFACE(IObjectInstantiator, "VeskaEngine.IObjectInstantiator")
public:
    virtual ~IObjectInstantiator() = default;
    virtual platform::Ref<platform::Object> CreateInstance() = 0;
    virtual void DestroyInstance(const platform::Ref<platform::Object>& inst) = 0;
    /// True when CreateInstance may hand out an object that is still in use elsewhere.
    virtual bool _pCanReuseInstances() const = 0;
};

}  // namespace VeskaEngine
