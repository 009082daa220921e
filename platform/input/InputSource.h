#pragma once
// InputSource: where the UI event system's input module reads touches. The base component
// reads the device (DeviceInput); a derived source replaces the touch count and touch reads
// (the module reads the count once per frame, then each touch once).

#include "platform/input/TouchRecord.h"
#include "platform/scene/Component.h"

namespace platform {

class InputSource : public Component {
    KELMO_OBJECT(InputSource, Component, "platform.InputSource")
public:
    virtual int touchCount() const;
    virtual TouchRecord GetTouch(int index) const;
};

}  // namespace platform
