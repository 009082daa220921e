/*
 * Drives StateAnimator frame by frame and compares what it does with recorded text. A test builds
 * an object with Make, sets parameters, steps the harness, then reads CurrentState and the shared
 * Calls() list, to which event probes and state behaviours append. Parameters change at once, but
 * transitions, clip events and enter or leave steps come with a later h.Step, so the order of set,
 * step and check matters. Frames last 1/60 s, so the 0.5 s Show clip takes 30 of them. The
 * expected names and numbers depend on the fixture package chosen in AnimConfig.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/StateAnimator.h"
#include "platform/content/AssetDatabase.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/platform/anim/AnimTestTypes.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::Calls;
using kelmo::test::EngineHarness;
using kelmo::test::EventProbe;
using kelmo::test::RecordingBehaviour;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Differs from the harness defaults just in the package folder, so that paths such as
// "data/Screen" resolve inside tests/fixtures/anim.
EngineConfig AnimConfig() {
    EngineConfig config = EngineHarness::DefaultConfig();
    config.appPackageDir = EngineHarness::SourcePath("tests/fixtures/anim");
    return config;
}

// The dynamic_cast gives null when Load returns null or an asset of another type, so a caller gets
// an unset Ref and not a wrongly typed one.
template <class T>
Ref<T> LoadAsset(std::string_view path) {
    return Ref<T>(dynamic_cast<T*>(AssetDatabase::Current().Load(path)));
}

class StateAnimatorTest : public testing::Test {
protected:
    // The call list lives outside the fixture, so entries of an earlier test would otherwise turn
    // up in this test's comparisons. The harness member is built before SetUp runs, so anything
    // recorded while it starts is dropped as well.
    void SetUp() override { Calls().clear(); }

    /// An object with a probe (and a second one when `probes` is 2) and an animator on the
    /// controller at `path`.
    Ref<StateAnimator> Make(const std::string& name, std::string_view path, int probes = 1,
                            bool unscaled = false) {
        auto object = SceneObject::Create(name);
        for (int i = 0; i < probes; ++i) {
            // The first probe is labelled with the object's name and the second with "2" added,
            // which lets the call list tell them apart: "E" and "E2". The callback holds i and
            // name by reference, so it may not outlive this loop pass.
            object->AddComponent<EventProbe>([&](EventProbe& p) { p._label = i == 0 ? name : name + "2"; });
        }
        // An empty path leaves the controller unset, which is how the misuse test gets an animator
        // with nothing bound to it.
        Ref<AnimationController> controller =
            path.empty() ? Ref<AnimationController>() : LoadAsset<AnimationController>(path);
        // Controller and clock are set in the configuring callback, so a test receives an animator
        // that is ready to step.
        return object->AddComponent<StateAnimator>([&](StateAnimator& a) {
            a.SetController(controller);
            a.SetUnscaledTime(unscaled);
        });
    }

    EngineHarness h{AnimConfig()};
};

TEST_F(StateAnimatorTest, BoolDrivesShowThenHideAndTheClipEndEventsCallTheNamedMethods) {
    auto animator = Make("Panel", "data/Screen");
    EXPECT_EQ(animator->CurrentState(0).name, "Hidden");
    animator->SetBool("SHOW", true);
    // This frame takes the transition and leaves Show at time 0. Playing time counts from the next
    // frame on, which is why the following 28 steps give exactly 28/30.
    h.Step();
    EXPECT_EQ(animator->CurrentState(0).name, "Show");
    h.Step(28);  // 28/60 s into the 0.5 s show
    EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 28.0 / 30.0, 1e-4);
    EXPECT_THAT(Calls(), ElementsAre("show:enter Show @0.00 #1 on Panel"));
    // Brings Show to 32/30, past its end. With SHOW still true nothing leaves the state, and its
    // normalized time runs on beyond 1.
    h.Step(4);
    animator->SetBool("SHOW", false);
    h.Step();
    EXPECT_EQ(animator->CurrentState(0).name, "Hide");
    // Hide was entered at time 0 by the step above, so 29 frames reach 29/30, one short of the
    // end. The next step is the one that completes the clip.
    h.Step(29);
    EXPECT_EQ(animator->CurrentState(0).name, "Hide");
    h.Step();
    // The hide's end: its event, then the exit-time transition back to Hidden, whose leave
    // step sees the state being left at its end.
    EXPECT_EQ(animator->CurrentState(0).name, "Hidden");
    // EndTweenIn comes well before the leave of Show: the event fires at frame 30, while the
    // transition waits for SHOW to turn false and leaves at frame 33, hence 33/30 = 1.10. Hide
    // leaves by exit time, at 1.00.
    EXPECT_THAT(Calls(), ElementsAre("show:enter Show @0.00 #1 on Panel", "Panel:EndTweenIn",
                                     "show:leave Show @1.10 #2 on Panel", "hide:enter Hide @0.00 #1 on Panel",
                                     "Panel:EndTweenOut", "hide:leave Hide @1.00 #2 on Panel"));
    h.Step(60);
    EXPECT_EQ(Calls().size(), 6u);  // a finished clip calls its events once
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(StateAnimatorTest, EventsOfEachArgumentKindReachEveryComponentInTimeOrderEachLoop) {
    auto animator = Make("E", "data/Events", 2);
    h.Step(11);  // 0.183 s of a 0.1 s looping clip
    std::vector<std::string> expected;
    // The first five entries are one whole loop and the last four the start of the second. The
    // second pass stops before the object event near the clip's end, so "object ShowSteps" appears
    // once.
    for (const char* e : {"Ping", "int 7", "float 2.500000", "string abc", "object ShowSteps", "Ping",
                          "int 7", "float 2.500000", "string abc"}) {
        // For a given event both probes are called before the next event is played, so the labels
        // alternate instead of forming two blocks.
        expected.push_back(std::string("E:") + e);
        expected.push_back(std::string("E2:") + e);
    }
    // The second layer has weight 0: it plays no events.
    EXPECT_THAT(Calls(), ElementsAreArray(expected));

    // With its weight raised above 0 the second layer starts to play its events. The list is
    // cleared first, so the count below covers just the three frames that follow.
    animator->SetLayerWeight(1, 1);
    Calls().clear();
    h.Step(3);
    // Counts one text instead of comparing the whole list, because the first layer keeps looping
    // and adds its own events in the same frames.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "E:string quiet"), 1)
        << testing::PrintToString(Calls());
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(StateAnimatorTest, ATriggerLetsOneTransitionThroughAndIsCleared) {
    auto animator = Make("Crab", "data/Screen");
    // A trigger is read back through GetBool: true once set, and false again as soon as a
    // transition has used it.
    animator->SetTrigger("Hit");
    EXPECT_TRUE(animator->GetBool("Hit"));
    h.Step();
    EXPECT_EQ(animator->CurrentState(0).name, "Flinch");
    EXPECT_FALSE(animator->GetBool("Hit"));
    // Flinch was entered at time 0, so 30 frames bring it to 1.00, where it returns to Hidden. The
    // trigger is already cleared by then, so it does not flinch a second time.
    h.Step(30);
    EXPECT_EQ(animator->CurrentState(0).name, "Hidden");
    EXPECT_THAT(Calls(),
                ElementsAre("flinch:enter Flinch @0.00 #1 on Crab", "flinch:leave Flinch @1.00 #2 on Crab"));

    // Reset before the animation phase: nothing happens.
    animator->SetTrigger(StateAnimator::HashOf("Hit"));
    // The trigger was set by hash and is reset by name, so both forms must reach the same
    // parameter. The size of 2 below is the enter and leave from the first half.
    animator->ResetTrigger("Hit");
    h.Step(10);
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(StateAnimatorTest, NamesAndHashesNameTheSameParametersAndStates) {
    // 32-bit FNV-1a, as a signed int.
    struct HashCase {
        const char* text;
        std::uint32_t hash;
    };
    // The hashes are written unsigned and cast, because values above 0x7fffffff become negative as
    // an int: 0xe40c292c is -468965076. Content or code that stores hashes has to keep the sign.
    for (const HashCase& c :
         {HashCase{"", 0x811c9dc5u}, HashCase{"a", 0xe40c292cu}, HashCase{"foobar", 0xbf9cf968u}})
        EXPECT_EQ(StateAnimator::HashOf(c.text), static_cast<int>(c.hash)) << c.text;

    auto animator = Make("Fish", "data/Screen");
    const int show = StateAnimator::HashOf("SHOW"), hit = StateAnimator::HashOf("Hit");
    const int speed = StateAnimator::HashOf("MoveSpeed"), count = StateAnimator::HashOf("Count");
    // Defaults from content.
    EXPECT_FLOAT_EQ(animator->GetFloat(speed), 0.5f);
    // Both defaults are read by hash before anything is set, so they show what the content gave
    // and not what a setter wrote.
    EXPECT_EQ(animator->GetInt(count), 3);

    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<bool()> reads;
    };
    // The cases run in order on one animator and build on each other: the second turns off the
    // SHOW that the first turned on, and the fourth resets the trigger the third set. Reordered, a
    // reset could pass without having done anything.
    const std::vector<Case> cases = {
        {"bool by name, read by hash", [&] { animator->SetBool("SHOW", true); },
         [&] { return animator->GetBool(show); }},
        {"bool by hash, read by name", [&] { animator->SetBool(show, false); },
         [&] { return !animator->GetBool("SHOW"); }},
        {"trigger by hash", [&] { animator->SetTrigger(hit); }, [&] { return animator->GetBool("Hit"); }},
        {"trigger reset by name", [&] { animator->ResetTrigger("Hit"); },
         [&] { return !animator->GetBool(hit); }},
        {"float by name", [&] { animator->SetFloat("MoveSpeed", 2.25f); },
         [&] { return animator->GetFloat(speed) == 2.25f; }},
        {"float by hash", [&] { animator->SetFloat(speed, -1.0f); },
         [&] { return animator->GetFloat("MoveSpeed") == -1.0f; }},
        {"int by name", [&] { animator->SetInt("Count", 9); }, [&] { return animator->GetInt(count) == 9; }},
        {"int by hash", [&] { animator->SetInt(count, -4); },
         [&] { return animator->GetInt("Count") == -4; }},
    };
    // No frame is stepped in this loop, so no transition can use up the trigger between the set
    // and the read. The floats 2.25 and -1 are exact in binary, which makes comparing them with ==
    // sound.
    for (const Case& c : cases) {
        c.set();
        EXPECT_TRUE(c.reads()) << c.what;
    }
    // State names go through the same hash as parameter names.
    EXPECT_EQ(animator->CurrentState(0).nameHash, StateAnimator::HashOf("Hidden"));
    animator->SetBool(show, true);
    h.Step();
    EXPECT_EQ(animator->CurrentState(0).nameHash, StateAnimator::HashOf("Show"));
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(StateAnimatorTest, UnscaledTimeRunsWhileTheTimeScaleIsZero) {
    auto scaled = Make("Scaled", "data/Screen");
    auto unscaled = Make("Unscaled", "data/Screen", 1, true);
    // Set after both animators exist and before either is told to show, so the two differ in
    // nothing but their clock.
    Time::SetTimeScale(0);
    scaled->SetBool("SHOW", true);
    unscaled->SetBool("SHOW", true);
    h.Step(40);
    // Both took the transition (it needs no time); only the unscaled one played on.
    EXPECT_EQ(scaled->CurrentState(0).name, "Show");
    // Compared exactly, since a frame of scaled time adds nothing at all to the state.
    EXPECT_EQ(scaled->CurrentState(0).normalizedTime, 0.0f);
    // Of the 40 steps the first takes the transition and 39 advance the clip: 39/30 = 1.3. That is
    // past the end, so its end event has fired once, while the scaled animator never reaches its
    // own.
    EXPECT_NEAR(unscaled->CurrentState(0).normalizedTime, 39.0 / 30.0, 1e-4);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Unscaled:EndTweenIn"), 1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Scaled:EndTweenIn"), 0);
}

TEST_F(StateAnimatorTest, LayerWeightsComeFromContentAndStayBetweenZeroAndOne) {
    auto animator = Make("Boat", "data/Screen");
    // An assertion, because the lines below use layer index 1.
    ASSERT_EQ(animator->layerCount(), 2);
    EXPECT_FLOAT_EQ(animator->LayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(animator->LayerWeight(1), 0.25f);
    animator->SetLayerWeight(1, 0.75f);
    EXPECT_FLOAT_EQ(animator->LayerWeight(1), 0.75f);
    // Out-of-range weights are clamped, not refused: 3 becomes 1 and -2 becomes 0.
    animator->SetLayerWeight(1, 3.0f);
    EXPECT_FLOAT_EQ(animator->LayerWeight(1), 1.0f);
    animator->SetLayerWeight(1, -2.0f);
    EXPECT_FLOAT_EQ(animator->LayerWeight(1), 0.0f);
    // The layer's weight is 0 by now, yet it still has a current state that can be asked for.
    EXPECT_EQ(animator->CurrentState(1).name, "Float");
    EXPECT_TRUE(animator->CurrentState(1).loop);
}

TEST_F(StateAnimatorTest, MisuseIsLoggedAsAWarningAndChangesNothing) {
    auto animator = Make("Gull", "data/Screen");
    const int nope = StateAnimator::HashOf("NOPE");
    struct Case {
        std::function<void()> misuse;
        std::string message;
    };
    // The messages leave out the common prefix, which the loop adds. SetTrigger reports itself as
    // SetBool, a name that was given is quoted, and a hash is printed as its signed number.
    // CurrentState for a layer that does not exist returns a state whose nameHash is 0.
    const std::vector<Case> cases = {
        {[&] { animator->SetBool("NOPE", true); }, "SetBool: no parameter \"NOPE\""},
        {[&] { animator->SetFloat(nope, 1.0f); }, "SetFloat: no parameter with hash " + std::to_string(nope)},
        {[&] { (void)animator->GetInt("NOPE"); }, "GetInt: no parameter \"NOPE\""},
        {[&] { animator->SetInt("SHOW", 1); }, "SetInt: parameter \"SHOW\" is of kind bool"},
        {[&] { animator->SetFloat("Count", 2.0f); }, "SetFloat: parameter \"Count\" is of kind int"},
        {[&] { animator->SetTrigger("MoveSpeed"); }, "SetBool: parameter \"MoveSpeed\" is of kind float"},
        {[&] { animator->SetLayerWeight(2, 1.0f); }, "SetLayerWeight: no layer 2 (the controller has 2)"},
        {[&] { (void)animator->LayerWeight(-1); }, "LayerWeight: no layer -1 (the controller has 2)"},
        {[&] { EXPECT_EQ(animator->CurrentState(5).nameHash, 0); },
         "CurrentState: no layer 5 (the controller has 2)"},
    };
    for (const Case& c : cases) {
        // Emptied per case, so that exactly one entry afterwards means this misuse logged once and
        // nothing else did.
        h.log().Clear();
        c.misuse();
        ASSERT_EQ(h.log().entries().size(), 1u) << c.message << "\n" << h.log().Dump();
        EXPECT_EQ(h.log().entries()[0].type, LogType::Warning);
        EXPECT_EQ(h.log().entries()[0].message, "StateAnimator of 'Gull': " + c.message);
    }
    // The values are still the content's defaults, so none of the refused calls wrote anything,
    // not even those that named an existing parameter with the wrong kind.
    EXPECT_FALSE(animator->GetBool("SHOW"));
    EXPECT_EQ(animator->GetInt("Count"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 0.5f);
    EXPECT_FLOAT_EQ(animator->LayerWeight(1), 0.25f);

    auto bare = Make("Bare", "");
    // Drops what making the animator may have logged, so that the warning found below comes from
    // SetBool.
    h.log().Clear();
    bare->SetBool("SHOW", true);
    EXPECT_TRUE(h.log().Contains(LogType::Warning,
                                 "StateAnimator of 'Bare': SetBool: no animation controller is bound"));
    h.Step(3);  // and it advances nothing
    EXPECT_EQ(bare->layerCount(), 0);
}

TEST_F(StateAnimatorTest, DeactivationPausesStateTimeAndParametersWithoutSteps) {
    auto animator = Make("Door", "data/Screen");
    animator->SetBool("SHOW", true);
    // One frame for the transition and ten of playing, hence 10/30.
    h.Step(11);
    const float before = animator->CurrentState(0).normalizedTime;
    EXPECT_NEAR(before, 10.0 / 30.0, 1e-4);
    animator->sceneObject().SetActive(false);
    animator->SetBool("SHOW", false);  // set while inactive: kept
    // A second of frames passes while inactive. The stored SHOW = false takes no transition and
    // the time must stay identical, not just near.
    h.Step(60);
    EXPECT_EQ(animator->CurrentState(0).name, "Show");
    EXPECT_EQ(animator->CurrentState(0).normalizedTime, before);
    EXPECT_EQ(Calls().size(), 1u);  // the enter of Show only
    animator->sceneObject().SetActive(true);
    EXPECT_EQ(Calls().size(), 1u);
    // The first active frame advances the clip once more and then takes the waiting transition.
    // Show therefore leaves at 11/30 = 0.37, with the 60 inactive frames not counted.
    h.Step();
    EXPECT_EQ(animator->CurrentState(0).name, "Hide");
    EXPECT_THAT(Calls(), ElementsAre("show:enter Show @0.00 #1 on Door", "show:leave Show @0.37 #2 on Door",
                                     "hide:enter Hide @0.00 #1 on Door"));
}

TEST_F(StateAnimatorTest, EachAnimatorRunsItsOwnCopiesOfTheStateBehaviours) {
    auto a = Make("A", "data/Screen");
    auto b = Make("B", "data/Screen");
    a->SetBool("SHOW", true);
    b->SetBool("SHOW", true);
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("show:enter Show @0.00 #1 on A", "show:enter Show @0.00 #1 on B"));
    // Loading the asset again gives the object the controller's content refers to. Its own count
    // is still 0 after two animators have entered Show, so they ran on copies.
    EXPECT_EQ(LoadAsset<RecordingBehaviour>("data/ShowSteps")->steps, 0);  // the template is untouched
}

TEST_F(StateAnimatorTest, ASceneLoadsAnimatorsAndClipPlayersFromContent) {
    Scenes::LoadScene("Screen");
    // The scene's objects are looked for after a frame has been stepped, since the load takes
    // effect with the step.
    h.Step();
    Ref<SceneObject> panel;
    // The callback returns false once the panel is found, which ends the visit early. If nothing
    // matches, panel stays unset and the assertion prints the log.
    Scenes::VisitObjects(true, [&](const SceneObject& o) {
        if (o.name() == "Panel")
            panel = Ref<SceneObject>(o);
        return !panel.IsSet();
    });
    ASSERT_TRUE(panel) << h.log().Dump();
    auto animator = panel->FindComponent<StateAnimator>();
    ASSERT_TRUE(animator);
    // Compares references, so the scene must have bound the very asset that the database hands out
    // for this path.
    EXPECT_EQ(animator->controller(), LoadAsset<AnimationController>("data/Screen"));
    animator->SetBool("SHOW", true);
    h.Step(32);
    // The probe's label here is "panel", as the scene content writes it, and not the object's name
    // "Panel" that Make would have used. Of the 32 frames one enters Show and 31 play it, just
    // past its end.
    EXPECT_THAT(Calls(), ElementsAre("show:enter Show @0.00 #1 on Panel", "panel:EndTweenIn"));
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(StateAnimatorTest, FaultsInAControllerAreLoggedWithTheirPlaceAndWhatTheySpoilIsLeftOut) {
    auto animator = Make("Eel", "data/Faulty");
    const std::string file = "assets/data/Faulty.json: ";
    // Each text starts with the place inside the file, so a fault can be found without a search.
    // Together with the count of 10 below, the list also rules out further errors.
    for (const char* fault : {
             "parameters[1]: parameter \"Go\" is named twice",
             "parameters[2]: a parameter needs a name",
             "layers[0].states[0].speed: a state's speed must be 0 or more",
             "layers[0].states[0].clip.events[0]: an event's time must lie between 0 and the clip's length",
             "layers[0].states[0].clip.events[1]: an event names no method",
             "layers[0].defaultState: no state \"Nowhere\"; the first state is used",
             "layers[0].transitions[0].to: no state \"Sprint\"",
             "layers[0].transitions[1].from: no state \"Walk\"",
             "layers[0].transitions[2].conditions[0]: an int parameter cannot be tested with IsTrue",
             "layers[0].transitions[3].conditions[0]: no parameter \"Speed\"",
         }) {
        EXPECT_TRUE(h.log().Contains(LogType::Error, file + fault)) << fault << "\n" << h.log().Dump();
    }
    EXPECT_EQ(h.log().Count(LogType::Error), 10u) << h.log().Dump();
    // The four faulty transitions are left out and one remains. The assertion guards the steps
    // below, which rely on that one.
    ASSERT_EQ(animator->controller()->layers()[0].transitions.size(), 1u);
    // The default state names nothing that exists, so the first state is used, and its refused
    // speed reads as 0.
    EXPECT_EQ(animator->CurrentState(0).name, "Idle");
    EXPECT_EQ(animator->CurrentState(0).speed, 0.0f);
    EXPECT_FALSE(animator->GetBool("Go"));  // the first "Go" stays a bool
    // The transition that was kept still works in spite of the faults around it: with Level at 3
    // it leads to Run.
    animator->SetInt("Level", 3);
    h.Step();
    EXPECT_EQ(animator->CurrentState(0).name, "Run");
}

}  // namespace
