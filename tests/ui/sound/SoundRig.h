#pragma once
// A sound facade on a mixer with the seven exposed parameters, two clips, one music group per
// clip and a few effect groups, started through the start-up facade as in the boot scene.

#include <functional>
#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundClip.h"
#include "tests/support/EngineHarness.h"
#include "ui/sound/SoundFacade.h"

namespace kelmo::test {

struct SoundRig {
    platform::Ref<platform::Mixer> mixer;
    platform::Ref<platform::SoundClip> shortClip;  // 1 s
    platform::Ref<platform::SoundClip> longClip;   // 10 s
    platform::Ref<SoundFacade> facade;

    /// Builds the mixer and clips; `configure` adjusts the facade's designer fields (the mixer
    /// and groups are set before it runs). Steps frames until the facade has initialised.
    void Start(EngineHarness& h, const std::function<void(SoundFacade&)>& configure = {},
               bool withMixer = true);

    /// The mixer's parameter (NaN when it has none of that name).
    float Db(std::string_view parameter) const;

    static SoundFacadeSoundEffectInfo Effect(std::string name, const platform::Ref<platform::SoundClip>& clip,
                                             int priority = 0);
};

}  // namespace kelmo::test
