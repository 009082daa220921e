#pragma once
// SetScreenSleepTimeout: sets the device's screen sleep timeout when it wakes.

#include "platform/device/Screen.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class SetScreenSleepTimeout : public platform::Component {
    KELMO_OBJECT(SetScreenSleepTimeout, platform::Component, "SetScreenSleepTimeout")
public:
    static constexpr const char* LOG_TAG = "[SetScreenSleepTimeout] ";

    /// The two special values; the field holds an integer, so a designer may also store a
    /// positive number of seconds.
    enum ESleepTimeout : int { NEVER_SLEEP = platform::Screen::kNeverSleep, SYSTEM_SETTING = platform::Screen::kSystemSetting };

    int _sleepTimeout = SYSTEM_SETTING;

    static void Reflect(platform::TypeBuilder<SetScreenSleepTimeout>& t) {
        t.Field("_sleepTimeout", &SetScreenSleepTimeout::_sleepTimeout, platform::kSerialized);
    }

protected:
    void OnWake() override { platform::Screen::SetSleepTimeout(_sleepTimeout); }
};
