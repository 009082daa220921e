/*
 * Covers the facade's volume channels, mutes, saved levels and music, and finally the facade in
 * the boot scene. Levels and mutes are set through static calls and checked by reading the mixer's
 * parameters in decibels. Saving is checked through the preference store, both within one run and
 * across two child runs that share a data folder. Music alternates between two tracks whose mixer
 * parameters are faded against each other, so those tests step frames, sixty to the second, and
 * compare both tracks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "foundation/easing/Easing.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/sound/SoundRig.h"

using kelmo::test::EngineHarness;
using kelmo::test::SoundRig;
using Channel = SoundFacade::eVolumeChannels;
using platform::LogType;
using platform::Ref;

namespace {

// A level is kept between 0.0001 and 1 and written as 20 times its base-10 logarithm: 0.5 gives
// about -6.02 dB and the floor of 0.0001 gives -80 dB. The floor keeps the logarithm finite.
TEST(SoundFacade, VolumeLevelsAreClampedAndWrittenInDecibels) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h);
    struct Case {
        Channel channel;
        float volume;
        float stored;
        const char* parameter;
        float decibels;
    };
    // The values cover a level below the floor, one in range, one above 1 and NaN, which ends at
    // the floor instead of reaching the mixer.
    const Case cases[] = {
        {Channel::SFX_GUI, 0.0f, 0.0001f, "SFXGUIVolume", -80.0f},
        {Channel::MASTER, 0.5f, 0.5f, "MasterVolume", -6.0206f},
        {Channel::SFX_GAME, 3.0f, 1.0f, "SFXGameVolume", 0.0f},
        {Channel::MUSIC_MASTER, std::numeric_limits<float>::quiet_NaN(), 0.0001f, "MusicMasterVolume",
         -80.0f},
    };
    for (const Case& c : cases) {
        SoundFacade::SetVolumeLevel(c.channel, c.volume);
        EXPECT_FLOAT_EQ(SoundFacade::GetVolumeLevel(c.channel), c.stored) << c.parameter;
        EXPECT_NEAR(rig.Db(c.parameter), c.decibels, 1e-3) << c.parameter;
    }
    // The channel count is no channel itself, so it maps to an empty name.
    EXPECT_EQ(SoundFacade::GetMizerGroupNameFromChannelType(Channel::NUM_CHANNELS), "");
}

// The user's mute and the requested mutes are held apart, and the channel sounds only when neither
// side mutes it. Each request is withdrawn with the same context and number it was made with.
TEST(SoundFacade, UserAndRequestedMutesBothHoldSilenceUntilBothLift) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h);
    BooleanStateRequests::Context pause("Pause"), cutscene("Cutscene");
    // Set before the mutes, so the last line can show that lifting them brings back this level and
    // not full volume.
    SoundFacade::SetVolumeLevel(Channel::SFX_MASTER, 0.5f);
    SoundFacade::UserMuteChannel(Channel::SFX_MASTER, true);
    SoundFacade::RequestMuteChannel(Channel::SFX_MASTER, true, &pause, 0);
    SoundFacade::RequestMuteChannel(Channel::SFX_MASTER, true, &cutscene, 5);
    SoundFacade::UserMuteChannel(Channel::SFX_MASTER, false);
    EXPECT_EQ(rig.Db("SFXMaster"), -80.0f);
    SoundFacade::RequestMuteChannel(Channel::SFX_MASTER, false, &cutscene, 5);
    EXPECT_EQ(rig.Db("SFXMaster"), -80.0f) << "another requester still holds a mute";
    // The user mutes again before the last request goes, so the silence passes from one side to
    // the other without a gap.
    SoundFacade::UserMuteChannel(Channel::SFX_MASTER, true);
    SoundFacade::RequestMuteChannel(Channel::SFX_MASTER, false, &pause, 0);
    EXPECT_EQ(rig.Db("SFXMaster"), -80.0f);
    EXPECT_TRUE(SoundFacade::IsChannelMutedByUser(Channel::SFX_MASTER));
    SoundFacade::UserMuteChannel(Channel::SFX_MASTER, false);
    EXPECT_NEAR(rig.Db("SFXMaster"), -6.0206f, 1e-3);
}

TEST(SoundFacade, ChannelsDoNothingBeforeInitialisingOrWithoutAMixer) {
    EngineHarness h;
    SoundFacade::SetVolumeLevel(Channel::MASTER, 0.5f);
    // Without an initialised facade the level reads as 0, which is below the 0.0001 that a working
    // channel can store.
    EXPECT_EQ(SoundFacade::GetVolumeLevel(Channel::MASTER), 0.0f);
    SoundRig rig;
    rig.Start(h, {}, false);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "mixerMusicTrack1 has not been set on SoundFacade"));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "mixerMusicTrack2 has not been set on SoundFacade"));
    // The two expected start-up errors are dropped here, so the closing check for an empty log
    // covers only what the later calls write.
    h.log().Clear();
    SoundFacade::SetVolumeLevel(Channel::MASTER, 0.5f);
    SoundFacade::UserMuteChannel(Channel::MASTER, true);
    EXPECT_EQ(SoundFacade::GetVolumeLevel(Channel::MASTER), 0.0f);
    EXPECT_FALSE(SoundFacade::IsChannelMutedByUser(Channel::MASTER));
    // Music and fades go on without a mixer, silently.
    rig.facade->PlayMusic("Calm", 1.0f);
    rig.facade->FadeGameSFXOut(1.0f);
    // 90 frames outlast the 1 s fades, and the next 60 outlast the 0.5 s fade-out, so the music
    // has ended by the time its state is read.
    h.Step(90);
    rig.facade->FadeMusicOut(0.5f);
    h.Step(60);
    EXPECT_EQ(rig.facade->_pMusicState(), SoundFacade::eMusicState::NONE);
    EXPECT_FALSE(rig.facade->_pMusicTrack1()->isPlaying());
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

// The keys sfv_ and sfm_ hold the level and the user's mute, followed by the channel's number: 0
// is the master, 2 all effects, 3 the GUI and 4 the game effects.
TEST(SoundFacade, SavedLevelsAreWrittenWhenSetAndReadBackWithoutBeingRewritten) {
    EngineHarness h;
    // Stored before the facade starts, because the saved values are read while it initialises.
    platform::Prefs::SetInt("sfm_2", 1);
    SoundRig rig;
    rig.Start(h, [](SoundFacade& f) { f._saveLevels = true; });
    EXPECT_TRUE(SoundFacade::IsChannelMutedByUser(Channel::SFX_MASTER));
    EXPECT_EQ(rig.Db("SFXMaster"), -80.0f) << "a saved mute reaches the mixer while loading";
    EXPECT_FALSE(platform::Prefs::HasKey("sfv_2")) << "loading does not write the levels back";
    SoundFacade::SetVolumeLevel(Channel::SFX_GUI, 0.3f);
    EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("sfv_3", -1.0f), 0.3f);
    // Setting a level also writes the channel's mute, here 0 for not muted. Muting likewise writes
    // the level, as the SFX_GAME lines below show.
    EXPECT_EQ(platform::Prefs::GetInt("sfm_3", -1), 0);
    SoundFacade::UserMuteChannel(Channel::SFX_GAME, true);
    EXPECT_EQ(platform::Prefs::GetInt("sfm_4", -1), 1);
    EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("sfv_4", -1.0f), 1.0f);
    // Request mutes are not the user's setting.
    BooleanStateRequests::Context pause("Pause");
    // A request made for a pause must not come back as a mute in the next run, so it leaves the
    // master's key unwritten.
    SoundFacade::RequestMuteChannel(Channel::MASTER, true, &pause, 0);
    EXPECT_FALSE(platform::Prefs::HasKey("sfm_0"));
}

/// One run of the program over `folder`: the first sets the levels and ends without a quit after
/// the store's next flush; the second reads them back. The exit code counts failures.
int SavedLevelsRun(void* context) {
    // The pair holds the data folder and a flag that is true for the second run, the one that
    // reads.
    const auto* run = static_cast<const std::pair<std::string, bool>*>(context);
    auto config = EngineHarness::DefaultConfig();
    // Both runs use the same folder, which is the only thing that carries the levels from one to
    // the other.
    config.dataDir = run->first;
    {
        EngineHarness h(config);
        SoundRig rig;
        rig.Start(h, [](SoundFacade& f) { f._saveLevels = true; });
        if (!run->second) {
            SoundFacade::SetVolumeLevel(Channel::MUSIC_MASTER, 0.25f);
            SoundFacade::UserMuteChannel(Channel::MUSIC_MASTER, true);
            // A pause or the save facade's save flushes the store; the run then ends without
            // the facade being destroyed.
            platform::Prefs::Save();
        } else {
            EXPECT_FLOAT_EQ(SoundFacade::GetVolumeLevel(Channel::MUSIC_MASTER), 0.25f);
            EXPECT_TRUE(SoundFacade::IsChannelMutedByUser(Channel::MUSIC_MASTER));
            EXPECT_EQ(rig.Db("MusicMasterVolume"), -80.0f);
            // Lifting the mute shows that the level was saved apart from it: 0.25 comes back as
            // about -12.04 dB.
            SoundFacade::UserMuteChannel(Channel::MUSIC_MASTER, false);
            EXPECT_NEAR(rig.Db("MusicMasterVolume"), -12.0412f, 1e-3);
        }
    }
    // Read after the inner block, so failures recorded while the rig and harness are torn down
    // count too.
    return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(SoundFacade, SavedLevelsSurviveARunThatEndsWithoutAQuit) {
    kelmo::test::TempFolder folder;
    std::pair<std::string, bool> first{folder.path(), false}, second{folder.path(), true};
    // An assertion rather than an expectation, because the second run has nothing to read back
    // when the first one failed.
    ASSERT_EQ(kelmo::test::RunInChild(&SavedLevelsRun, &first, false), 0);
    EXPECT_EQ(kelmo::test::RunInChild(&SavedLevelsRun, &second, false), 0);
}

TEST(SoundFacade, DestroyKeepsTheLevelsAndAFacadeThatNeverInitialisedLeavesThemAlone) {
    EngineHarness h;
    // A stored value that differs from the default level of 1, so overwriting it with an unloaded
    // or default level would be noticed.
    platform::Prefs::SetFloat("sfv_0", 0.4f);
    // Destroyed before its start-up job ran.
    auto early = platform::SceneObject::Create("Early")->AddComponent<SoundFacade>(
        [](SoundFacade& f) { f._saveLevels = true; });
    platform::DestroyNow(platform::Ref<platform::Object>(early->sceneObject()));
    // Gives the start-up job of the destroyed facade a frame in which to run; no instance may come
    // of it.
    h.Step();
    EXPECT_FALSE(SoundFacade::_pExists());
    EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("sfv_0", -1.0f), 0.4f);

    SoundRig rig;
    rig.Start(h, [](SoundFacade& f) { f._saveLevels = true; });
    EXPECT_FLOAT_EQ(SoundFacade::GetVolumeLevel(Channel::MASTER), 0.4f);
    // With the key gone, it can reappear only if destroying the facade writes the levels.
    platform::Prefs::DeleteKey("sfv_0");
    // This destruction is deferred, so the levels are checked after the step that carries it out.
    platform::Destroy(platform::Ref<platform::Object>(rig.facade->sceneObject()));
    h.Step();
    EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("sfv_0", -1.0f), 0.4f);
    EXPECT_EQ(platform::Prefs::GetInt("sfm_4", -1), 0);
}

// ---- Music ---------------------------------------------------------------------------------

TEST(SoundFacadeMusic, TheSameGroupTwiceDoesNothingUnlessRetriggered) {
    // Playing the current group again is ignored unless the third argument asks for a retrigger,
    // which starts the group on the other track.
    EngineHarness h;
    SoundRig rig;
    rig.Start(h);
    SoundFacade& f = *rig.facade;
    f.PlayMusic("Calm");
    EXPECT_EQ(f._pMusicState(), SoundFacade::eMusicState::TRACK1);
    EXPECT_TRUE(f._pMusicTrack1()->isPlaying());
    EXPECT_EQ(rig.Db("Music1Volume"), 0.0f);
    EXPECT_EQ(rig.Db("Music2Volume"), -80.0f);
    // Half a second of play puts the position above 0.4, so a restart by the repeated call would
    // be seen.
    h.Step(30);
    f.PlayMusic("Calm");
    EXPECT_EQ(f._pMusicState(), SoundFacade::eMusicState::TRACK1);
    EXPECT_GT(f._pMusicTrack1()->playPosition(), 0.4f);
    // With a fade time of 0 the switch is complete when the call returns: the old track is stopped
    // and the two parameters have changed places.
    f.PlayMusic("Calm", 0.0f, true);
    EXPECT_EQ(f._pMusicState(), SoundFacade::eMusicState::TRACK2);
    EXPECT_TRUE(f._pMusicTrack2()->isPlaying());
    EXPECT_EQ(f._pMusicTrack2()->playPosition(), 0.0f);
    EXPECT_FALSE(f._pMusicTrack1()->isPlaying());
    EXPECT_EQ(rig.Db("Music1Volume"), -80.0f);
    EXPECT_EQ(rig.Db("Music2Volume"), 0.0f);
    // A track that still sounds from a fade it lost starts its new music from the beginning.
    h.Step(30);
    f.PlayMusic("Storm", 2.0f);
    EXPECT_EQ(f._pMusicState(), SoundFacade::eMusicState::TRACK1);
    EXPECT_EQ(f._pMusicTrack1()->playPosition(), 0.0f);
    EXPECT_TRUE(f._pMusicTrack1()->isPlaying());
    // An unknown group is logged and leaves the current music as it was.
    f.PlayMusic("Nope");
    EXPECT_TRUE(h.log().Contains(LogType::Error, "No Music with Group ID Key: Nope"));
    EXPECT_EQ(f._pMusicState(), SoundFacade::eMusicState::TRACK1);
}

TEST(SoundFacadeMusic, MusicFromSilenceStartsOnTrackOne) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h);
    // The three values stand for no fade, a real fade and a negative time, which acts like 0.
    for (float fade : {0.0f, 2.0f, -1.0f}) {
        rig.facade->PlayMusic("Storm", fade);
        EXPECT_EQ(rig.facade->_pMusicState(), SoundFacade::eMusicState::TRACK1) << fade;
        EXPECT_TRUE(rig.facade->_pMusicTrack1()->isPlaying()) << fade;
        // Storm's own volume of 0.5 goes to the track's source, while fades work on the mixer
        // parameter, so it holds whatever the fade time.
        EXPECT_FLOAT_EQ(rig.facade->_pMusicTrack1()->volume(), 0.5f) << fade;
        EXPECT_FALSE(rig.facade->_pMusicTrack2()->isPlaying()) << fade;
        if (fade <= 0.0f) {
            EXPECT_EQ(rig.Db("Music1Volume"), 0.0f) << "a fade time of 0 or less is immediate";
        }
        // Silences the music within the call, so the next round starts from silence again without
        // stepping a frame.
        rig.facade->FadeMusicOut(0.0f);
    }
}

// The fade eases the decibel values and not the linear volume, the old track with the ease-in
// curve and the new one with the ease-out curve.
TEST(SoundFacadeMusic, CrossFadeFollowsTheEasedCurvesAndStopsTheOldTrack) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h);
    SoundFacade& f = *rig.facade;
    f.PlayMusic("Calm");
    h.Step();
    f.PlayMusic("Storm", 2.0f);
    EXPECT_EQ(f._pMusicState(), SoundFacade::eMusicState::TRACK2);
    // 60 frames are 1 s, the middle of the 2 s fade. By the usual circular formulas the curves
    // stand at about 0.134 and 0.866, which puts both tracks near -10.7 dB.
    h.Step(60);
    const float in = Easing::Ease(Easing::EaseType::EaseInCircle, 1.0f, 2.0f, 0.0f, 1.0f);
    const float out = Easing::Ease(Easing::EaseType::EaseOutCircle, 1.0f, 2.0f, 0.0f, 1.0f);
    EXPECT_NEAR(rig.Db("Music1Volume"), 0.0f + (-80.0f - 0.0f) * in, 0.1f);
    EXPECT_NEAR(rig.Db("Music2Volume"), -80.0f + (0.0f + 80.0f) * out, 0.1f);
    EXPECT_TRUE(f._pMusicTrack1()->isPlaying()) << "the old track plays on during the fade";
    // Together with the 60 frames before, 121 frames go just past the 120 of the fade; only then
    // is the old track stopped.
    h.Step(61);
    EXPECT_EQ(rig.Db("Music1Volume"), -80.0f);
    EXPECT_EQ(rig.Db("Music2Volume"), 0.0f);
    EXPECT_FALSE(f._pMusicTrack1()->isPlaying());
    EXPECT_TRUE(f._pMusicTrack2()->isPlaying());

    f.FadeMusicOut(1.0f);
    h.Step(61);
    EXPECT_FALSE(f._pMusicTrack2()->isPlaying());
    EXPECT_EQ(rig.Db("Music2Volume"), -80.0f);
    // Storm was the last group played. Had the fade-out kept it as the current group, this call
    // would count as a repeat and do nothing.
    f.PlayMusic("Storm");
    EXPECT_EQ(f._pMusicState(), SoundFacade::eMusicState::TRACK1) << "the fade-out cleared the group";
    f.FadeMusicOut(-1.0f);
    EXPECT_FALSE(f._pMusicTrack1()->isPlaying());
    // A few more frames show that the negative fade left nothing running that could still change
    // the parameters or turn them into NaN.
    h.Step(5);
    EXPECT_EQ(rig.Db("Music1Volume"), -80.0f);
    EXPECT_FALSE(std::isnan(rig.Db("Music2Volume")));
}

TEST(SoundFacadeMusic, GameEffectFadeIsUndoneByASceneChangeToTheChannelsLevel) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h);
    // A level below full shows that the reset returns to the channel's own level and not to 0 dB.
    SoundFacade::SetVolumeLevel(Channel::SFX_GAME, 0.5f);
    rig.facade->FadeGameSFXOut(1.0f);
    // Halfway through the 1 s fade the value must lie strictly between the channel's level and
    // silence.
    h.Step(30);
    const float half = rig.Db("SFXGameVolume");
    EXPECT_LT(half, -6.03f);
    EXPECT_GT(half, -80.0f);
    platform::Scenes::SetActiveScene(platform::Scenes::CreateScene("Next"));
    EXPECT_NEAR(rig.Db("SFXGameVolume"), -6.0206f, 1e-3);
    // The fade had 30 frames left at the scene change; these 60 would reveal it if it were still
    // running.
    h.Step(60);
    EXPECT_NEAR(rig.Db("SFXGameVolume"), -6.0206f, 1e-3) << "the fade ended with the reset";

    // The false argument makes the fade outlast a scene change. After that only ResetGameSFXFade
    // undoes it.
    rig.facade->FadeGameSFXOut(0.5f, false);
    h.Step(40);
    EXPECT_EQ(rig.Db("SFXGameVolume"), -80.0f);
    platform::Scenes::SetActiveScene(platform::Scenes::CreateScene("Later"));
    EXPECT_EQ(rig.Db("SFXGameVolume"), -80.0f);
    // Muted before the reset, so the reset has to work out the channel's output with its mutes
    // instead of simply restoring the level.
    SoundFacade::UserMuteChannel(Channel::SFX_GAME, true);
    rig.facade->ResetGameSFXFade();
    EXPECT_EQ(rig.Db("SFXGameVolume"), -80.0f) << "the reset keeps the user's mute";
    rig.facade->FadeGameSFXOut(-2.0f);
    EXPECT_EQ(rig.Db("SFXGameVolume"), -80.0f);
}

}  // namespace

namespace {

// The shipped boot scene's facade: its mixer, music group and effect group load and play.
TEST(SoundFacadeContent, TheBootScenesFacadeStartsWithItsMixerAndGroups) {
    // Uses the real boot scene instead of the rig, so it fails when the scene's mixer, groups or
    // clips no longer match the names the code uses.
    EngineHarness h;
    platform::Scenes::LoadScene(0);
    // The facade initialises some frames after the scene loads, so its instance must not be used
    // before these steps.
    h.Step(4);
    ASSERT_TRUE(SoundFacade::_pExists()) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains(LogType::Log, "Initialising Sound Facade"));
    SoundFacade& f = *SoundFacade::_pInstance();
    ASSERT_TRUE(f._mixerProject);
    // The same number of parameters as the rig exposes on its own mixer.
    EXPECT_EQ(f._mixerProject->parameters().size(), 7u);
    SoundFacade::SetVolumeLevel(Channel::SFX_GAME, 0.5f);
    float db = 0.0f;
    ASSERT_TRUE(f._mixerProject->GetParameter("SFXGameVolume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-3);
    f.PlayMusic("Sea", 1.0f);
    ASSERT_TRUE(f._pMusicTrack1()->clip());
    EXPECT_EQ(f._pMusicTrack1()->clip()->name(), "SeaTheme");
    EXPECT_TRUE(f._pMusicTrack1()->isPlaying());
    Ref<platform::SoundSource> splash = f.PlayOneShotSFX("Splash", platform::Vector3{0, 0, 4});
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isPlaying());
    EXPECT_EQ(splash->output(), f._mixerProject->FindGroup("SFXGame"));
    // A sound requested at a position has to be fully spatial.
    EXPECT_FLOAT_EQ(splash->spatialBlend(), 1.0f);
    // After one second the splash must have finished, so a longer clip in the content would fail
    // here.
    h.Step(60);
    EXPECT_FALSE(splash->isPlaying());
    // The log is not cleared during this test, so errors and warnings from loading the scene count
    // as well.
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u) << h.log().Dump();
}

}  // namespace
