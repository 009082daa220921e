#pragma once
// Event<Args...>: a list of delegates raised together.
// - Handlers run in subscription order; the same handler may be subscribed twice and is then
//   called twice; unsubscribing removes its last occurrence (nothing when it is absent).
// - A raise runs over a snapshot of the list taken when it begins: handlers subscribed during
//   the raise are first called by the next raise, handlers unsubscribed during it are still
//   called by this one.
// - A handler whose owner is dead is skipped (also when it died earlier in the same raise) and
//   dropped from the list when the raise ends.
// - An exception escaping a handler ends the raise (the remaining handlers are not called) and
//   propagates to the caller of `Raise`; the engine catches it at its callback boundary.
// Raising allocates nothing: the list is shared copy-on-write with the raises in progress, so
// only a change made during a raise copies it. An event must outlive its own raises (a handler
// must not destroy the event it is called from, unless it belongs to an engine object: the
// memory of an engine object destroyed during a raise is kept until the raise has ended).

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/detail/CallbackScope.h"

namespace platform {

template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Appends a handler; an empty delegate is ignored.
    void Subscribe(Handler handler) {
        if (!handler)
            return;
        Mutable().push_back(std::move(handler));
    }

    /// Removes the last occurrence of an equal handler.
    void Unsubscribe(const Handler& handler) {
        if (!handlers_)
            return;
        const List& list = *handlers_;
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i] == handler) {
                List& changed = Mutable();
                changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    Event& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }

    /// Calls every handler of the current list with `args`, in order.
    template <class... A>
    void Raise(A&&... args) {
        if (!handlers_ || handlers_->empty())
            return;
        const detail::CallbackScope scope;  // outlives the dropper below, which touches this event
        const std::shared_ptr<List> snapshot = handlers_;
        DropDeadOnExit dropper{*this};
        for (const Handler& handler : *snapshot) {
            if (!handler.IsCallable()) {
                dropper.sawDead = true;
                continue;
            }
            handler(args...);
        }
    }

    /// Handlers in the list, including any whose owner died since the last raise.
    std::size_t handlerCount() const { return handlers_ ? handlers_->size() : 0; }
    bool empty() const { return handlerCount() == 0; }
    void Clear() {
        if (handlers_)
            Mutable().clear();
    }

private:
    using List = std::vector<Handler>;

    struct DropDeadOnExit {
        Event& event;
        bool sawDead = false;
        ~DropDeadOnExit() {
            if (sawDead)
                event.DropDead();
        }
    };

    // A raise in progress holds a reference to the list; changing it then makes a copy first.
    List& Mutable() {
        if (!handlers_) {
            handlers_ = std::make_shared<List>();
        } else if (handlers_.use_count() > 1) {
            handlers_ = std::make_shared<List>(*handlers_);
        }
        return *handlers_;
    }

    void DropDead() {
        bool any = false;
        for (const Handler& h : *handlers_)
            any = any || h.IsOwnerDead();
        if (any)
            std::erase_if(Mutable(), [](const Handler& h) { return h.IsOwnerDead(); });
    }

    std::shared_ptr<List> handlers_;
};

}  // namespace platform
