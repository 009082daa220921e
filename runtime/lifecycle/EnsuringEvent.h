#pragma once
// EnsuringEvent<Owner>: an event of a lifecycle tracker that creates the tracker on demand.
// Every subscription first makes sure the owner exists (`Owner::EnsureInstance()`), so a
// handler never waits on a tracker nobody made. Handlers follow platform::Event (order of
// subscription, the same handler twice, the last occurrence removed). Only the owner raises it.

#include <cstddef>
#include <utility>

#include "platform/core/Delegate.h"
#include "platform/core/Event.h"

namespace VeskaEngine {

template <class Owner>
class EnsuringEvent {
public:
    using Handler = platform::Delegate<void()>;

    void Subscribe(Handler handler) {
        Owner::EnsureInstance();
        _event.Subscribe(std::move(handler));
    }
    void Unsubscribe(const Handler& handler) { _event.Unsubscribe(handler); }
    EnsuringEvent& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    EnsuringEvent& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }
    std::size_t handlerCount() const { return _event.handlerCount(); }

private:
    friend Owner;
    void Raise() { _event.Raise(); }

    platform::Event<> _event;
};

}  // namespace VeskaEngine
