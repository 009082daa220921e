#pragma once
// AnimatorEvents: the receiver of the character model's animation events. The dive animation
// names `OnDiveEnd` at its end; nothing acts on it.

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class AnimatorEvents : public platform::Component {
    KELMO_OBJECT(AnimatorEvents, platform::Component, "AnimatorEvents")
public:
    AnimatorEvents() = default;

    void OnDiveEnd() {}

    static void Reflect(platform::TypeBuilder<AnimatorEvents>& t) {
        t.Method("OnDiveEnd", &AnimatorEvents::OnDiveEnd);
    }
};
