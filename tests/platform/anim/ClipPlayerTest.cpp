/*
 * Checks that a clip player runs clips by name, ends or loops them, fires their events and logs
 * misuse. The fixture puts the player and an event probe on one object, so events raised by a clip
 * reach the probe and show up in Calls(). Time moves only through the harness's Step, which makes
 * the frame counts exact.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/scene/SceneObject.h"
#include "tests/platform/anim/AnimTestTypes.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::Calls;
using kelmo::test::EngineHarness;
using kelmo::test::EventProbe;
using testing::ElementsAre;

namespace {

AnimClip Clip(std::string name, float length, bool loop, std::vector<AnimClipEvent> events = {}) {
    AnimClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    clip.events = std::move(events);
    return clip;
}

AnimClipEvent Event(float time, std::string method, AnimEventArgument argument = AnimEventArgument::None) {
    AnimClipEvent e;
    e.time = time;
    e.method = std::move(method);
    e.argument = argument;
    // Set for every event, but meant only for those whose argument kind is String.
    e.stringValue = "x";
    return e;
}

class ClipPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // The list is shared between tests, so lines left by an earlier one must go first.
        Calls().clear();
        auto object = SceneObject::Create("Harpoon");
        object->AddComponent<EventProbe>([](EventProbe& p) { p._label = "gun"; });
        player = object->AddComponent<ClipPlayer>([](ClipPlayer& p) {
            p.SetClips({Clip("Fire", 0.5f, false, {Event(0.5f, "Ping")}), Clip("Spin", 0.25f, true)});
        });
    }

    // Declared before the player, so the engine exists before the player reference is made and is
    // destroyed after it.
    EngineHarness h;
    Ref<ClipPlayer> player;
};

// The cases count 60 frames a second: Fire lasts 0.5 s, or 30 frames, and Spin 0.25 s, or 15. A
// looping clip's normalized time keeps growing past 1, so 40 frames of Spin give 40 / 15, about
// 2.67. Stepping on after Fire has ended must not fire its end event again.
TEST_F(ClipPlayerTest, PlaysAClipToItsEndOrLoopsIt) {
    struct Case {
        const char* clip;
        int frames;
        bool playing;
        double normalized;
        int endEvents;
    };
    const Case cases[] = {
        {"Fire", 29, true, 29.0 / 30.0, 0},
        {"Fire", 30, false, 1.0, 1},  // stopped in the frame its end is reached
        {"Fire", 90, false, 1.0, 1},
        {"Spin", 40, true, 40.0 / 15.0, 0},
    };
    for (const Case& c : cases) {
        Calls().clear();
        ASSERT_TRUE(player->Play(c.clip));
        EXPECT_TRUE(player->isPlaying());
        h.Step(c.frames);
        EXPECT_EQ(player->clipName(), c.clip);
        EXPECT_EQ(player->isPlaying(), c.playing) << c.clip << " " << c.frames;
        EXPECT_NEAR(player->normalizedTime(), c.normalized, 1e-4) << c.clip << " " << c.frames;
        EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "gun:Ping"), c.endEvents)
            << c.clip << " " << c.frames;
    }
    // Spin was played last, so it is the current clip; the length of another clip is asked for by
    // name.
    EXPECT_FLOAT_EQ(player->clipLength(), 0.25f);
    EXPECT_FLOAT_EQ(player->ClipLength("Fire"), 0.5f);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(ClipPlayerTest, PlayWithoutANamePlaysTheFirstClipAndPausesWhileInactive) {
    ASSERT_TRUE(player->Play());
    EXPECT_EQ(player->clipName(), "Fire");
    h.Step(6);
    player->sceneObject().SetActive(false);
    h.Step(60);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->normalizedTime(), 6.0 / 30.0, 1e-4);
    player->sceneObject().SetActive(true);
    // 6 frames before the pause and 24 after it make the full 30, so the 60 inactive frames did
    // not count.
    h.Step(24);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(ClipPlayerTest, MisuseAndUnansweredEventsAreLogged) {
    ASSERT_TRUE(player->Play("Spin"));
    EXPECT_FALSE(player->Play("Reel"));
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "ClipPlayer of 'Harpoon': no clip \"Reel\""));
    EXPECT_EQ(player->clipName(), "Spin");  // unchanged
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->ClipLength("Reel"), 0.0f);

    // Both events sit at time 0, so the first step fires them. One names a method that no
    // component has; the other passes a string to a method that takes an int.
    player->SetClips({Clip("Bad", 1.0f, false,
                           {Event(0.0f, "Nobody"), Event(0.0f, "TakeInt", AnimEventArgument::String)})});
    h.log().Clear();
    ASSERT_TRUE(player->Play("Bad"));
    h.Step();
    EXPECT_TRUE(
        h.log().Contains(LogType::Error,
                         "Animation event \"Nobody\" of clip \"Bad\": no component of 'Harpoon' has a method "
                         "\"Nobody\""))
        << h.log().Dump();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "Animation event \"TakeInt\" of clip \"Bad\": "))
        << h.log().Dump();
    // The mismatched event must not reach TakeInt with a made-up value.
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
