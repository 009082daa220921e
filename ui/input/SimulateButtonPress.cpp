/*
 * Presses a button either by invoking its click directly or by planting two callbacks in the
 * shared OverridableInput that act out a tap. The planted callbacks count their own reads and
 * remove themselves on the second, so no later call is needed to finish the tap.
 */
#include "ui/input/SimulateButtonPress.h"

#include <memory>
#include <string>

#include "foundation/extensions/GeometryExtensions.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/input/OverridableInput.h"

namespace VeskaEngine {

void SimulateButtonPress::SimulateButtonPressSuccess(platform::UiButton& button) {
    button.InvokeClick();
}

void SimulateButtonPress::SimulateButtonPressAttempt(platform::UiButton& button) {
    platform::Ref<OverridableInput> input = OverridableInput::_pInstance();
    if (!input) {
        platform::Log::Error(std::string(LOG_TAG) + "Cannot simulate button press without OverridableInput");
        return;
    }
    if (input->_pGetTouchCountOverride() || input->_pGetTouchOverride()) {
        // Replacing a pending tap would leave its finger down forever.
        platform::Log::Warning(std::string(LOG_TAG) +
                               "A simulated press is still pending; this one is ignored");
        return;
    }
    platform::Ref<platform::RectTransform> rect =
        button.sceneObject().FindComponent<platform::RectTransform>();
    platform::TouchRecord record;
    if (rect)
        record.position = Extensions::GetScreenSpaceRect(*rect).center();
    record.fingerId = 1;
    record.phase = platform::TouchPhase::Began;
    record.tapCount = 0;

    // The touch count has to report a finger, or the UI would have no touch to ask for.
    input->Set_pGetTouchCountOverride([] { return 1; });
    // The counter is shared because GetTouch runs a copy of the callback; a counter held by value
    // would advance only in the copy and the tap would never end.
    auto calls = std::make_shared<int>(0);
    input->Set_pGetTouchOverride([calls, record, input](int) mutable {
        const int call = (*calls)++;
        // Read 0 returns Began. Read 1 removes both overrides, so later reads are the device's
        // again, and returns Ended. This counts reads, not frames, so it relies on one touch read
        // per frame.
        if (call == 1) {
            if (input) {
                input->Set_pGetTouchCountOverride({});
                input->Set_pGetTouchOverride({});
            }
            record.phase = platform::TouchPhase::Ended;
        }
        return record;
    });
}

}  // namespace VeskaEngine
