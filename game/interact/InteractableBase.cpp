#include "game/interact/InteractableBase.h"

KELMO_REGISTER_TYPE(InteractableBase)

void InteractableBase::Reflect(platform::TypeBuilder<InteractableBase>& t) {
    t.Field("_pfx", &InteractableBase::_pfx, platform::kSerialized);
    t.Field("_standPoint", &InteractableBase::_standPoint, platform::kSerialized);
}

void InteractableBase::PlayPfx() {
    if (_pfx)
        _pfx->Play();
}
