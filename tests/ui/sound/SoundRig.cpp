/*
 * Builds the sound set-up that the facade tests share: two clips, an optional mixer, and a facade
 * filled with music and effect groups. Start creates these, hands them to the facade in the
 * callback of AddComponent and then steps frames until the facade exists. Db and the facade's
 * methods can be used only after that.
 */
#include "tests/ui/sound/SoundRig.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelmo::test {

// Leaves the group's mixer unset; Start fills it in for the groups it creates itself.
SoundFacadeSoundEffectInfo SoundRig::Effect(std::string name, const platform::Ref<platform::SoundClip>& clip,
                                            int priority) {
    SoundFacadeSoundEffectInfo info;
    info.soundGroupName = std::move(name);
    info.audioClips = {clip};
    info.poolPriority = priority;
    return info;
}

void SoundRig::Start(EngineHarness& h, const std::function<void(SoundFacade&)>& configure, bool withMixer) {
    shortClip = platform::SoundClip::Create("Blip", 1.0f);
    longClip = platform::SoundClip::Create("Drone", 10.0f);
    platform::Ref<platform::MixerGroup> track1, track2, effects;
    // Without a mixer the three group references stay empty, and the facade is given empty
    // references too.
    if (withMixer) {
        mixer = platform::Mixer::Create("Mixer");
        for (const char* p : {"MasterVolume", "MusicMasterVolume", "Music1Volume", "Music2Volume",
                              "SFXMaster", "SFXGUIVolume", "SFXGameVolume"})
            mixer->ExposeParameter(p, 0.0f);
        auto master = mixer->AddGroup("Master", {}, "MasterVolume");
        auto music = mixer->AddGroup("Music", master, "MusicMasterVolume");
        track1 = mixer->AddGroup("Music1", music, "Music1Volume");
        track2 = mixer->AddGroup("Music2", music, "Music2Volume");
        // The one group for effects hangs on SFXMaster. The GUI and game effect volumes exist as
        // parameters only, with no group of their own here.
        effects = mixer->AddGroup("SFX", master, "SFXMaster");
    }
    auto object = platform::SceneObject::Create("Sound");
    facade = object->AddComponent<SoundFacade>([&](SoundFacade& f) {
        f._mixerProject = mixer;
        f._mixerGroupMusicTrack1 = track1;
        f._mixerGroupMusicTrack2 = track2;
        SoundFacadeMusicInfo a;
        a.musicGroupName = "Calm";
        a.audioClips = {longClip};
        SoundFacadeMusicInfo b;
        b.musicGroupName = "Storm";
        b.audioClips = {longClip};
        b.volume = 0.5f;
        f._music = {a, b};
        f._soundEffectGroups = {Effect("Blip", shortClip), Effect("Drone", longClip),
                                Effect("Alarm", shortClip, 1)};
        for (auto& group : f._soundEffectGroups)
            group.mixer = effects;
        // Runs last, so it can replace anything set above. Groups it appends miss the loop before
        // it and get no mixer group unless it sets one.
        if (configure)
            configure(f);
    });
    // Initialising takes a few frames, so the wait ends at the first one with an instance and
    // gives up after five.
    for (int i = 0; i < 5 && !SoundFacade::_pExists(); ++i)
        h.Step();
    // A failed assertion returns from Start only, and the calling test goes on.
    ASSERT_TRUE(SoundFacade::_pExists()) << h.log().Dump();
}

// Needs the mixer, so it must not be called after a Start with withMixer false.
float SoundRig::Db(std::string_view parameter) const {
    float value = std::numeric_limits<float>::quiet_NaN();
    mixer->GetParameter(parameter, value);
    return value;
}

}  // namespace kelmo::test
