/*
 * Checks how long a particle effect plays, what stops it and how far its calls reach. MakeEffect
 * builds an object carrying one configured effect, and the fixture's harness advances the engine
 * in frames of 1/60 s, so durations turn into frame counts. Tests call Play or Stop, or change the
 * active and enabled flags, and then read isPlaying and playCount. The two answers differ on
 * purpose: a play can be counted and yet be over at once, or be refused and not counted.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentBuilder.h"
#include "platform/core/Time.h"
#include "platform/json/JsonNode.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

Ref<ParticleEffect> MakeEffect(const char* name, float duration, bool loop = false,
                               SceneObject* parent = nullptr) {
    auto object = SceneObject::Create(name);
    if (parent)
        object->transform().SetParent(&parent->transform());
    // The new object is already active, so the settings go in through this callback, which runs
    // before the component wakes.
    return object->AddComponent<ParticleEffect>([&](ParticleEffect& e) {
        e.SetDuration(duration);
        e.SetLoop(loop);
    });
}

class ParticleEffectTest : public testing::Test {
protected:
    kelmo::test::EngineHarness h;
};

// At 60 frames a second, 0.5 s is 30 frames, and at half speed 60. Each case checks one frame
// before that end.
TEST_F(ParticleEffectTest, PlaysForItsDurationOfScaledTimeOrUntilStopped) {
    struct Case {
        const char* what;
        float duration;
        bool loop;
        float timeScale;
        int framesStillPlaying;  // after Play; one frame more and a non-looping effect has stopped
    };
    const Case cases[] = {
        {"half a second", 0.5f, false, 1.0f, 29},
        {"at half speed", 0.5f, false, 0.5f, 59},
        {"looping", 0.5f, true, 1.0f, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The time scale is set through a static call rather than on the effect, so each case has
        // to set its own before it starts playing.
        Time::SetTimeScale(c.timeScale);
        auto effect = MakeEffect("Splash", c.duration, c.loop);
        effect->Play();
        EXPECT_TRUE(effect->isPlaying());
        h.Step(c.framesStillPlaying);
        EXPECT_TRUE(effect->isPlaying());
        // Stepping two frames passes over the exact end: 29 frames are 0.483 s and 31 are 0.517 s,
        // so rounding at 0.5 s cannot decide the result.
        h.Step(2);
        EXPECT_EQ(effect->isPlaying(), c.loop);
        // Play restarts from the beginning, counted again; Stop ends it at once.
        effect->Play();
        EXPECT_EQ(effect->playCount(), 2);
        effect->Stop();
        EXPECT_FALSE(effect->isPlaying());
    }
    Time::SetTimeScale(1.0f);

    // A duration of 0, below 0 or not a number starts (and counts) but ends at once.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        auto effect = MakeEffect("Flash", duration);
        effect->Play();
        EXPECT_FALSE(effect->isPlaying()) << duration;
        EXPECT_EQ(effect->playCount(), 1);
    }
}

TEST_F(ParticleEffectTest, InactiveOrDisabledEffectsDoNotPlayAndDeactivationStops) {
    auto inactive = MakeEffect("Inactive", 1.0f);
    inactive->sceneObject().SetActive(false);
    auto disabled = MakeEffect("Disabled", 1.0f);
    disabled->SetEnabled(false);
    // A refused Play leaves the count at 0, unlike a play with duration 0, which is counted.
    for (const auto& effect : {inactive, disabled}) {
        effect->Play();
        EXPECT_FALSE(effect->isPlaying());
        EXPECT_EQ(effect->playCount(), 0);
    }

    // This effect loops, so running out of time cannot be what stops it; deactivating or disabling
    // must be.
    auto playing = MakeEffect("Playing", 1.0f, true);
    playing->Play();
    playing->sceneObject().SetActive(false);
    EXPECT_FALSE(playing->isPlaying());
    playing->sceneObject().SetActive(true);
    EXPECT_FALSE(playing->isPlaying());  // nothing resumes by itself
    playing->Play();
    playing->SetEnabled(false);
    EXPECT_FALSE(playing->isPlaying());

    // Playing on activation: every activation starts it again.
    auto pooled = MakeEffect("Pooled", 1.0f);
    // The object is already active here, so setting the flag plays nothing by itself; the count
    // stays 0 until the next activation.
    pooled->SetPlayOnActivation(true);
    pooled->sceneObject().SetActive(false);
    EXPECT_EQ(pooled->playCount(), 0);
    for (int handOut = 1; handOut <= 2; ++handOut) {
        pooled->sceneObject().SetActive(true);
        EXPECT_TRUE(pooled->isPlaying());
        EXPECT_EQ(pooled->playCount(), handOut);
        pooled->sceneObject().SetActive(false);
        EXPECT_FALSE(pooled->isPlaying());
    }
}

TEST_F(ParticleEffectTest, PlayAndStopReachTheEffectsBelowOnActiveObjects) {
    auto root = MakeEffect("Root", 1.0f);
    // The tree is Root with Sparks and Off below it, and Hidden below Sparks. Hidden fails on its
    // inactive object, Off on its disabled component.
    auto child = MakeEffect("Sparks", 2.0f, false, &root->sceneObject());
    auto hidden = MakeEffect("Hidden", 1.0f, false, &child->sceneObject());
    hidden->sceneObject().SetActive(false);
    auto off = MakeEffect("Off", 1.0f, false, &root->sceneObject());
    off->SetEnabled(false);

    root->Play();
    EXPECT_TRUE(root->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(hidden->isPlaying());
    EXPECT_FALSE(off->isPlaying());
    // Each keeps its own duration.
    h.Step(90);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_TRUE(child->isPlaying());

    root->Play();
    root->Stop();
    EXPECT_FALSE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    // Sparks was still playing when Root played again, and that restart counts too: one for each
    // Play of Root.
    EXPECT_EQ(child->playCount(), 2);

    // An effect below plays alone; the one above stays as it was.
    child->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(root->isPlaying());
    EXPECT_EQ(root->playCount(), 2);
}

TEST_F(ParticleEffectTest, ContentSetsDurationLoopAndPlayOnActivation) {
    ContentBuilder builder(AssetDatabase::Current());
    auto effect = MakeEffect("Impact", 1.0f);
    // The values differ from the duration of 1 and no looping that MakeEffect set, so they must
    // come from the JSON. 0.25 has an exact float form, which allows the plain equality check
    // below.
    builder.ReadObjectFields(*effect, *JsonNode::Parse(R"({"duration": 0.25, "loop": true,
                                                          "playOnActivation": true})"),
                             "effect");
    EXPECT_EQ(effect->duration(), 0.25f);
    EXPECT_TRUE(effect->loop());
    EXPECT_TRUE(effect->playOnActivation());
}

}  // namespace
