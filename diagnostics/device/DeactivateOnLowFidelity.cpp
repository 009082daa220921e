/*
 * Waking leads through `CheckDeactivate` to `DoDeactivate`; with no fidelity instance nothing is
 * switched off, and calling `DoDeactivate` directly skips that test.
 */
#include "diagnostics/device/DeactivateOnLowFidelity.h"

#include "diagnostics/device/FidelityFacade.h"
#include "platform/scene/SceneObject.h"

KELMO_REGISTER_TYPE(DeactivateOnLowFidelity)

void DeactivateOnLowFidelity::CheckDeactivate() {
    const auto fidelity = VeskaMonoSingleton<FidelityFacade>::_pInstance();
    if (fidelity && fidelity->_pIsLowFidelity())
        DoDeactivate();
}

void DeactivateOnLowFidelity::DoDeactivate() {
    // Only a list without slots counts as empty; one holding just empty slots changes nothing.
    if (_components.empty()) {
        sceneObject().SetActive(false);
        return;
    }
    for (const auto& component : _components) {
        if (component)
            component->SetEnabled(false);
    }
}
