#pragma once
// SwapObjectOnLowFidelity: on a low-fidelity device, when it wakes, hides `originalObject` and
// shows `lowFiObject` in its place. Both are required: with either missing it logs an error
// and changes nothing, so the original is never hidden with nothing shown instead. It asks the
// fidelity switch once and never undoes the swap.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class SwapObjectOnLowFidelity : public platform::Component {
    KELMO_OBJECT(SwapObjectOnLowFidelity, platform::Component, "SwapObjectOnLowFidelity")
public:
    static constexpr const char* LOG_TAG = "[DeactivateOnLowFidelity] ";

    SwapObjectOnLowFidelity() = default;

    /// DoSwap when the switch reads low fidelity.
    void CheckSwap();
    void DoSwap();

    static void Reflect(platform::TypeBuilder<SwapObjectOnLowFidelity>& t) {
        t.Field("originalObject", &SwapObjectOnLowFidelity::originalObject, platform::kSerialized);
        t.Field("lowFiObject", &SwapObjectOnLowFidelity::lowFiObject, platform::kSerialized);
    }

    // Designer fields, both required.
    platform::Ref<platform::SceneObject> originalObject;
    platform::Ref<platform::SceneObject> lowFiObject;

protected:
    void OnWake() override { CheckSwap(); }
};
