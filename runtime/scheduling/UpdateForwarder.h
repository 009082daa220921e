#pragma once
// UpdateForwarder: keeps its scene object across scene loads and calls `OnUpdateFunction`
// once per frame while it is set (a delegate whose owner died is skipped).

#include "platform/core/Delegate.h"
#include "platform/scene/Component.h"

class UpdateForwarder : public platform::Component {
    KELMO_OBJECT(UpdateForwarder, platform::Component, "UpdateForwarder")
public:
    platform::Delegate<void()> OnUpdateFunction;

protected:
    void OnWake() override;
    void OnFrame() override;
};
