/*
 * Enters the listener with the sound system while it is enabled and takes it out when disabled.
 * Without a system both steps do nothing and current() is empty.
 */
#include "platform/sound/SoundListener.h"

#include "platform/sound/SoundSystem.h"

namespace platform {

Ref<SoundListener> SoundListener::current() {
    SoundSystem* system = SoundSystem::TryCurrent();
    return system ? system->currentListener() : Ref<SoundListener>();
}

void SoundListener::OnEnable() {
    if (SoundSystem* system = SoundSystem::TryCurrent())
        system->AddListener(*this);
}

void SoundListener::OnDisable() {
    if (SoundSystem* system = SoundSystem::TryCurrent())
        system->RemoveListener(*this);
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::SoundListener)
