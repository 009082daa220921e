#pragma once
// AudioListenerPriority: sits beside a sound listener and takes part in one registry: of the
// registered components that are enabled on objects active in the hierarchy, exactly the one
// of highest priority (the earliest registered among equals) has its listener on, every other
// listed one off. The choice is made again whenever a registered component is enabled or
// disabled; a destroyed one only leaves the registry.

#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/sound/SoundListener.h"

class AudioListenerPriority : public platform::Component {
    KELMO_OBJECT(AudioListenerPriority, platform::Component, "AudioListenerPriority")
public:
    static constexpr std::string_view LOG_TAG = "[AudioListenerPriority] ";

    AudioListenerPriority() = default;

    /// Higher wins.
    int _priority = 0;

    static void RegisterInstance(const platform::Ref<AudioListenerPriority>& instance);
    static void UnregisterInstance(const platform::Ref<AudioListenerPriority>& instance);
    /// Switches on the listener of the winner and off every other listed one; ignored while a
    /// refresh is under way.
    static void RefreshEnabledInstance();
    /// Nothing without a listener.
    void SetListenerEnabled(bool enabled);

    /// The registry, in registration order.
    static const std::vector<platform::Ref<AudioListenerPriority>>& _pInstances() { return _instances(); }

    static void Reflect(platform::TypeBuilder<AudioListenerPriority>& t) {
        t.Field("_priority", &AudioListenerPriority::_priority, platform::kSerialized);
    }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::vector<platform::Ref<AudioListenerPriority>>& _instances();
    static inline int _noRefreshCounter = 0;

    platform::Ref<platform::SoundListener> _listener;
};
