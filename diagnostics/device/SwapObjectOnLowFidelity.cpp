#include "diagnostics/device/SwapObjectOnLowFidelity.h"

#include <string>

#include "diagnostics/device/FidelityFacade.h"
#include "platform/core/Log.h"

KELMO_REGISTER_TYPE(SwapObjectOnLowFidelity)

void SwapObjectOnLowFidelity::CheckSwap() {
    const auto fidelity = VeskaMonoSingleton<FidelityFacade>::_pInstance();
    if (fidelity && fidelity->_pIsLowFidelity())
        DoSwap();
}

void SwapObjectOnLowFidelity::DoSwap() {
    // Both references are checked before either object is touched, so a missing replacement cannot
    // leave the original hidden with nothing shown.
    if (!originalObject || !lowFiObject) {
        platform::Log::Error(std::string(LOG_TAG) + "Cannot swap on " + sceneObject().ToString() + ": " +
                             (originalObject ? "lowFiObject" : "originalObject") +
                             " is not set; nothing is changed");
        return;
    }
    originalObject->SetActive(false);
    lowFiObject->SetActive(true);
}
