#pragma once
// EditorColliderDebug: a scene component that carries the setting of a collider overlay; its
// overlay-drawing step draws nothing.

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class EditorColliderDebug final : public platform::Component {
    KELMO_OBJECT(EditorColliderDebug, platform::Component, "EditorColliderDebug")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[EditorColliderDebug] ";
    bool _showDebug = true;

    static void Reflect(platform::TypeBuilder<EditorColliderDebug>& t) {
        t.Field("_showDebug", &EditorColliderDebug::_showDebug, platform::kSerialized);
    }
};
