#pragma once
// ScreenSplash: the splash screen, shown first while the application starts up; it has no
// behaviour of its own (its type keeps it apart from the other screens in the facade).

#include "platform/reflect/Reflection.h"
#include "ui/screens/ScreenBase.h"

class ScreenSplash : public ScreenBase<ScreenSplash> {
    KELMO_OBJECT(ScreenSplash, ScreenBase<ScreenSplash>, "ScreenSplash")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenSplash] ";
};
