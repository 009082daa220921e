// A frame of the sound facade with every player of both pools in use, the one-shots following
// transforms and a music cross-fade running. The "allocs" counter gives the heap allocations
// per frame once warm; it should be 0.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundClip.h"
#include "ui/sound/SoundFacade.h"

namespace {

using namespace platform;
using kelmo::bench::AllocationCounter;

EngineConfig QuietConfig() {
    EngineConfig config;
    config.logToStderr = false;
    return config;
}

Ref<SoundFacade> MakeFacade(Engine& engine) {
    Ref<Mixer> mixer = Mixer::Create("Mixer");
    for (const char* p : {"MasterVolume", "MusicMasterVolume", "Music1Volume", "Music2Volume", "SFXMaster",
                          "SFXGUIVolume", "SFXGameVolume"})
        mixer->ExposeParameter(p, 0.0f);
    Ref<MixerGroup> track1 = mixer->AddGroup("Music1", {}, "Music1Volume");
    Ref<MixerGroup> track2 = mixer->AddGroup("Music2", {}, "Music2Volume");
    Ref<MixerGroup> effects = mixer->AddGroup("SFX", {}, "SFXMaster");
    // Long enough that no player completes while the benchmark runs.
    Ref<SoundClip> clip = SoundClip::Create("Long", 1.0e6f);
    Ref<SoundFacade> facade = SceneObject::Create("Sound")->AddComponent<SoundFacade>([&](SoundFacade& f) {
        f._mixerProject = mixer;
        f._mixerGroupMusicTrack1 = track1;
        f._mixerGroupMusicTrack2 = track2;
        SoundFacadeMusicInfo a, b;
        a.musicGroupName = "A";
        a.audioClips = {clip};
        b.musicGroupName = "B";
        b.audioClips = {clip};
        f._music = {a, b};
        SoundFacadeSoundEffectInfo effect;
        effect.soundGroupName = "Engine";
        effect.audioClips = {clip};
        effect.mixer = effects;
        f._soundEffectGroups = {effect};
    });
    for (int i = 0; i < 5 && !SoundFacade::_pExists(); ++i)
        engine.RunFrames(1);
    return facade;
}

/// The engine and the facade with both pools full, made once: the benchmark runner calls the
/// benchmark several times, and the start-up facade runs its jobs once per process.
struct FullPools {
    Engine engine{QuietConfig()};
    Ref<SoundFacade> facade;
    std::vector<Ref<SceneObject>> boats;
    bool ready = false;

    FullPools() {
        facade = MakeFacade(engine);
        if (!facade || !SoundFacade::_pExists())
            return;
        for (int i = 0; i < facade->_oneShotPoolSize; ++i) {
            boats.push_back(SceneObject::Create("Boat"));
            boats.back()->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
            facade->PlayOneShotSFX("Engine", Ref<Transform>(boats.back()->transform()));
        }
        for (int i = 0; i < facade->_loopingPoolSize; ++i)
            facade->PlayLoopingSFX("Engine", Vector3{0.0f, 0.0f, static_cast<float>(i)});
        facade->PlayMusic("A");
        // A cross-fade far longer than the run keeps the fade step busy every frame.
        facade->PlayMusic("B", 1.0e6f);
        engine.RunFrames(10);
        ready = true;
    }
};

void BM_SoundFrameWithFullPools(benchmark::State& state) {
    static FullPools rig;
    if (!rig.ready) {
        state.SkipWithError("the sound facade did not start");
        return;
    }
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            rig.engine.RunFrames(1);
    }
    if (rig.facade->_pOneShotPool()->_pUsedCount() != rig.facade->_oneShotPoolSize ||
        rig.facade->_pLoopingPool()->_pUsedCount() != rig.facade->_loopingPoolSize)
        state.SkipWithError("players left their pools");
}
BENCHMARK(BM_SoundFrameWithFullPools);

}  // namespace
