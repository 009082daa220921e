#pragma once
// NetAnimationEvents: sits on the animated net model, beside its animator, and relays the two
// animation events of the net's clips: the end of the cast ("OnCastComplete") and the end of
// the haul ("OnRetrieveComplete"). The net subscribes to the two events while it lives.

#include "platform/core/Event.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class NetAnimationEvents : public platform::Component {
    KELMO_OBJECT(NetAnimationEvents, platform::Component, "NetAnimationEvents")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[NetAnimationEvents] ";

    NetAnimationEvents() = default;

    /// Called by the cast clip's end event: raises `_onCastComplete`.
    void OnCastComplete() { _onCastComplete.Raise(); }
    /// Called by the haul clip's end event: raises `_onRetrieveComplete`.
    void OnRetrieveComplete() { _onRetrieveComplete.Raise(); }

    static void Reflect(platform::TypeBuilder<NetAnimationEvents>& t) {
        t.Method("OnCastComplete", &NetAnimationEvents::OnCastComplete);
        t.Method("OnRetrieveComplete", &NetAnimationEvents::OnRetrieveComplete);
    }

    /// Handlers carry their owner; they run in the animation phase.
    platform::Event<> _onCastComplete;
    platform::Event<> _onRetrieveComplete;
};
