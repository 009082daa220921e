/*
 * Checks general-purpose helpers: shuffling, joining to text, colour and markup formatting, the
 * base type test, form requests, finding or adding a component, instantiating templates by name
 * and delayed calls. Plain value helpers are called directly, while tests that use scene objects,
 * random numbers or the log build an EngineHarness first. Delayed calls are observed through a
 * probe component that counts its calls and notes their frames. The tests move frames on by
 * stepping the harness, so the number of steps between two checks decides what may have run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/extensions/GeneralExtensions.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using platform::Ref;
using platform::SceneObject;
using testing::ElementsAre;

namespace {

// Witness for the component and invoke tests. Hit raises the counter and stores the frame in the
// same call, so hits and frames.size() stay equal and a test can check either how often or exactly
// when it ran.
class GeneralProbe : public platform::Component {
    KELMO_OBJECT(GeneralProbe, platform::Component, "Tests.GeneralProbe")
public:
    int hits = 0;
    std::vector<std::int64_t> frames;
    void Hit() {
        ++hits;
        frames.push_back(platform::Time::frameCount());
    }
    // Does nothing on purpose: it gives the invoke tests a second bindable function on the same
    // component, so a pending call can exist that leaves hits unchanged.
    void Other() {}
};

// A sibling of GeneralProbe with no inheritance between the two. It serves as the negative case of
// the type test and as a component that the holder object does not have yet.
class GeneralOther : public platform::Component {
    KELMO_OBJECT(GeneralOther, platform::Component, "Tests.GeneralOther")
};

// The angle brackets make the text differ from the bare name, so a joined result shows that
// ToString() supplied it.
struct Named {
    std::string name;
    std::string ToString() const { return "<" + name + ">"; }
};

// The folders come first because an ofstream does not create missing directories. The stream is a
// temporary, so the file is flushed and closed before the function returns and can be read at
// once.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

KELMO_REGISTER_TYPE(GeneralProbe)
KELMO_REGISTER_TYPE(GeneralOther)

TEST(Extensions, ShuffleNeverLeavesAnElementInPlace) {
    kelmo::test::EngineHarness h;
    for (int i = 0; i < 20; ++i) {
        std::vector<std::string> two{"a", "b"};
        Extensions::Shuffle(two);
        // With two elements, swapping them is the sole order that moves both. Repeating it 20
        // times keeps a shuffle that merely swaps now and then from passing by luck.
        EXPECT_THAT(two, ElementsAre("b", "a"));
    }
    std::set<std::vector<std::string>> seen;
    for (int i = 0; i < 200; ++i) {
        std::vector<std::string> three{"a", "b", "c"};
        Extensions::Shuffle(three);
        seen.insert(three);
    }
    // Of the six orders of a, b, c, just the two rotations move every element; {"b", "a", "c"},
    // for instance, leaves c in place. Comparing the whole set also demands that both rotations
    // turn up in the 200 runs, so a shuffle that always rotates the same way fails.
    EXPECT_EQ(seen, (std::set<std::vector<std::string>>{{"b", "c", "a"}, {"c", "a", "b"}}));
}

TEST(Extensions, ShuffleOfShortListsDrawsNothing) {
    kelmo::test::EngineHarness h;
    platform::Random::InitState(99);
    const int expected = platform::Random::Range(0, 1000000);
    // Seeding again with 99 restarts the sequence, so the next draw must equal the reference value
    // taken above. Had either Shuffle call consumed a number, the final Range would return a later
    // value of the sequence.
    platform::Random::InitState(99);
    std::vector<int> empty;
    std::vector<int> one{5};
    Extensions::Shuffle(empty);
    Extensions::Shuffle(one);
    EXPECT_EQ(platform::Random::Range(0, 1000000), expected);
    EXPECT_THAT(one, ElementsAre(5));
}

TEST(Extensions, StringJoin) {
    const std::vector<int> numbers{1, 2, 3};
    EXPECT_EQ(Extensions::StringJoin(&numbers, ", "), "1, 2, 3");
    EXPECT_EQ(Extensions::StringJoin(numbers, ""), "123");
    const std::vector<int> none;
    EXPECT_EQ(Extensions::StringJoin(&none, ", "), "");
    // A null list gives "NULL", while an empty list gives "". The cast is needed because a bare
    // nullptr carries no element type from which a template could be deduced.
    EXPECT_EQ(Extensions::StringJoin(static_cast<const std::vector<int>*>(nullptr), ", "), "NULL");
    EXPECT_EQ(Extensions::StringJoin(std::vector<bool>{true, false}, "|"), "True|False");
    // Numbers take their short form: 0.1 stays "0.1" without trailing digits, and 1e15 is written
    // with an exponent, a capital E and a plus sign.
    EXPECT_EQ(Extensions::StringJoin(std::vector<double>{12.5, 1e15, 0.1}, " "), "12.5 1E+15 0.1");
    // An empty string still counts as an element and keeps both of its separators, hence the
    // double dash.
    EXPECT_EQ(Extensions::StringJoin(std::vector<std::string>{"x", "", "y"}, "-"), "x--y");
    const std::vector<std::shared_ptr<Named>> objects{std::make_shared<Named>(Named{"a"}), nullptr};
    EXPECT_EQ(Extensions::StringJoin(objects, ","), "<a>,") << "an absent element writes the empty text";
}

TEST(Extensions, StringJoinOfEngineObjectsUsesTheirTextForm) {
    kelmo::test::EngineHarness h;
    Ref<SceneObject> boat = SceneObject::Create("Boat");
    const std::vector<Ref<SceneObject>> objects{boat, {}};
    // An engine object is written as its name followed by its type in parentheses. The empty Ref
    // adds no text, but its separator stays, which leaves the closing semicolon.
    EXPECT_EQ(Extensions::StringJoin(objects, ";"), "Boat (platform.SceneObject);");
}

TEST(Extensions, AddAndEnumerateDictionary) {
    std::vector<int> list{1};
    Extensions::Add(list, 2, 3);
    EXPECT_THAT(list, ElementsAre(1, 2, 3));
    const std::map<std::string, int> dictionary{{"a", 1}, {"b", 2}};
    std::vector<std::string> seen;
    // std::map iterates in key order, so the expected sequence is fixed however the entries were
    // inserted.
    Extensions::EnumerateDictionary(
        dictionary, [&](const std::string& k, int v) { seen.push_back(k + "=" + std::to_string(v)); });
    EXPECT_THAT(seen, ElementsAre("a=1", "b=2"));
}

TEST(Extensions, ToRGBHash) {
    struct Case {
        platform::Color colour;
        const char* expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A channel is multiplied by 255 and cut, not rounded: 0.5 gives 127.5, then 127, which is 7F.
    // Alpha has no effect. Nothing is clamped to two digits: 1.5 gives 382, or 17E, and -0.1 gives
    // -25, whose 32-bit pattern is FFFFFFE7. NaN becomes 00 and 1e20 stops at the largest 32-bit
    // integer.
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, "#FF7F00"},        {{0, 0, 0, 0}, "#000000"},
        {{0.1f, 1, 1, 0.2f}, "#19FFFF"},     {{1.5f, 0, 0, 1}, "#17E0000"},
        {{-0.1f, 0, 0, 1}, "#FFFFFFE70000"}, {{nan, 0, 0, 1}, "#000000"},
        {{1e20f, 0, 0, 1}, "#7FFFFFFF0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extensions::ToRGBHash(c.colour), c.expected) << c.expected;
}

TEST(Extensions, IsTestsProperBaseTypes) {
    using platform::TypeOf;
    EXPECT_TRUE(Extensions::Is(TypeOf<GeneralProbe>(), TypeOf<platform::Component>()));
    EXPECT_TRUE(Extensions::Is(TypeOf<GeneralProbe>(), TypeOf<platform::Object>()));
    // A type does not count as its own base, so callers that want "same or derived" must compare
    // for equality as well. The order of the arguments matters too, as the next check shows.
    EXPECT_FALSE(Extensions::Is(TypeOf<GeneralProbe>(), TypeOf<GeneralProbe>()));
    EXPECT_FALSE(Extensions::Is(TypeOf<platform::Component>(), TypeOf<GeneralProbe>()));
    EXPECT_FALSE(Extensions::Is(TypeOf<GeneralProbe>(), TypeOf<GeneralOther>()));
}

TEST(Extensions, PrintFormatXMLEscapesAngleBrackets) {
    EXPECT_EQ(Extensions::PrintFormatXML("<a x=\"1\">b</a>"), "&lt;a x=\"1\"&gt;b&lt;/a&gt;");
    // Ampersands and quotes pass through unchanged, so text that is already escaped is not escaped
    // a second time.
    EXPECT_EQ(Extensions::PrintFormatXML("&lt;"), "&lt;");
    EXPECT_EQ(Extensions::PrintFormatXML(""), "");
}

TEST(Extensions, HttpPostBuildsAnUnsentFormRequest) {
    // A vector of pairs keeps the given order, and z stands before a so that sorting by key would
    // show up in the body. The space must become %20 rather than a plus sign.
    const std::vector<std::pair<std::string, std::string>> post{{"z", "1"}, {"a", "two words"}};
    platform::HttpRequest request = Extensions::HttpPost("https://example.org/form", post);
    EXPECT_EQ(request.method(), platform::HttpMethod::Post);
    EXPECT_EQ(request.url(), "https://example.org/form");
    EXPECT_EQ(request.contentType(), platform::kFormContentType);
    EXPECT_EQ(request.body(), "z=1&a=two%20words");
}

TEST(Extensions, EnsureComponentAddsOnlyWhenMissing) {
    kelmo::test::EngineHarness h;
    Ref<SceneObject> object = SceneObject::Create("Holder");
    int news = 0;
    // The callback runs just when a component had to be added, and by then the component has
    // already woken. It is therefore too late for settings that must be in place before waking.
    Ref<GeneralProbe> added = Extensions::EnsureComponent<GeneralProbe>(*object, [&](GeneralProbe& p) {
        ++news;
        EXPECT_TRUE(p.hasWoken()) << "the new component is called back once added";
    });
    ASSERT_TRUE(added);
    EXPECT_EQ(news, 1);
    // This call starts from a component instead of its object. It must find the probe on the same
    // object, return it and leave the callback alone, so news stays at 1.
    Ref<GeneralProbe> again =
        Extensions::EnsureComponent<GeneralProbe>(*added, [&](GeneralProbe&) { ++news; });
    EXPECT_EQ(again, added);
    EXPECT_EQ(news, 1);
    EXPECT_EQ(object->FindComponents<GeneralProbe>().size(), 1u);
    EXPECT_TRUE(Extensions::EnsureComponent<GeneralOther>(*object));
}

// Runs the engine on a small package written to a temporary folder. Probe.json carries the wanted
// component and Plain.json does not, which covers success and the missing component; a name
// without a file covers the third outcome.
class ExtensionsInstantiate : public testing::Test {
protected:
    // Static because it runs while the member h is still being initialised; it depends on nothing
    // but the folder path it is given.
    static platform::EngineConfig Config(const std::string& dir) {
        WriteFile(std::filesystem::path(dir) / "project.json",
                  "{ \"tags\": [\"None\"], \"layers\": [\"Default\"] }");
        WriteFile(std::filesystem::path(dir) / "resources" / "Probe.json",
                  R"({ "root": { "name": "Probe", "components": [ { "type": "Tests.GeneralProbe" } ] } })");
        WriteFile(std::filesystem::path(dir) / "resources" / "Plain.json",
                  R"({ "root": { "name": "Plain" } })");
        platform::EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
        config.appPackageDir = dir;
        return config;
    }
    // Must stay declared before h. Members are built in this order, so the folder exists when
    // Config writes into it, and they are destroyed in reverse, so the harness is gone before the
    // folder object.
    kelmo::test::TempFolder package{"kelmo-ext-"};
    kelmo::test::EngineHarness h{Config(package.path())};
};

TEST_F(ExtensionsInstantiate, ByNameGivesTheInstancesComponent) {
    // The template is named without its folder or extension. What comes back is the component on
    // the new copy, recognisable by the "(Clone)" suffix, and not the one on the template.
    Ref<GeneralProbe> probe = Extensions::Instantiate<GeneralProbe>("Probe");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->sceneObject().name(), "Probe(Clone)");
    EXPECT_FALSE(probe->sceneObject().isTemplate());
}

TEST_F(ExtensionsInstantiate, MissingTemplateLogsOnceAndCreatesNothing) {
    const std::size_t before = platform::Scenes::FindAll<GeneralProbe>(true).size();
    EXPECT_FALSE(Extensions::Instantiate<GeneralProbe>("Missing"));
    EXPECT_EQ(h.log().Count(platform::LogType::Error), 1u);
    EXPECT_TRUE(
        h.log().Contains(platform::LogType::Error, "Couldn't load prefab \"Missing\" from resources"));
    EXPECT_EQ(platform::Scenes::FindAll<GeneralProbe>(true).size(), before);
}

TEST_F(ExtensionsInstantiate, MissingComponentLogsAndLeavesTheInstance) {
    // The result is empty although a copy was made. That copy remains as a root object of the
    // active scene, so a caller that gets nothing back may still have an object to clean up.
    EXPECT_FALSE(Extensions::Instantiate<GeneralProbe>("Plain"));
    EXPECT_TRUE(h.log().Contains(platform::LogType::Error,
                                 "Object \"Plain(Clone) (platform.SceneObject)\" does not have component "
                                 "\"Tests.GeneralProbe\" attached"));
    bool found = false;
    for (const Ref<SceneObject>& root : platform::Scenes::activeScene().GetRootObjects()) {
        found = found || root->name() == "Plain(Clone)";
    }
    EXPECT_TRUE(found) << "the instance stays in the scene";
}

class ExtensionsInvoke : public testing::Test {
protected:
    void SetUp() override {
        h.Step();
        probe = SceneObject::Create("Invoker")->AddComponent<GeneralProbe>();
    }
    // Builds a new bound function at each call. Cancelling with a second one still stops the
    // first, so calls are matched by their target and method, not by the function object that was
    // passed.
    Extensions::DInvokedFunction Hit() { return platform::Bind(probe, &GeneralProbe::Hit); }
    kelmo::test::EngineHarness h;
    Ref<GeneralProbe> probe;
};

TEST_F(ExtensionsInvoke, InvokeRunsOnScaledTime) {
    Extensions::Invoke(*probe, Hit(), 0.1f);
    // The checks sit on both sides of the due time instead of on the exact frame. At 1/60 s a
    // step, for example, five steps make 0.083 s and seven make 0.117 s, so rounding near 0.1 s
    // cannot upset the test.
    h.Step(5);
    EXPECT_EQ(probe->hits, 0);
    h.Step(2);
    EXPECT_EQ(probe->hits, 1);
    h.Step(20);
    EXPECT_EQ(probe->hits, 1);
}

TEST_F(ExtensionsInvoke, InvokeRepeatingAndCancel) {
    Extensions::InvokeRepeating(*probe, Hit(), 0.05f);
    Extensions::InvokeRepeating(*probe, platform::Bind(probe, &GeneralProbe::Other), 0.05f);
    h.Step(31);
    // At 1/60 s a step, 31 steps last about 0.517 s, which holds ten periods of 0.05 s. Nine is
    // accepted as well, since rounding can push a call into the next frame.
    EXPECT_GE(probe->hits, 9);
    EXPECT_LE(probe->hits, 10);
    Extensions::CancelInvoke(*probe, Hit());
    EXPECT_TRUE(probe->IsInvoking()) << "only the named function is cancelled";
    const int hits = probe->hits;
    h.Step(30);
    EXPECT_EQ(probe->hits, hits);
}

TEST_F(ExtensionsInvoke, TimeScaleIndependentInvokeIgnoresThePausedClock) {
    platform::Time::SetTimeScale(0.0f);
    Extensions::Invoke_TimeScaleIndependent(*probe, Hit(), 0.1f);
    // This scaled call has a tenth of the other's delay. It is still pending at the end, which
    // shows that it waits on the paused clock while the unscaled one runs on time.
    Extensions::Invoke(*probe, platform::Bind(probe, &GeneralProbe::Other), 0.01f);
    h.Step(5);
    EXPECT_EQ(probe->hits, 0);
    h.Step(2);
    EXPECT_EQ(probe->hits, 1);
    h.Step(10);
    EXPECT_EQ(probe->hits, 1);
    EXPECT_TRUE(probe->IsInvoking()) << "the scaled call is still waiting";
}

TEST_F(ExtensionsInvoke, ZeroDelaysCallWithinTheStartingCall) {
    // No step is taken in this test, so the count can rise only if the function runs before the
    // helper returns. Callers must expect that for zero and negative delays.
    Extensions::Invoke_TimeScaleIndependent(*probe, Hit(), 0.0f);
    EXPECT_EQ(probe->hits, 1);
    Extensions::Invoke_TimeScaleIndependent(*probe, Hit(), -1.0f);
    EXPECT_EQ(probe->hits, 2);
    Extensions::Invoke_AfterFrames(*probe, Hit(), 0);
    EXPECT_EQ(probe->hits, 3);
}

TEST_F(ExtensionsInvoke, AfterFramesCountsFrames) {
    const std::int64_t start = platform::Time::frameCount();
    Extensions::Invoke_AfterFrames(*probe, Hit(), 1);
    EXPECT_EQ(probe->hits, 0);
    h.Step();
    // Checks the exact frame: a wait of one frame runs in the very next one, neither in the
    // starting frame nor two later. The wait of three below likewise stays silent for two steps
    // and runs on the third.
    EXPECT_THAT(probe->frames, ElementsAre(start + 1));
    Extensions::Invoke_AfterFrames(*probe, Hit(), 3);
    h.Step(2);
    EXPECT_EQ(probe->hits, 1);
    h.Step();
    EXPECT_EQ(probe->hits, 2);
}

TEST_F(ExtensionsInvoke, RoutinesEndWithTheirComponentsObject) {
    Extensions::Invoke_AfterFrames(*probe, Hit(), 2);
    probe->sceneObject().SetActive(false);
    // Five steps are well past the two-frame wait, so a count of 0 means that deactivating the
    // object ended the call instead of delaying it.
    h.Step(5);
    EXPECT_EQ(probe->hits, 0);
    EXPECT_FALSE(Extensions::Invoke_AfterFrames(*probe, Hit(), 1)) << "nothing starts on an inactive object";
}

TEST_F(ExtensionsInvoke, AFunctionOfADeadOwnerIsSkipped) {
    Ref<GeneralProbe> other = SceneObject::Create("Other")->AddComponent<GeneralProbe>();
    // The wait runs on probe while the function belongs to other, so destroying other leaves the
    // wait alive with a dead target. When it falls due, within the four steps, nothing may be
    // thrown into the log.
    Extensions::Invoke_AfterFrames(*probe, platform::Bind(other, &GeneralProbe::Hit), 2);
    platform::DestroyNow(Ref<SceneObject>(&other->sceneObject()));
    h.Step(4);
    EXPECT_EQ(h.log().Count(platform::LogType::Exception), 0u);
}
