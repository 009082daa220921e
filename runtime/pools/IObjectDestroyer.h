#pragma once
// VeskaEngine::IObjectDestroyer<ObjectT>: something an object asks to have itself destroyed
// (an instance manager taking its instance back).

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

namespace VeskaEngine {

template <class ObjectT>
class IObjectDestroyer {
    KELMO_INTERFACE(IObjectDestroyer, "VeskaEngine.IObjectDestroyer")
public:
    virtual ~IObjectDestroyer() = default;
    virtual void DestroyObject(const platform::Ref<ObjectT>& obj) = 0;
};

}  // namespace VeskaEngine
