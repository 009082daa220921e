#pragma once
// RodInteractable: a fishing rod on the boat. So far it carries the event raised at every catch,
// which the hull door listens to.

#include "game/interact/InteractableBase.h"
#include "platform/core/Event.h"
#include "platform/reflect/Reflection.h"

class RodInteractable : public InteractableBase {
    KELMO_OBJECT(RodInteractable, InteractableBase, "RodInteractable")
public:
    RodInteractable() = default;

    /// Raised at every catch of any rod. Handlers carry their owner.
    static platform::Event<>& _OnCatchFish() {
        static platform::Event<> event;
        return event;
    }
};
