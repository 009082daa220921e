#pragma once
// ScreenDownloader: a scene component that only holds a reference to a ScreenLoader (`_loader`),
// set in the scene. It has no behaviour of its own: it neither starts, drives nor waits on the
// loader, and a missing or destroyed loader reads as none.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "ui/screens/ScreenLoader.h"

class ScreenDownloader : public platform::Component {
    KELMO_OBJECT(ScreenDownloader, platform::Component, "ScreenDownloader")
public:
    static constexpr const char* LOG_TAG = "[ScreenDownloader] ";

    static void Reflect(platform::TypeBuilder<ScreenDownloader>& t) {
        t.Field("_loader", &ScreenDownloader::_loader, platform::kSerialized);
    }

    // Designer fields.
    platform::Ref<ScreenLoader> _loader;
};
