#pragma once
// InputSource: where the UI event system's input module reads touches and the mouse. The base
// component reads the device (DeviceInput); a derived source replaces the touch count and touch
// reads (the module reads the count once per frame, then each touch once) or the mouse reads.

#include "platform/input/Key.h"
#include "platform/input/TouchRecord.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace platform {

class InputSource : public Component {
    KELMO_OBJECT(InputSource, Component, "platform.InputSource")
public:
    virtual int touchCount() const;
    virtual TouchRecord GetTouch(int index) const;
    /// Pixels from the bottom left corner of the screen.
    virtual Vector2 mousePosition() const;
    virtual bool IsMouseButtonHeld(MouseButton button) const;
    virtual bool MouseButtonWentDown(MouseButton button) const;
    virtual bool MouseButtonWentUp(MouseButton button) const;
};

}  // namespace platform
