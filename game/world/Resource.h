#pragma once
// Resource: a piece of wood or plastic handed out by the pool registry. So far it carries what
// the game manager needs of it: the use a freshly allocated piece is put into.

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class Resource : public platform::Component {
    KELMO_OBJECT(Resource, platform::Component, "Resource")
public:
    /// DEBRIS floats and scrolls with the world; PICKUP lies on a deck; NET is held by a net.
    enum class EState { DEBRIS = 0, PICKUP = 1, NET = 2 };

    Resource() = default;

    /// Puts the piece into `state`. Only the state is kept so far.
    void SetState(EState state) { _state = state; }
    EState _pState() const { return _state; }

private:
    EState _state = EState::DEBRIS;
};
