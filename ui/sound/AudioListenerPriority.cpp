/*
 * Keeps a static registry of components and switches their sound listeners so that one winner is
 * heard. OnWake finds the listener and registers the component; enabling or disabling then runs
 * RefreshEnabledInstance, which picks the winner and sets the listeners of the registered
 * components.
 */
#include "ui/sound/AudioListenerPriority.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

KELMO_REGISTER_TYPE(AudioListenerPriority)

using platform::Ref;

std::vector<Ref<AudioListenerPriority>>& AudioListenerPriority::_instances() {
    static std::vector<Ref<AudioListenerPriority>> instances;
    return instances;
}

void AudioListenerPriority::RegisterInstance(const Ref<AudioListenerPriority>& instance) {
    auto& all = _instances();
    // A repeated registration is ignored, so one removal is enough to take a component out.
    if (std::find(all.begin(), all.end(), instance) == all.end())
        all.push_back(instance);
}

void AudioListenerPriority::UnregisterInstance(const Ref<AudioListenerPriority>& instance) {
    auto& all = _instances();
    auto it = std::find(all.begin(), all.end(), instance);
    if (it != all.end())
        all.erase(it);
}

void AudioListenerPriority::RefreshEnabledInstance() {
    if (_noRefreshCounter > 0)
        return;
    // Switching listeners may run callbacks; walk a copy so that the registry may change.
    const std::vector<Ref<AudioListenerPriority>> all = _instances();
    Ref<AudioListenerPriority> winner;
    for (const auto& entry : all) {
        if (!entry || !entry->enabled() || !entry->sceneObject().activeInHierarchy())
            continue;
        // The strict comparison keeps the earlier entry on a tie: priorities 5, 7, 7 pick the
        // second.
        if (!winner || entry->_priority > winner->_priority)
            winner = entry;
    }
    // While the counter is above zero, a refresh triggered by a listener callback returns at once
    // instead of recursing.
    ++_noRefreshCounter;
    for (const auto& entry : all) {
        if (entry)
            entry->SetListenerEnabled(entry == winner);
    }
    --_noRefreshCounter;
}

void AudioListenerPriority::SetListenerEnabled(bool enabled) {
    if (_listener)
        _listener->SetEnabled(enabled);
}

void AudioListenerPriority::OnWake() {
    _listener = sceneObject().FindComponent<platform::SoundListener>();
    // Without a listener the component removes itself before registering, so it cannot win and
    // leave the others silent.
    if (!_listener) {
        platform::Log::Error("There is no AudioListener attached to this object", this);
        platform::Destroy(Ref<platform::Object>(this));
        return;
    }
    RegisterInstance(Ref<AudioListenerPriority>(this));
}

void AudioListenerPriority::OnEnable() {
    RefreshEnabledInstance();
}

void AudioListenerPriority::OnDisable() {
    RefreshEnabledInstance();
}

void AudioListenerPriority::OnDestroy() {
    UnregisterInstance(Ref<AudioListenerPriority>(this));
}
