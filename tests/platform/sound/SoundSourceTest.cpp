/*
 * Checks playback timing, setting limits, mixer levels and the choice of listener on objects built
 * in code rather than loaded. The playback tests make a source with a clip, step the harness frame
 * by frame and compare positions in seconds. The mixer tests put a source under a chain of two
 * groups, so a parameter set on the mixer passes through the group gains into the source's audible
 * level. Refusals and warnings are read from the harness log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/content/Instantiate.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundListener.h"
#include "platform/sound/SoundSource.h"
#include "platform/sound/SoundSystem.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// Seconds of clip that one harness step covers at pitch 1; h.Step(6) therefore moves a source by
// 0.1 s.
constexpr float kFrame = 1.0f / 60.0f;
// Covers rounding in summed frame times and in gains computed from decibels. As a time it is far
// below one frame of about 0.0167 s, so a step too many or too few still fails.
constexpr float kEps = 1e-4f;

// Reads the source's position in OnLateFrame, which runs before the frame's audio step.
class LateReader : public Component {
    KELMO_OBJECT(LateReader, Component, "Tests.LateReader")
public:
    Ref<SoundSource> source;
    // Starts at a value no play position takes, so a late frame that did not run cannot pass for a
    // reading of 0.
    float seenAtLateFrame = -1.0f;

protected:
    void OnLateFrame() override { seenAtLateFrame = source->playPosition(); }
};

class SoundPlayback : public testing::Test {
protected:
    Ref<SoundSource> MakeSource(float clipLength, bool loop = false) {
        Ref<SceneObject> object = SceneObject::Create("Radio");
        Ref<SoundClip> clip = SoundClip::Create("Tune", clipLength);
        // Clip and loop flag go in through the setup callback, so the source is complete when
        // AddComponent returns it.
        return object->AddComponent<SoundSource>([&](SoundSource& s) {
            s.SetClip(clip);
            s.SetLoop(loop);
        });
    }

    kelmo::test::EngineHarness h;
};

TEST_F(SoundPlayback, AdvancesAfterLateFrameByUnscaledTimeTimesPitch) {
    Ref<SoundSource> source = MakeSource(10.0f);
    Ref<LateReader> reader =
        source->sceneObject().AddComponent<LateReader>([&](LateReader& r) { r.source = source; });
    Time::SetTimeScale(0.0f);  // sound runs on the unscaled clock
    source->SetPitch(2.0f);
    source->Play();
    h.Step();
    // Both checks look at the same frame: 0 at its late frame, then 2/60 s once its audio step has
    // run.
    EXPECT_FLOAT_EQ(reader->seenAtLateFrame, 0.0f);
    EXPECT_NEAR(source->playPosition(), 2 * kFrame, kEps);
    // Thirty frames in all at pitch 2 give 30 * 2 / 60 = 1 s of clip.
    h.Step(29);
    EXPECT_NEAR(source->playPosition(), 1.0f, kEps);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundPlayback, PauseHoldsResumeGoesOnStopRewinds) {
    Ref<SoundSource> source = MakeSource(10.0f);
    source->Play();
    h.Step(6);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Half a second of frames passes while paused, yet the position stays at the 6/60 = 0.1 s
    // reached before.
    h.Step(30);
    EXPECT_NEAR(source->playPosition(), 0.1f, kEps);
    source->Resume();
    h.Step(6);
    EXPECT_NEAR(source->playPosition(), 0.2f, kEps);
    source->Pause();
    source->Play();  // play on a paused source resumes from where it was held
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->playPosition(), 0.2f, kEps);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playPosition(), 0.0f);
    source->Resume();  // nothing to resume after a stop
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundPlayback, StopsInTheFrameItsEndIsReachedUnlessItLoops) {
    Ref<SoundSource> once = MakeSource(0.25f);  // 15 frames
    Ref<SoundSource> looping = MakeSource(0.25f, true);
    once->Play();
    looping->Play();
    // Fourteen frames reach 14/60 = 0.2333 s of the 0.25 s clip. The fifteenth reaches the end,
    // where one source stops and rewinds while the other wraps to 0 and plays on.
    h.Step(14);
    EXPECT_TRUE(once->isPlaying());
    h.Step();
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->playPosition(), 0.0f);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_NEAR(looping->playPosition(), 0.0f, kEps);
    h.Step(5);
    EXPECT_NEAR(looping->playPosition(), 5 * kFrame, kEps);  // wrapped, not held at the end

    // A set position counts from there; the end is reached exactly three frames on.
    once->SetPlayPosition(0.2f);
    once->Play();
    h.Step(2);
    EXPECT_TRUE(once->isPlaying());
    h.Step();
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(SoundPlayback, PlayPositionStaysWithinTheClip) {
    Ref<SoundSource> source = MakeSource(2.0f);
    source->SetPlayPosition(-1.0f);
    EXPECT_EQ(source->playPosition(), 0.0f);
    source->SetPlayPosition(99.0f);
    // The full length is itself an allowed position, so the upper bound is inclusive.
    EXPECT_EQ(source->playPosition(), 2.0f);
    // NaN compares false with both bounds, so a plain clamp would let it through. The position
    // keeps the 2.0 left by the call before.
    source->SetPlayPosition(std::nanf(""));
    EXPECT_EQ(source->playPosition(), 2.0f);
    source->SetPlayPosition(1.5f);
    EXPECT_EQ(source->playPosition(), 1.5f);
}

TEST_F(SoundPlayback, AnotherClipStopsAPlayingSourceTheSameClipDoesNot) {
    Ref<SoundSource> source = MakeSource(10.0f);
    source->Play();
    h.Step(6);
    // Assigning the clip already in place must not restart it; the 6/60 = 0.1 s played so far is
    // kept.
    source->SetClip(source->clip());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->playPosition(), 0.1f, kEps);

    source->SetClip(SoundClip::Create("Other", 5.0f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playPosition(), 0.0f);
    EXPECT_EQ(source->clip()->name(), "Other");
    // The new clip waits for its own Play and starts from 0, so one step gives one frame.
    source->Play();
    h.Step();
    EXPECT_NEAR(source->playPosition(), kFrame, kEps);
}

TEST_F(SoundPlayback, DisablingOrDeactivatingStopsAndADisabledSourceDoesNotPlay) {
    Ref<SoundSource> source = MakeSource(10.0f);
    source->Play();
    h.Step(3);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playPosition(), 0.0f);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "cannot play while it is disabled"));

    source->SetEnabled(true);
    source->Play();
    h.Step(3);
    // Deactivating the object has the same effect on playback as disabling the component.
    source->sceneObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    h.Step(3);
    EXPECT_EQ(source->playPosition(), 0.0f);
    // Asks the sound system as well, since the source's own flag does not show whether it is still
    // counted as active.
    EXPECT_EQ(h.engine().sound().activeSourceCount(), 0u);
}

TEST_F(SoundPlayback, PlayWithoutAClipWarnsAndPlaysNothing) {
    Ref<SoundSource> source = SceneObject::Create("Silent")->AddComponent<SoundSource>();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "has no clip to play"));
    EXPECT_EQ(source->audibleLevel(), 0.0f);
}

TEST_F(SoundPlayback, SettingsKeepToTheirRanges) {
    Ref<SoundSource> source = MakeSource(1.0f);
    // Setters clamp to the nearest limit instead of refusing the value. A negative pitch becomes
    // 0, so a clip cannot be run backwards this way.
    source->SetVolume(1.5f);
    source->SetStereoPan(-3.0f);
    source->SetSpatialBlend(-1.0f);
    source->SetSpread(400.0f);
    source->SetPitch(-2.0f);
    source->SetPriority(999);
    source->SetMinDistance(-1.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(source->stereoPan(), -1.0f);
    EXPECT_EQ(source->spatialBlend(), 0.0f);
    EXPECT_EQ(source->spread(), 360.0f);
    EXPECT_EQ(source->pitch(), 0.0f);
    EXPECT_EQ(source->priority(), 256);
    EXPECT_EQ(source->minDistance(), 0.0f);
    // At pitch 0 the clip holds still but plays on.
    source->Play();
    h.Step(10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playPosition(), 0.0f);
}

// Builds the chain from source to Music to Master for each test, with both faders at 0 dB, which
// is a gain of 1. The source plays at volume 0.5, so each test starts from an audible level of
// 0.5.
class MixerLevels : public testing::Test {
protected:
    void SetUp() override {
        mixer = Mixer::Create("Main");
        // Parameters come before the groups that name them, because AddGroup leaves out a fader
        // the mixer does not expose. Master likewise has to exist before it can be Music's parent.
        ASSERT_TRUE(mixer->ExposeParameter("MasterVolume", 0.0f));
        ASSERT_TRUE(mixer->ExposeParameter("MusicVolume", 0.0f));
        master = mixer->AddGroup("Master", {}, "MasterVolume");
        music = mixer->AddGroup("Music", master, "MusicVolume");
        source = SceneObject::Create("Radio")->AddComponent<SoundSource>([&](SoundSource& s) {
            s.SetClip(SoundClip::Create("Tune", 10.0f));
            s.SetOutput(music);
            s.SetVolume(0.5f);
        });
        source->Play();
    }

    // Declared first, so it is built before the Refs below and destroyed after them.
    kelmo::test::EngineHarness h;
    Ref<Mixer> mixer;
    Ref<MixerGroup> master, music;
    Ref<SoundSource> source;
};

TEST_F(MixerLevels, ParametersAreSetAndReadByNameUnknownNamesFail) {
    // 12 differs from the values the mixer holds, which tells a result that was written from one
    // left alone.
    float db = 12.0f;
    EXPECT_TRUE(mixer->SetParameter("MusicVolume", -6.0f));
    EXPECT_TRUE(mixer->GetParameter("MusicVolume", db));
    EXPECT_EQ(db, -6.0f);

    db = 12.0f;
    EXPECT_FALSE(mixer->SetParameter("MusicVolum", -80.0f));
    // Reading the misspelt name fails too, so the failed set has not quietly added a parameter.
    EXPECT_FALSE(mixer->GetParameter("MusicVolum", db));
    EXPECT_EQ(db, 12.0f);  // untouched
    // NaN is refused and -6 dB stays; once stored, it would turn the gains computed from it into
    // NaN.
    EXPECT_FALSE(mixer->SetParameter("MusicVolume", std::nanf("")));
    EXPECT_TRUE(mixer->GetParameter("MusicVolume", db));
    EXPECT_EQ(db, -6.0f);

    EXPECT_FALSE(mixer->ExposeParameter("MusicVolume", 0.0f));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "exposes already"));
}

TEST_F(MixerLevels, AudibleLevelIsVolumeTimesTheGainsUpTheGroupChain) {
    EXPECT_NEAR(source->audibleLevel(), 0.5f, kEps);
    // 10^(-6.0206/20) = 0.5. Music's own fader is still at 0 dB, so its gain of 0.5 shows that
    // gain() already includes the parent's.
    mixer->SetParameter("MasterVolume", -6.0206f);  // half
    EXPECT_NEAR(music->gain(), 0.5f, kEps);
    EXPECT_NEAR(source->audibleLevel(), 0.25f, kEps);
    mixer->SetParameter("MusicVolume", -80.0f);
    EXPECT_LT(source->audibleLevel(), 1e-4f);  // the mixer's floor: as good as silent
    mixer->SetParameter("MusicVolume", 0.0f);

    // Mute brings the level to 0 while playback goes on; Pause also gives 0, with volume and
    // faders unchanged.
    source->SetMute(true);
    EXPECT_EQ(source->audibleLevel(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    source->SetMute(false);
    source->Pause();
    EXPECT_EQ(source->audibleLevel(), 0.0f);
}

TEST_F(MixerLevels, GroupsAreFoundByNameAndRefuseBadParents) {
    EXPECT_EQ(mixer->FindGroup("Music"), music);
    EXPECT_EQ(music->parent(), master);
    EXPECT_EQ(music->mixer(), mixer);
    EXPECT_FALSE(mixer->FindGroup("Voices"));
    EXPECT_EQ(mixer->groups().size(), 2u);

    // A taken name and a parent that belongs to another mixer are both refused with an unset Ref.
    EXPECT_FALSE(mixer->AddGroup("Music"));
    Ref<Mixer> other = Mixer::Create("Other");
    EXPECT_FALSE(other->AddGroup("Stray", music));
    // An unknown fader is left out: the group passes sound at full gain.
    Ref<MixerGroup> voices = mixer->AddGroup("Voices", master, "VoiceVolume");
    ASSERT_TRUE(voices);
    EXPECT_EQ(voices->faderParameter(), "");
    EXPECT_TRUE(
        h.log().Contains(LogType::Error, "'VoiceVolume' of group 'Voices' is not an exposed parameter"));
}

TEST_F(MixerLevels, ACopyHasItsOwnParametersAndGroups) {
    mixer->SetParameter("MusicVolume", -12.0f);
    Ref<Mixer> copy = Instantiate(mixer);
    ASSERT_TRUE(copy);
    float db = 0.0f;
    EXPECT_TRUE(copy->GetParameter("MusicVolume", db));
    EXPECT_EQ(db, -12.0f);
    Ref<MixerGroup> copiedMusic = copy->FindGroup("Music");
    ASSERT_TRUE(copiedMusic);
    EXPECT_NE(copiedMusic, music);
    // The copied link has to lead to the copy's own Master; a link to the original's would tie the
    // levels of the two mixers together.
    EXPECT_EQ(copiedMusic->parent(), copy->FindGroup("Master"));
    copy->SetParameter("MusicVolume", 0.0f);
    EXPECT_NEAR(copiedMusic->gain(), 1.0f, kEps);
    // -12 dB is a gain of 10^(-12/20) = 0.2512, and Master at 0 dB leaves it unchanged.
    EXPECT_NEAR(music->gain(), 0.2512f, kEps);  // the original keeps its own faders
}

TEST(SoundListener, ASecondActiveListenerWarnsAndTheFirstStaysTheEar) {
    kelmo::test::EngineHarness h;
    Ref<SoundListener> first = SceneObject::Create("Camera")->AddComponent<SoundListener>();
    EXPECT_EQ(SoundListener::current(), first);
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u);

    Ref<SoundListener> second = SceneObject::Create("Boat")->AddComponent<SoundListener>();
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "Two sound listeners are active, Camera and Boat"));
    EXPECT_EQ(SoundListener::current(), first);

    // The second listener takes over as soon as the first is disabled, with no call on it.
    first->SetEnabled(false);
    EXPECT_EQ(SoundListener::current(), second);
    h.log().Clear();
    // The order matters: enabling the first while the second is still active would again make two,
    // the case that warns.
    second->sceneObject().SetActive(false);
    first->SetEnabled(true);  // alone again: no warning
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u);
    EXPECT_EQ(SoundListener::current(), first);
}

}  // namespace
