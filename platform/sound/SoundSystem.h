#pragma once
// SoundSystem: the engine's audio state. It knows the active sound sources and listeners and,
// in the frame's audio phase (after OnLateFrame and the camera rig), advances every playing
// source by the frame's unscaled time. The engine owns one and installs it for its lifetime;
// sources and listeners register while they are enabled and active.

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class SoundListener;
class SoundSource;

class SoundSystem {
public:
    SoundSystem() = default;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    /// The engine's; null when no engine runs.
    static SoundSystem* TryCurrent();
    static void Install(SoundSystem* system);

    void AddSource(SoundSource& source);
    void RemoveSource(SoundSource& source);
    /// Active listeners in the order they became active.
    void AddListener(SoundListener& listener);
    void RemoveListener(SoundListener& listener);
    Ref<SoundListener> currentListener() const;

    /// The audio step: advances the playing sources by `seconds` (unscaled), in the order they
    /// became active.
    void Advance(double seconds);

    std::size_t activeSourceCount() const;

private:
    std::vector<Ref<SoundSource>> sources_;
    std::vector<Ref<SoundListener>> listeners_;
};

}  // namespace platform
