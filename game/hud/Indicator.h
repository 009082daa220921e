#pragma once
// Indicator: holds an icon's orientation while a root above it turns (an icon inside a rotating
// arrow). Each frame the icon's local Euler angles become (-rx, -ry, 180 - rz) of the root's
// local Euler angles, so for a root turned about z only, the icon keeps a fixed half turn about z
// relative to the root's parent.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

class Indicator : public platform::Component {
    KELMO_OBJECT(Indicator, platform::Component, "Indicator")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[Indicator] ";

    Indicator() = default;

    static void Reflect(platform::TypeBuilder<Indicator>& t);

    // Designer fields; nothing happens while either is unset.
    platform::Ref<platform::RectTransform> _root;
    platform::Ref<platform::RectTransform> _icon;

protected:
    void OnFrame() override;
};
