/*
 * Keeps one shared instance of each behaviour in a map under its own name, from which requests
 * look them up. Since players share these instances, any state added to a behaviour would be
 * common to all its players.
 */
#include "ui/sound/SoundSpawnBehaviourBase.h"

std::map<std::string, std::shared_ptr<SoundSpawnBehaviourBase>>& SoundSpawnBehaviourBase::_allBehaviours() {
    // Built on first use, so registering does not depend on the order of static initialization.
    static std::map<std::string, std::shared_ptr<SoundSpawnBehaviourBase>> behaviours;
    return behaviours;
}

void SoundSpawnBehaviourBase::Store(std::shared_ptr<SoundSpawnBehaviourBase> behaviour) {
    // The name is taken while `behaviour` still owns the object; it must not be null.
    std::string name = behaviour->_pBehaviourName();
    _allBehaviours()[std::move(name)] = std::move(behaviour);
}

std::shared_ptr<SoundSpawnBehaviourBase> SoundSpawnBehaviourBase::Find(const std::string& name) {
    auto& all = _allBehaviours();
    // `find` leaves the map unchanged for an unknown name, where `[]` would insert a null entry.
    auto it = all.find(name);
    return it == all.end() ? nullptr : it->second;
}

void SoundSpawnBehaviourBase::Register() {
    Store(std::make_unique<SoundSpawnBehaviourBase>());
}

void SoundSpawnBehaviourRetrigger::Register() {
    Store(std::make_unique<SoundSpawnBehaviourRetrigger>());
}

void SoundSpawnBehaviourIncreaseExistingVolume::OnSoundContinue(platform::SoundSource& source) {
    // The raises add up without a limit here: two requests take 0.5 to 0.7.
    source.SetVolume(source.volume() + 0.1f);
}

void SoundSpawnBehaviourIncreaseExistingVolume::Register() {
    Store(std::make_unique<SoundSpawnBehaviourIncreaseExistingVolume>());
}

void SoundSpawnBehaviourIncreasePitch::OnSoundContinue(platform::SoundSource& source) {
    source.SetPitch(source.pitch() + 0.1f);
}

void SoundSpawnBehaviourIncreasePitch::Register() {
    Store(std::make_unique<SoundSpawnBehaviourIncreasePitch>());
}

void SoundSpawnBehaviourRegistrar::Register() {
    SoundSpawnBehaviourBase::Register();
    SoundSpawnBehaviourRetrigger::Register();
    SoundSpawnBehaviourIncreaseExistingVolume::Register();
    SoundSpawnBehaviourIncreasePitch::Register();
}
