#pragma once
// DeactivateOnLowFidelity: on a low-fidelity device, when it wakes, disables the listed
// components, or deactivates its own scene object when the list is empty. Empty slots are
// skipped. It asks the fidelity switch once and never undoes it.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class DeactivateOnLowFidelity : public platform::Component {
    KELMO_OBJECT(DeactivateOnLowFidelity, platform::Component, "DeactivateOnLowFidelity")
public:
    DeactivateOnLowFidelity() = default;

    /// DoDeactivate when the switch reads low fidelity.
    void CheckDeactivate();
    void DoDeactivate();

    static void Reflect(platform::TypeBuilder<DeactivateOnLowFidelity>& t) {
        t.Field("_components", &DeactivateOnLowFidelity::_components, platform::kSerialized);
    }

    /// Designer field: the components to disable; empty: the object is deactivated.
    std::vector<platform::Ref<platform::Component>> _components;

protected:
    void OnWake() override { CheckDeactivate(); }
};
