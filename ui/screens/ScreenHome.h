#pragma once
// ScreenHome: the home screen, shown over the splash screen once start-up is done; it has no
// behaviour of its own (its back button, designer-wired, navigates back in its flow).

#include "platform/reflect/Reflection.h"
#include "ui/screens/ScreenBase.h"

class ScreenHome : public ScreenBase<ScreenHome> {
    KELMO_OBJECT(ScreenHome, ScreenBase<ScreenHome>, "ScreenHome")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenHome] ";
};
