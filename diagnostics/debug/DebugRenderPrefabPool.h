#pragma once
// DebugRenderPrefabPool<PoolType, PrefabType>: a self-creating template pool (see
// OnDemandPrefabPool.h) that takes every instance back at the end of each frame. A caller that
// wants something shown allocates it during the frame; it is seen in that frame's rendering and
// is back in the pool before the next frame begins, so whatever must stay on screen is drawn
// again every frame.
//
// While the pool is enabled and active, a routine started on enable waits for each frame's end
// and then returns every allocated instance (`DestroyAllInstances`). Disabling the pool (or
// deactivating its object) ends the routine at its next check; enabling it starts a new one.

#include "platform/scene/Routine.h"
#include "runtime/pools/OnDemandPrefabPool.h"

namespace VeskaEngine {

template <class PoolType, class PrefabType>
class DebugRenderPrefabPool : public OnDemandPrefabPool<PoolType, PrefabType> {
    using Base = OnDemandPrefabPool<PoolType, PrefabType>;
    KELMO_OBJECT(DebugRenderPrefabPool, Base, "VeskaEngine.DebugRenderPrefabPool")
public:
    static constexpr const char* LOG_TAG = "[DebugRenderPrefabPool] ";

protected:
    void OnEnable() override {
        Base::OnEnable();
        this->StartRoutine(ReturnAtFrameEnd());
    }

private:
    platform::Routine ReturnAtFrameEnd() {
        while (this->isActiveAndEnabled()) {
            co_await platform::WaitFrameEnd();
            this->DestroyAllInstances();
        }
    }
};

}  // namespace VeskaEngine
