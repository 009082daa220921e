/*
 * Loads fixture scenes and mixers from content and checks what the sound components hold
 * afterwards. The tests share a harness whose package directory is tests/fixtures/sound, so scene
 * names and asset paths resolve there. Each test loads through Scenes or AssetDatabase, compares
 * the resulting objects with expected values and reads the harness log, where refused entries show
 * up as errors. The scene tests step the engine once after LoadScene before they look anything up.
 */
#include <gtest/gtest.h>

#include "platform/content/AssetDatabase.h"
#include "platform/content/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundListener.h"
#include "platform/sound/SoundSource.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

class SoundContent : public testing::Test {
protected:
    // Static, so it needs nothing from the fixture, which is still under construction when the
    // initializer of h calls it.
    static platform::EngineConfig Config() {
        platform::EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
        config.appPackageDir = kelmo::test::EngineHarness::SourcePath("tests/fixtures/sound");
        return config;
    }

    static Ref<SceneObject> Find(std::string_view name) {
        Ref<SceneObject> found;
        Scenes::VisitObjects(true, [&](const SceneObject& o) {
            if (o.name() == name)
                found = Ref<SceneObject>(o);
            // Turns false once a match is held, so the visit ends at the first object of that
            // name.
            return !found.IsSet();
        });
        return found;
    }

    kelmo::test::EngineHarness h{Config()};
};

TEST_F(SoundContent, ASceneSetsASourceWithAClipAndAMixerGroup) {
    Scenes::LoadScene("Harbour");
    h.Step();
    Ref<SceneObject> radio = Find("Radio");
    ASSERT_TRUE(radio) << h.log().Dump();
    Ref<SoundSource> source = radio->FindComponent<SoundSource>();
    ASSERT_TRUE(source);
    // The clip is the one loadable by its resource path.
    Ref<SoundClip> gull = Resources::Load<SoundClip>("sounds/Gull");
    ASSERT_TRUE(gull);
    EXPECT_EQ(source->clip(), gull);
    EXPECT_EQ(gull->name(), "Gull");
    EXPECT_EQ(gull->length(), 2.5f);
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->volume(), 0.5f);
    EXPECT_EQ(source->pitch(), 1.5f);
    EXPECT_EQ(source->stereoPan(), -0.25f);
    EXPECT_EQ(source->spatialBlend(), 1.0f);
    EXPECT_EQ(source->rolloffMode(), SoundRolloff::Linear);
    EXPECT_EQ(source->minDistance(), 2.0f);
    EXPECT_EQ(source->maxDistance(), 40.0f);
    EXPECT_EQ(source->priority(), 64);

    // The group is the mixer's own, so its faders govern the source.
    auto* mixer = dynamic_cast<Mixer*>(AssetDatabase::Current().Load("data/MainMixer"));
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(source->output(), mixer->FindGroup("Music"));
    EXPECT_EQ(source->output()->parent()->name(), "Master");
    source->Play();
    // The volume is 0.5, so a level of 0.25 means the faders from Music up to Master together pass
    // half.
    EXPECT_NEAR(source->audibleLevel(), 0.25f, 1e-4f);
    // -80 dB is a gain of 10^(-80/20) = 0.0001, and the volume of 0.5 still applies on top.
    EXPECT_TRUE(mixer->SetParameter("MasterVolume", -80.0f));
    EXPECT_LT(source->audibleLevel(), 1e-4f);

    EXPECT_TRUE(SoundListener::current());
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(SoundContent, AGroupTheMixerDoesNotHoldRefusesTheScene) {
    Scenes::LoadScene("MissingGroup");
    h.Step();
    // One unknown group keeps even the object out, rather than leaving a source without an output.
    EXPECT_FALSE(Find("Radio"));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "asset 'data/MainMixer' holds no part 'Voices'"))
        << h.log().Dump();
}

TEST_F(SoundContent, AMixerWithTangledListsKeepsWhatIsSoundAndReportsTheRest) {
    auto* mixer = dynamic_cast<Mixer*>(AssetDatabase::Current().Load("data/TangledMixer"));
    ASSERT_NE(mixer, nullptr);
    float db = 0.0f;
    // Each fault costs only the entry or link concerned: the mixer still loads, with the repeated
    // parameter dropped.
    ASSERT_EQ(mixer->parameters().size(), 1u);
    EXPECT_TRUE(mixer->GetParameter("Level", db));
    EXPECT_EQ(db, -3.0f);  // the first of the name
    // Effects stays without its parent and fader, and the repeated Master is refused, which leaves
    // two.
    ASSERT_EQ(mixer->groups().size(), 2u);
    Ref<MixerGroup> effects = mixer->FindGroup("Effects");
    ASSERT_TRUE(effects);
    EXPECT_FALSE(effects->parent());  // its parent came later in the list
    EXPECT_EQ(effects->faderParameter(), "");
    EXPECT_EQ(mixer->FindGroup("Master")->faderParameter(), "Level");
    EXPECT_TRUE(h.log().Contains(LogType::Error, "names a parent that is not listed before it, 'Master'"));
    EXPECT_TRUE(
        h.log().Contains(LogType::Error, "'EffectsVolume' of group 'Effects' is not an exposed parameter"));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "group named 'Master', which it holds already"));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "parameter named 'Level', which it exposes already"));
}

}  // namespace
