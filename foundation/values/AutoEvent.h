#pragma once
// VeskaEngine::AutoEvent<Args...>: an event with two handler lists taking the same arguments:
// `_pOnEvent` hears every firing, `_pOnNextEvent` only the next one and is then emptied.
// `AutoEvent<>` is the form without arguments. Handler lists follow platform::Event (order of
// subscription, the same handler may be added twice, unsubscribing removes the last
// occurrence, handlers of dead owners are skipped).

#include <utility>

#include "platform/core/Event.h"

namespace VeskaEngine {

template <class... Args>
class AutoEvent {
public:
    AutoEvent() = default;
    AutoEvent(const AutoEvent&) = delete;
    AutoEvent& operator=(const AutoEvent&) = delete;

    /// Handlers of every firing.
    platform::Event<Args...>& _pOnEvent() { return _onEvent; }
    /// Handlers of the next firing only.
    platform::Event<Args...>& _pOnNextEvent() { return _onNextEvent; }

    /// Calls the every-firing handlers, then takes the whole next-firing list, empties it and
    /// calls the taken handlers; a next-firing handler that subscribes again while it runs is
    /// called by the following firing, not this one.
    void OnEvent(Args... args) {
        if (!_onEvent.empty())
            _onEvent.Raise(args...);
        if (!_onNextEvent.empty()) {
            platform::Event<Args...> taken = std::move(_onNextEvent);
            _onNextEvent = platform::Event<Args...>();
            taken.Raise(args...);
        }
    }

private:
    platform::Event<Args...> _onEvent;
    platform::Event<Args...> _onNextEvent;
};

}  // namespace VeskaEngine
