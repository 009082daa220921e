/*
 * Exercises the facade's one-shot and looping player pools: how players are handed out, delayed,
 * reused, found, stopped and given back. Each test starts a fresh facade through the rig, requests
 * sounds by group name and then steps frames, sixty to the second, so that clips run out and stops
 * are carried out. Completion callbacks and the pools' used counts show whether a player really
 * came back. Tests that need a small pool set its size in the configure callback, before the
 * facade initialises.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/ui/sound/SoundRig.h"

using kelmo::test::EngineHarness;
using kelmo::test::SoundRig;
using platform::LogType;
using platform::Ref;
using platform::SoundSource;
using Done = SoundFacade::DSoundEffectCompleted;

namespace {

/// A completion callback that counts its calls.
Done Counting(int& calls, std::uint64_t key) {
    // The counter is captured by reference, so it has to outlive the callback; the tests keep it
    // as a local beside the rig.
    return Done::Keyed(key, [&calls](const SoundFacadeSoundEffectInfo&) { ++calls; });
}

// Equal priority never displaces a sounding player, while a higher one takes the player that
// started earliest. The rig gives Alarm priority 1 and the other groups 0.
TEST(SoundFacadePool, AnExhaustedPoolRefusesEqualPriorityAndHandsTheEarliestToAHigherOne) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h);
    h.log().Clear();
    SoundFacade& f = *rig.facade;
    int firstCalls = 0, alarmCalls = 0;
    Ref<SoundSource> first = f.PlayOneShotSFX("Drone", 0.0f, Counting(firstCalls, 1));
    ASSERT_TRUE(first);
    // Players are taken from the top of a stack, so the first of the 32 handed out is number 31.
    EXPECT_EQ(first->sceneObject().name(), "OneShotSFXPool31");
    EXPECT_EQ(first->sceneObject().transform().parent(), &f.transform());
    for (int i = 1; i < 32; ++i)
        ASSERT_TRUE(f.PlayOneShotSFX("Drone")) << i;
    // One request before the loop and 31 inside it have used up all 32 players, so this is the
    // 33rd.
    EXPECT_FALSE(f.PlayOneShotSFX("Drone"));
    EXPECT_TRUE(h.log().entries().empty()) << "a full one-shot pool refuses silently";
    Ref<SoundSource> alarm = f.PlayOneShotSFX("Alarm", 0.0f, Counting(alarmCalls, 2));
    EXPECT_EQ(alarm, first);
    EXPECT_EQ(alarm->clip(), rig.shortClip);
    EXPECT_TRUE(alarm->isPlaying());
    // 75 frames are 1.25 s, enough for the 1 s alarm clip to end while the 10 s drones go on. The
    // displaced request's callback is dropped without a call, and 31 of 32 players remain in use.
    h.Step(75);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(alarmCalls, 1);
    EXPECT_EQ(f._pOneShotPool()->_pUsedCount(), 31);
}

TEST(SoundFacadePool, ADelayedPlayerStartsLaterAndAStopBeforeThenStillCallsBack) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h);
    SoundFacade& f = *rig.facade;
    Ref<SoundSource> delayed = f.PlayOneShotSFX("Blip", 0.5f);
    ASSERT_TRUE(delayed);
    EXPECT_FALSE(delayed->isPlaying());
    std::vector<Ref<SoundSource>> found;
    // The 0.5 s delay is 30 frames: after 28 the player still waits, and after 32 it sounds.
    h.Step(28);
    EXPECT_FALSE(delayed->isPlaying());
    EXPECT_EQ(f.GetPlayingAudioSourceByClipName("Blip"), delayed) << "a waiting player counts as playing";
    h.Step(4);
    EXPECT_TRUE(delayed->isPlaying());

    int calls = 0;
    Ref<SoundSource> stopped = f.PlayLoopingSFX("Blip", 0.5f, Counting(calls, 3), "door");
    h.Step();
    f.StopAllLoopingAudioByTag("door");
    // The stop is carried out during the next frame, which is also when the callback is due.
    h.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(stopped->isPlaying());
    // 40 frames pass the 30-frame delay, so a start left over from the stopped request would show
    // up here.
    h.Step(40);
    EXPECT_FALSE(stopped->isPlaying()) << "a player stopped while waiting never starts";
    EXPECT_EQ(f._pLoopingPool()->_pUsedCount(), 0);
}

TEST(SoundFacadePool, SpawnBehavioursModifyOrRestartTheSoundingPlayer) {
    struct Case {
        const char* behaviour;
        float volume, pitch;
        bool restarted;
    };
    // Starting from volume 0.5 and pitch 1, the first behaviour adds 0.1 to the volume and the
    // second 0.1 to the pitch, both without a restart. The retrigger goes back to the group's
    // volume of 1 and to position 0.
    const Case cases[] = {
        {"SoundSpawnBehaviourIncreaseExistingVolume", 0.6f, 1.0f, false},
        {"SoundSpawnBehaviourIncreasePitch", 0.5f, 1.1f, false},
        {"SoundSpawnBehaviourRetrigger", 0.5f, 1.0f, true},
    };
    EngineHarness h;
    SoundRig rig;
    auto second = platform::SoundClip::Create("Drone2", 10.0f);
    rig.Start(h, [&](SoundFacade& f) {
        // A group with two clips, so that drawing a clip again on a later request could be
        // noticed.
        auto mixed = SoundRig::Effect("Mixed", second);
        mixed.audioClips.push_back(rig.longClip);
        f._soundEffectGroups.push_back(mixed);
    });
    SoundFacade& f = *rig.facade;
    for (const Case& c : cases) {
        Ref<SoundSource> a = f.PlayOneShotSFX("Drone", 0.0f, {}, "a", c.behaviour);
        ASSERT_TRUE(a) << c.behaviour;
        // A volume away from the default separates the three outcomes: 0.6 when raised, 0.5 when
        // left alone and 1 when restarted.
        a->SetVolume(0.5f);
        // Half a second of play gives a position other than zero, without which a restart could
        // not be told from no restart.
        h.Step(30);
        const float before = a->playPosition();
        int calls = 0;
        // The second request reuses the sounding player and takes it over: its tag replaces the
        // first one, its callback is the one called later, and the used count stays at 1.
        Ref<SoundSource> b = f.PlayOneShotSFX("Drone", 0.0f, Counting(calls, 4), "b", c.behaviour);
        EXPECT_EQ(b, a) << c.behaviour;
        EXPECT_TRUE(b->isPlaying()) << c.behaviour;
        EXPECT_EQ(b->clip(), rig.longClip) << c.behaviour;
        EXPECT_FLOAT_EQ(b->volume(), c.restarted ? 1.0f : c.volume) << c.behaviour;
        EXPECT_FLOAT_EQ(b->pitch(), c.pitch) << c.behaviour;
        EXPECT_EQ(b->playPosition() == 0.0f, c.restarted) << c.behaviour << " at " << before;
        EXPECT_EQ(f.GetPlayingAudioSourceByTag("b"), b) << c.behaviour;
        EXPECT_FALSE(f.GetPlayingAudioSourceByTag("a")) << c.behaviour;
        EXPECT_EQ(f._pOneShotPool()->_pUsedCount(), 1) << c.behaviour;
        // The pool is emptied before the next case; otherwise that case would find this Drone
        // player still sounding and modify it.
        f._pOneShotPool()->StopAll();
        h.Step();
        EXPECT_EQ(calls, 1) << c.behaviour;
    }

    // A player modified without a restart keeps its clip, whichever the group would draw.
    Ref<SoundSource> mixed =
        f.PlayOneShotSFX("Mixed", 0.0f, {}, std::nullopt, "SoundSpawnBehaviourIncreasePitch");
    const auto clip = mixed->clip();
    // Several requests are made because a single new draw could pick the same clip by chance.
    for (int i = 0; i < 6; ++i) {
        h.Step();
        f.PlayOneShotSFX("Mixed", 0.0f, {}, std::nullopt, "SoundSpawnBehaviourIncreasePitch");
        EXPECT_EQ(mixed->clip(), clip);
        EXPECT_TRUE(mixed->isPlaying());
    }
    // Six frames are about 0.1 s at normal pitch, so a restart by any of the later requests would
    // leave the position below this bound.
    EXPECT_GT(mixed->playPosition(), 0.09f);
    f._pOneShotPool()->StopAll();
    h.Step();

    // A retrigger after a delay starts the sounding player over once the delay has passed.
    Ref<SoundSource> a = f.PlayOneShotSFX("Drone");
    h.Step(30);
    EXPECT_EQ(f.PlayOneShotSFX("Drone", 0.25f, {}, std::nullopt, "SoundSpawnBehaviourRetrigger"), a);
    // The 0.25 s delay is 15 frames. After 14 the player has sounded for 44 frames, about 0.73 s;
    // three frames later it has started over and stands below 0.1 s.
    h.Step(14);
    EXPECT_GT(a->playPosition(), 0.6f) << "it sounds on through the delay";
    h.Step(3);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_LT(a->playPosition(), 0.1f);
}

// Three kinds of refusal are covered: an unknown group, an unknown spawn behaviour and a full
// looping pool. Unlike the one-shot pool, the looping pool logs an error when it is full.
TEST(SoundFacadePool, RequestsThatCannotBeServedLogAndReturnNothing) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h, [](SoundFacade& f) { f._loopingPoolSize = 1; });
    SoundFacade& f = *rig.facade;
    EXPECT_FALSE(f.PlayOneShotSFX("Missing"));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "No SFX with Group ID Key: Missing"));
    EXPECT_FALSE(f.PlayOneShotSFX("Blip", 0.0f, {}, std::nullopt, "SoundSpawnBehaviourWobble"));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "SoundSpawnBehaviourWobble"));
    // The request with the bad behaviour name must not leave a player marked as in use.
    EXPECT_EQ(f._pOneShotPool()->_pUsedCount(), 0);
    EXPECT_TRUE(f.PlayLoopingSFX("Drone"));
    EXPECT_FALSE(f.PlayLoopingSFX("Drone"));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "No free elements!"));
}

// The looping player is started first, yet the one-shot comes first in the results: the order
// follows the pools and not the time of the request.
TEST(SoundFacadePool, QueriesSearchOneShotsFirstAndStartFromAnEmptyList) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h);
    SoundFacade& f = *rig.facade;
    Ref<SoundSource> looping = f.PlayLoopingSFX("Drone", 0.0f, {}, "engine");
    Ref<SoundSource> oneShot = f.PlayOneShotSFX("Drone", 0.0f, {}, "engine");
    // The list is filled beforehand, so a query that appended without clearing would return the
    // looping player twice.
    std::vector<Ref<SoundSource>> list{looping};
    f.GetAllPlayingAudioSourcesByClipName("Drone", list);
    EXPECT_EQ(list, (std::vector<Ref<SoundSource>>{oneShot, looping}));
    f.GetAllPlayingAudioSourcesByTag("engine", list);
    EXPECT_EQ(list, (std::vector<Ref<SoundSource>>{oneShot, looping}));
    EXPECT_EQ(f.GetPlayingAudioSourceByClipName("Drone"), oneShot);
    EXPECT_EQ(f.GetPlayingAudioSourceByTag("engine"), oneShot);

    f.StopAllLoopingAudioByClipName("Drone");
    f._pOneShotPool()->StopAll();
    h.Step();
    f.GetAllPlayingAudioSourcesByTag("engine", list);
    EXPECT_TRUE(list.empty()) << "a list kept from an earlier query is cleared";
    // Filled again because the query by tag has just emptied it, and the query by clip name has to
    // be seen clearing it as well.
    list = {looping};
    f.GetAllPlayingAudioSourcesByClipName("Drone", list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(f.GetPlayingAudioSourceByTag("engine"));
}

// With a pool of one, the replay can succeed only if the player is given back before its callback
// runs.
TEST(SoundFacadePool, ACompletionCallbackCanReplayItsGroupOnTheFreedPlayer) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h, [](SoundFacade& f) { f._oneShotPoolSize = 1; });
    SoundFacade& f = *rig.facade;
    Ref<SoundFacade> facade = rig.facade;
    Ref<SoundSource> replay;
    int replays = 0;
    // The facade is passed along as the callback's owner. The lambda captures the locals by
    // reference, so they must stay alive while frames are stepped.
    Done again = Done::Keyed(
        5,
        [&](const SoundFacadeSoundEffectInfo& info) {
            ++replays;
            if (replays == 1)
                replay = facade->PlayOneShotSFX(info.soundGroupName);
        },
        Ref<platform::Object>(facade));
    Ref<SoundSource> first = f.PlayOneShotSFX("Blip", 0.0f, again);
    // The 1 s clip ends after about 60 frames. The replay starts inside the callback, so it is
    // already sounding when the step returns.
    h.Step(62);
    EXPECT_EQ(replays, 1);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay, first);
    EXPECT_TRUE(replay->isPlaying());
    EXPECT_EQ(f._pOneShotPool()->_pUsedCount(), 1);
    EXPECT_EQ(f.GetPlayingAudioSourceByClipName("Blip"), replay);
    // The replay was requested without a callback, so it runs out once and leaves the pool empty.
    h.Step(62);
    EXPECT_EQ(f._pOneShotPool()->_pUsedCount(), 0);
}

// A player given a transform follows it, while one given a position stays there; stopping by
// transform must therefore end the bell and leave the horn.
TEST(SoundFacadePool, PlayersFollowTheirTransformAndStopWithIt) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h);
    SoundFacade& f = *rig.facade;
    auto buoy = platform::SceneObject::Create("Buoy");
    buoy->transform().SetPosition({1, 2, 3});
    Ref<platform::Transform> target(buoy->transform());
    int calls = 0;
    Ref<SoundSource> bell = f.PlayLoopingSFX("Blip", target, 0.0f, Counting(calls, 6));
    Ref<SoundSource> horn = f.PlayLoopingSFX("Blip", platform::Vector3{5, 0, 0});
    EXPECT_TRUE(bell->transform().position() == platform::Vector3(1, 2, 3));
    EXPECT_TRUE(horn->transform().position() == platform::Vector3(5, 0, 0));
    EXPECT_TRUE(bell->loop());
    buoy->transform().SetPosition({4, 0, 0});
    // 90 frames are 1.5 s, longer than the 1 s clip, so only a looping player can still be
    // sounding.
    h.Step(90);
    EXPECT_TRUE(bell->isPlaying()) << "looping players go on";
    EXPECT_TRUE(bell->transform().position() == platform::Vector3(4, 0, 0));
    EXPECT_EQ(f._pLoopingPool()->FindActiveAudioElementByTransform(target)->_pAudioSource(), bell);
    f.StopAllLoopingAudioByTrackedTransform(target);
    h.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(horn->isPlaying());
    f.StopLoopingAudioByAudioSource(horn);
    // Plain int and double values have to be accepted as delays beside the overloads that take a
    // position or a transform. The literal 0 matters most, since it is also a null pointer
    // constant.
    f.PlayOneShotSFX("Blip", 0);
    f.PlayOneShotSFX("Blip", 1);
    f.PlayOneShotSFX("Blip", 0.25);
    h.Step();
    EXPECT_EQ(f._pLoopingPool()->_pUsedCount(), 0);
}

// Of three players, numbers 2 and 1 are handed out in that order. Number 0 stays at the bottom of
// the stack as the only free one, and the used list keeps the order of handing out.
TEST(SoundFacadePool, ReportListsFreePlayersFromTheBottomOfTheStackThenThoseInUse) {
    EngineHarness h;
    SoundRig rig;
    rig.Start(h, [](SoundFacade& f) { f._oneShotPoolSize = 3; });
    SoundFacade& f = *rig.facade;
    f.PlayOneShotSFX("Drone");
    f.PlayOneShotSFX("Drone");
    EXPECT_EQ(f._pOneShotPool()->ReportPools(),
              "Unused Elements\nOneShotSFXPool0\n\n\nUsed Elements\nOneShotSFXPool2\nOneShotSFXPool1\n");
    h.log().Clear();
    f._debugReportPoolStatus = true;
    // The flag asks for a single report and clears itself, so two frames still give one log entry.
    h.Step(2);
    EXPECT_EQ(h.log().Count(LogType::Log), 1u) << h.log().Dump();
    EXPECT_FALSE(f._debugReportPoolStatus);
}

}  // namespace
